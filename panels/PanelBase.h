#pragma once

#include "panels/ControlFaces.h"
#include "panels/Drift.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace vexlor
{
// The base of every module faceplate and of the empty bay: the face with its cached texture, the
// header with title, subtitle and bay letter, the preset button and the maker badge. Gestures on
// the panel's own surface (not its controls) become the three callbacks the editor sets.
class PanelBase : public juce::Component
{
public:
    PanelBase (const juce::String& title, const juce::String& subtitle, const juce::String& bayLabel);
    ~PanelBase() override;

    // phase 0 press, 1 drag, 2 release; the point is in screen coordinates.
    std::function<void (PanelBase*, int phase, juce::Point<int>)> onModuleDrag;
    // While empty the panel shows no preset button.
    std::function<void (PanelBase*)> onPresetButton;
    std::function<void (PanelBase*)> onContextMenu;

    juce::String presetName { "Custom" };
    bool showMakerBadge = true;

    // paint draws the face, then the printing over it.
    void paint (juce::Graphics& g) override;
    // The face, the header's title line and the maker badge: what no finish's drift changes.
    void paintFace (juce::Graphics& g);
    // The preset button, then the panel's own printing (paintContents).
    void paintPrinting (juce::Graphics& g);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // The panel's own printing, drawn over the face and header.
    virtual void paintContents (juce::Graphics& g);

    // The face texture for the current finish and size, rebuilt when either changed.
    const juce::Image& getFaceImage();

    // In panel pixels; empty while there is no preset callback.
    juce::Rectangle<int> getPresetButtonBounds() const;

    // The header's text: title, subtitle and bay letter, without the subtitle when that is too
    // long for the room left of the preset button.
    juce::String getTitleLine() const;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    const juce::String& getBayLabel() const noexcept { return bayLabel; }

    // A captioned section box: the outline in the detail colour, the caption on a tab at its top.
    static void drawSection (juce::Graphics& g, juce::Rectangle<int> box, const juce::String& caption);

    // Adds where the panel's printing (its controls aside) draws with any of the drifting colours
    // (bits of drift::Colour), in panel pixels: here the preset button and the outlines of the
    // section boxes its last painting drew, both in the detail colour. A panel that prints more
    // in them adds that.
    virtual void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const;

    // The band within the reach of a rectangle's outline, out of it and into it.
    static juce::RectangleList<int> outlineBand (juce::Rectangle<int> box, int outward, int inward);

    static constexpr int headerHeight = 38;

private:
    int getTitleWidth() const;
    void drawTitleLine (juce::Graphics& g);
    void drawPresetButton (juce::Graphics& g);
    void paintPresetButton (juce::Graphics& g, juce::Rectangle<int> button, juce::Colour detail, juce::Colour ink) const;
    void drawFaceTexture (juce::Graphics& g, int w, int h);
    void drawFaceImage (juce::Graphics& g);

    juce::Image faceImage;
    int faceStamp = -1;
    std::vector<juce::Rectangle<int>> sections; // drawn by the last painting of the printing
    bool dragging = false;
    bool presetHover = false;
    // The preset button at the screen's pixels: drawn in black and in white for its size, its
    // state and its other colours, and tinted with the detail colour, which the animated finish
    // drifts.
    struct PresetButtonPicture
    {
        std::tuple<int, bool, juce::String, juce::uint32, juce::uint32> drawnFor;
        TintedPair drawing;
    } presetPicture;
    juce::String title, subtitle, bayLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelBase)
};

// The ink of a text printed on a panel's face, by the readability rule of every text on a finish's
// colour: the preferred colour where it reads from the top of the face down to its shaded foot,
// else black or white. A tint laid on the face under the text (the preset button's shade, a slot's
// circle) is taken along.
juce::Colour inkOnFace (juce::Colour preferred, juce::Colour tint = juce::Colours::transparentBlack);

// A copy of the font with its extra kerning factor set.
juce::Font withKerning (juce::Font font, float factor);

// One corner screw, in colours no finish changes.
void drawScrew (juce::Graphics& g, float x, float y);

// A regular hexagon with a corner at the top, stroked 2.2 pixels wide in the current colour.
void strokeHexagon (juce::Graphics& g, float centreX, float centreY, float radius);
} // namespace vexlor
