#pragma once

#include <juce_graphics/juce_graphics.h>
#include <array>

// The panel finishes and cable colour sets, and the one process-wide record of the current colours
// that every painter reads. Message thread only: the audio thread never looks at colours.
namespace vexlor
{
// One panel finish. Colours are 0xAARRGGBB.
struct ThemeRow
{
    const char* name;
    juce::uint32 faceTop, faceBottom, outline, caseBackground, text, legend, detail, accent, caseText,
        knobCap, gateColour, jackCvColour;
    std::array<juce::uint32, 6> cableColours;
    juce::uint32 signalColourA, signalColourB;
    float gloss;     // 0..1, strength of the highlight on knob caps
    int textureKind; // 0 brushed lines, 1 hexagon cells, 2 hue sweep, 3 circuit traces, 4 grid bands
};

// One cable colour set; set 0 has no colours of its own and stands for the finish's.
struct CableColourSet
{
    const char* name;
    std::array<juce::uint32, 6> colours;
};

constexpr int numThemes = 17;
constexpr int numCableColourSets = 7;
constexpr int auroraThemeIndex = 5;

extern const std::array<ThemeRow, numThemes> themeTable;
extern const std::array<CableColourSet, numCableColourSets> cableColourSets;

struct CurrentTheme
{
    juce::Colour faceMid, faceTop, faceBottom, outline, caseBackground, text, legend, detail, accent,
        caseText, knobCap, gateColour, jackCvColour;
    juce::Colour capColour1, capColour2, capColour3; // knob caps of cap roles 1 to 3
    std::array<juce::Colour, 6> cableColours;
    juce::Colour signalColourA, signalColourB;
};

extern CurrentTheme currentTheme;
extern int currentThemeIndex;
extern int currentCableWay;
extern int themeChangeCounter; // moves on every setTheme; cached faces compare it with their stamp
extern int currentTextureKind;
extern float currentGloss;
extern float auroraPhase;

// Both clamp the index into their table. setTheme leaves the look-and-feel alone: callers follow
// it with VexlorLookAndFeel::applyThemeColours.
void setTheme (int index);
void setCableWay (int index);

// One tick of the animated "Aurora" finish: drifts seven of its colours along a slow hue cycle.
void stepAurora();

// How well one colour reads on another: the ratio of their relative luminances (each plus 0.05),
// from 1 (the same) to 21 (black on white). Text reads from 3:1.
float contrastRatio (juce::Colour a, juce::Colour b);

// Black or white, whichever has the higher contrast with the background.
juce::Colour blackOrWhiteOn (juce::Colour background);

// The preferred text colour where it reads on the background, else black or white. Every text
// drawn on a finish's colour takes its ink from this rule.
juce::Colour readableTextOn (juce::Colour background, juce::Colour preferred);

// The same rule for a text whose background is more than one colour (a gradient, a tint over
// whatever lies beneath): the preferred colour where it reads on every one of them, else black or
// white, whichever reads better on the worst. A translucent preferred colour is judged as it
// paints, over each background.
juce::Colour readableTextOn (std::initializer_list<juce::Colour> backgrounds, juce::Colour preferred);
} // namespace vexlor
