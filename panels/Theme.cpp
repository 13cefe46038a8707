/*
 * Keeps the process-wide colour record and picks inks that read on it. setTheme() copies a row of
 * the theme table and derives further colours from it, setCableWay() replaces the cable colours
 * alone, and stepAurora() overwrites some colours as its phase advances. The contrast functions
 * leave that record alone: they turn colours into luminances, compare them, and fall back to black
 * or white when a preferred ink is too faint.
 */
#include "panels/Theme.h"
#include <limits>

namespace vexlor
{
namespace
{
juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

juce::Colour hsv (float hue, float saturation, float brightness)
{
    return juce::Colour (hue, saturation, brightness, 1.0f);
}

// fmod keeps the sign of its input, so the result lies in 0 to 1 only for inputs that are not
// negative. The hues passed in here meet that.
float wrap01 (float x) { return std::fmod (x, 1.0f); }

// Both the starting colour of cap role 1 and the red that setTheme() blends into it.
const juce::Colour capRed { 0xffb43a32 };
} // namespace

// Until the first setTheme the process shows "Classic Silver" with slightly different derived
// colours; a state without "theme" opens on these.
CurrentTheme currentTheme {
    colour (0xffd6d5d0),
    colour (0xffdedcd7), colour (0xffc7c6c1), colour (0xff8f8f8a), colour (0xff2b2018), colour (0xff17171a),
    colour (0xff45454a), colour (0xff232326), colour (0xff3d72b4), colour (0xffe9e7e1), colour (0xff3d72b4),
    colour (0xffd0802e), colour (0xff3d72b4),
    capRed, colour (0xffd8d2c0), colour (0xff232326),
    { colour (0xffcf8a3b), colour (0xff4a7fc1), colour (0xffc14a42), colour (0xff5f9e6e), colour (0xffd4c05a),
      colour (0xff9a9aa2) },
    colour (0xffd08432), colour (0xffbfe8ff)
};

int currentThemeIndex = 0;
int currentCableWay = 0;
int themeChangeCounter = 0;
int currentTextureKind = 0;
float currentGloss = 0.35f;
float auroraPhase = 0.0f;

void setTheme (int index)
{
    // Out-of-range indices land on the nearest end: -3 becomes 0 and 40 becomes 16. The index is
    // stored before setCableWay() runs below, because cable set 0 looks up the finish through it.
    currentThemeIndex = juce::jlimit (0, numThemes - 1, index);
    const auto& row = themeTable[(size_t) currentThemeIndex];
    auto& t = currentTheme;

    t.faceTop = colour (row.faceTop);
    t.faceBottom = colour (row.faceBottom);
    t.faceMid = t.faceTop.interpolatedWith (t.faceBottom, 0.5f);
    t.outline = colour (row.outline);
    t.caseBackground = colour (row.caseBackground);
    t.text = colour (row.text);
    t.legend = colour (row.legend);
    t.detail = colour (row.detail);
    t.accent = colour (row.accent);
    t.caseText = colour (row.caseText);
    t.knobCap = colour (row.knobCap);
    t.gateColour = colour (row.gateColour);
    t.jackCvColour = colour (row.jackCvColour);

    // A chosen cable colour set survives the finish change.
    setCableWay (currentCableWay);

    t.signalColourA = colour (row.signalColourA);
    t.signalColourB = colour (row.signalColourB);
    // The cap colours are derived from fields assigned above, so they must follow them. This one
    // moves the gate colour 45 percent of the way to capRed. stepAurora() does not recompute them,
    // so they hold still while the gate colour drifts.
    t.capColour1 = t.gateColour.interpolatedWith (capRed, 0.45f);
    t.capColour2 = t.caseText.darker (0.18f);
    t.capColour3 = t.detail.darker (0.35f);
    currentGloss = row.gloss;
    ++themeChangeCounter;
    currentTextureKind = row.textureKind;
}

void setCableWay (int index)
{
    currentCableWay = juce::jlimit (0, numCableColourSets - 1, index);

    // Set 0 borrows the cable colours of the current finish; sets 1 to 6 bring their own, whatever
    // the finish.
    const auto& source = currentCableWay == 0 ? themeTable[(size_t) currentThemeIndex].cableColours
                                              : cableColourSets[(size_t) currentCableWay].colours;
    for (size_t i = 0; i < source.size(); ++i)
        currentTheme.cableColours[i] = colour (source[i]);
}

void stepAurora()
{
    // The phase moves by 1/720 a tick, so the colours repeat after 720 calls.
    constexpr float ticksPerCycle = 720.0f;
    auroraPhase = wrap01 (auroraPhase + 1.0f / ticksPerCycle);

    // The base hue swings around 0.36, from 0.14 to 0.58, and the second hue runs 0.14 ahead of
    // it. The gate colour sits half a turn away: at phase 0.25 the base is 0.58, and 1.08 wraps to
    // 0.08.
    const auto c = wrap01 (0.22f * std::sin (juce::MathConstants<float>::twoPi * auroraPhase) + 0.36f);
    const auto d = wrap01 (c + 0.14f);

    auto& t = currentTheme;
    t.knobCap = hsv (c, 0.55f, 0.78f);
    t.accent = hsv (d, 0.7f, 0.9f);
    t.jackCvColour = hsv (c, 0.45f, 0.7f);
    t.detail = hsv (d, 0.18f, 0.8f);
    t.gateColour = hsv (wrap01 (c + 0.5f), 0.6f, 0.85f);
    t.signalColourA = hsv (c, 0.65f, 0.85f);
    t.signalColourB = hsv (d, 0.3f, 1.0f);
}

namespace
{
// The share of the light a colour gives off, 0 to 1, from its gamma-encoded sRGB channels.
float relativeLuminance (juce::Colour c)
{
    // Undoes the sRGB encoding, since light can only be summed in linear values. A channel of 128
    // gives about 0.22, not 0.5. Alpha plays no part, so translucent colours must be blended
    // beforehand.
    const auto linear = [] (juce::uint8 channel)
    {
        const auto v = (float) channel / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear (c.getRed()) + 0.7152f * linear (c.getGreen()) + 0.0722f * linear (c.getBlue());
}
} // namespace

float contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    // Taking the larger over the smaller makes the order of the arguments irrelevant, and the 0.05
    // keeps black from dividing by zero.
    return (std::max (la, lb) + 0.05f) / (std::min (la, lb) + 0.05f);
}

namespace
{
// The lowest contrast of an ink with the backgrounds, as it paints over each.
float worstContrast (std::initializer_list<juce::Colour> backgrounds, juce::Colour ink)
{
    // Starts above any real ratio, so the first background replaces it. An empty list returns this
    // maximum, and any preferred ink then passes.
    auto worst = std::numeric_limits<float>::max();
    for (const auto background : backgrounds)
        worst = std::min (worst, contrastRatio (background.overlaidWith (ink), background));
    return worst;
}

juce::Colour blackOrWhiteOn (std::initializer_list<juce::Colour> backgrounds)
{
    const auto black = juce::Colours::black, white = juce::Colours::white;
    // A tie goes to white.
    return worstContrast (backgrounds, black) > worstContrast (backgrounds, white) ? black : white;
}
} // namespace

juce::Colour blackOrWhiteOn (juce::Colour background)
{
    // The braces select the list overload; without them the function would call itself.
    return blackOrWhiteOn ({ background });
}

juce::Colour readableTextOn (juce::Colour background, juce::Colour preferred)
{
    return readableTextOn ({ background }, preferred);
}

juce::Colour readableTextOn (std::initializer_list<juce::Colour> backgrounds, juce::Colour preferred)
{
    constexpr float readableContrast = 3.0f;
    // Exactly 3 is enough to keep the preferred colour. On a single background the fallback
    // reaches at least about 4.58, but across very different ones it may stay below 3: over black
    // and white together both inks score 1.
    return worstContrast (backgrounds, preferred) >= readableContrast ? preferred : blackOrWhiteOn (backgrounds);
}
} // namespace vexlor
