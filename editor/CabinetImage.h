#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor
{
class CableOverlay;

// The picture of the cabinet beneath the moving layer of the cables, kept in the screen's pixels:
// the case, every panel with its controls and the cables lying still. It is the cached image of
// the component that holds the zoomed content, so JUCE reports to it every repaint asked for
// below; each paint draws again only the stale parts, copies the picture to the screen and
// paints afresh the cables' moving layer and whatever lies above the cable layer. A FLOW tick
// then costs the signals it moves, not the panels beneath them.
//
// The copy is pixel for pixel only where the holder's pixels are the screen's; at any other
// scale of the window everything is painted afresh, as without the picture.
class CabinetImage : public juce::CachedComponentImage
{
public:
    // The content is the holder's one child, at its origin; the overlay lies in the content.
    CabinetImage (juce::Component& holder, juce::Component& content, CableOverlay& overlay);
    ~CabinetImage() override;

    // Repaints an area of the overlay (in its coordinates) where only its moving layer changed;
    // the picture beneath stays as it is.
    void repaintMotion (juce::Rectangle<int> area);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    enum class Layer { beneath, above };

    // Where the holder's pixels are the screen's, the content's part that covers whole pixels and
    // that the holder's parent shows; empty elsewhere.
    juce::Rectangle<int> pictureArea (juce::Graphics& g) const;
    void drawStaleParts (const juce::RectangleList<int>& parts);
    void copyToScreen (juce::Graphics& g) const;
    void paintContent (juce::Graphics& g, Layer layer);

    juce::Component& holder;
    juce::Component& content;
    CableOverlay& overlay;

    juce::Image image;
    juce::Rectangle<int> imageArea;    // the holder's area the image holds
    juce::RectangleList<int> stale;    // in the holder's coordinates
    int finishStamp = -1;              // the finish the picture was drawn in
    bool motionOnly = false;           // the repaint under way leaves the picture valid

    JUCE_DECLARE_NON_COPYABLE (CabinetImage)
};
} // namespace vexlor
