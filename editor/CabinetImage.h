#pragma once

#include "editor/ImageLayers.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <map>
#include <vector>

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
// Where the animated finish drifts its colours, the picture also keeps what lies beneath each
// part that shows them (a panel's printing, a knob, a jack), as it was when that part's painting
// began. A drift is then drawn by putting those pixels back and painting the part again, with
// whatever lies over it, instead of the panels around it.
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

    // Repaints what shows any of the drifting colours given (bits of drift::Colour) beneath the
    // cables' moving layer: only the parts of the panels and controls that draw with them.
    void repaintDrift (unsigned colours);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    enum class Layer { beneath, above };

    // What lay beneath a part of the cabinet that shows drifting colours, in the picture's pixels,
    // where the part's own painting began: for a panel after its face, before its printing; for a
    // control before anything of it.
    struct Beneath
    {
        juce::Component::SafePointer<juce::Component> part;
        juce::Rectangle<int> placed;           // the part's bounds in the holder, when the areas were taken
        juce::RectangleList<int> areas;        // where it may show drifting colours, in the holder
        std::array<juce::RectangleList<int>, 7> areasOfColour; // where it shows each of them
        unsigned colours = 0;                  // those it shows (bits of drift::Colour)
        std::vector<juce::Image> pixels;       // one for each rectangle of the areas
        // For each rectangle of the areas, the still cables over it where the part is composed
        // straight into the picture (invalid where none lie), as they were at the stamp, and
        // where they lie in the holder.
        struct Cables
        {
            juce::Image image;
            juce::Point<int> position;
            std::vector<juce::Range<int>> inked; // for each row of the image, where it holds ink
        };
        std::vector<Cables> cables;
        int cablesStamp = -1;
        juce::RectangleList<int> kept;         // where the pixels are those beneath it now
        int due = -1;                          // its place among the drifted parts, while it is one
    };

    // A part to draw again after a drift, and where.
    struct Drifted
    {
        juce::Component* key = nullptr; // where it is found among the parts kept
        juce::Component::SafePointer<juce::Component> part;
        juce::RectangleList<int> area; // in the holder
    };

    // Where the holder's pixels are the screen's, the content's part that covers whole pixels and
    // that the holder's parent shows; empty elsewhere.
    juce::Rectangle<int> pictureArea (juce::Graphics& g) const;
    void drawStaleParts (const juce::RectangleList<int>& parts);
    void copyToScreen (juce::Graphics& g) const;
    void paintContent (juce::Graphics& g, Layer layer);

    // JUCE's painting of a component and its children, keeping on the way what lies beneath the
    // parts that show drifting colours (the component's own unless told not to). The graphics are
    // in the component's coordinates.
    void paintKeeping (juce::Graphics& g, juce::Component& component, bool keepItsOwn = true);
    // The children from the first given up to the one before the last, as their parent paints them.
    void paintChildren (juce::Graphics& g, juce::Component& parent, int first, int last);
    // What the parent does before it paints one child: false where nothing of the child shows.
    static bool enterChild (juce::Graphics& g, juce::Component& parent, int index, juce::Rectangle<int> parentClip);

    // Writes down the picture's pixels beneath a part, where the part being drawn meets its areas.
    void keepBeneath (juce::Component& part);
    juce::Rectangle<int> placementOf (juce::Component& component) const;
    juce::RectangleList<int> driftingAreasOf (juce::Component& part, unsigned colours) const;
    bool isShownInContent (juce::Component& component) const;

    // Puts back what lay beneath the part and paints the part again from there, with everything
    // painted after it beneath the cables' moving layer.
    void redrawDrifted (juce::Graphics& g, const Drifted& drifted, int cablesStamp);
    // The same for a control whose painting over its areas is images at whole pixels, with nothing
    // but the still cables over it there: blended straight into the picture. False, having changed
    // nothing, for any other.
    bool composeDrifted (const Drifted& drifted, int cablesStamp);
    // Whether the still cables over the part within the area can be blended from a copy of them
    // kept with what lay beneath it (taken anew when the cables were drawn anew since the stamp):
    // where the overlay's picture of them serves.
    bool cablesKeptFor (Beneath& kept, const juce::RectangleList<int>& area, int cablesStamp);
    // Blends that copy over the picture within the area.
    void blendKeptCables (const Beneath& kept, const juce::RectangleList<int>& area);
    // Puts back what lay beneath the part within the area, in the holder's coordinates.
    void putBack (const Beneath& kept, juce::Rectangle<int> area);
    // The part and its parents below the content, the content's child first; empty where the part
    // does not lie in the content. The list is the one kept for it, made anew on every call.
    const juce::Array<juce::Component*>& chainTo (juce::Component* part);
    void paintFrom (juce::Graphics& g, const juce::Array<juce::Component*>& chain, int level);
    void paintOnward (juce::Graphics& g, const juce::Array<juce::Component*>& chain);
    void paintPartAgain (juce::Graphics& g, juce::Component& part);

    juce::Component& holder;
    juce::Component& content;
    CableOverlay& overlay;

    juce::Image image;
    juce::Rectangle<int> imageArea;    // the holder's area the image holds
    juce::RectangleList<int> stale;    // in the holder's coordinates
    int finishStamp = -1;              // the finish the picture was drawn in
    bool motionOnly = false;           // the repaint under way leaves the picture valid
    bool pictureShown = false;         // the last paint went through the picture

    std::map<juce::Component*, Beneath> beneath;
    // Drawn again at the next paint: the first of these, as many as are due. They are kept from one
    // drift to the next with their lists of areas, which a drift on every tick would otherwise make
    // anew for every part.
    std::vector<Drifted> drifted;
    size_t numDrifted = 0;
    juce::RectangleList<int> driftArea;             // a part's areas showing the colours of a drift
    std::vector<juce::Rectangle<int>> repaintAreas; // all that a drift repaints
    juce::RectangleList<int> drawing;  // the part of the picture being drawn, in the holder
    // Kept from one drifted part to the next with the room they have made.
    juce::Array<juce::Component*> partChain;
    ImageLayers layers { {} };

    JUCE_DECLARE_NON_COPYABLE (CabinetImage)
};
} // namespace vexlor
