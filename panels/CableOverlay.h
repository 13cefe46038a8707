#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One drawn cable: where it runs, its colour and the signal it carries, as the editor last saw it.
struct CableVisual
{
    juce::Point<float> start; // the source (output) socket, in overlay coordinates
    juce::Point<float> end; // the destination (input) socket
    juce::uint32 colour = 0;
    int cableIndex = 0; // position in the graph's cable list; telemetry exists for 0 to 191
    float level = 0.0f;
    float colourMix = 0.0f;
    bool isAudio = false;
    bool isGate = false; // neither flag: control voltage
    int lastPulseCount = 0;
    juce::Array<float> pulses; // positions of travelling gate pulses, 0 at the source
    float scope[64] {};
};

namespace vexlor
{
// The cubic curve a cable hangs along: from its start through two control points to its end.
struct CableCurve
{
    juce::Point<float> start, control1, control2, end;

    // The point at parameter t, 0 at the start and 1 at the end.
    juce::Point<float> pointAt (float t) const noexcept;
};

// A curve sampled at 33 points, evenly in t, and how far at most the curve strays between two
// neighbouring samples from the straight line through them.
struct CurveSamples
{
    static constexpr int segments = 32;
    std::array<juce::Point<float>, segments + 1> points;
    float deviation = 0.0f;
    juce::Rectangle<float> bounds; // of the points

    CurveSamples() = default;
    explicit CurveSamples (const CableCurve& curve);

    // Whether the curve passes within the distance of the area (measured along the axes).
    bool passesNear (juce::Rectangle<int> area, float distance) const;
};

// The region a cable between two points can cover, shadow and plugs included, whatever the room
// below it: the editor repaints it while a cable is dragged.
juce::Rectangle<int> cableBounds (juce::Point<float> start, juce::Point<float> end);

// A polyline through count + 1 points of the curve, evenly spaced in t from t0 to t1; parameters
// outside 0 to 1 stop at the curve's ends.
juce::Path sampleCableBezier (const CableCurve& curve, float t0, float t1, int count);

// One plug: a round body with its shadow, rim, dark core and highlight, centred on the point.
void drawCablePlug (juce::Graphics& g, juce::Point<float> at, juce::Colour colour, float alpha);

// The cable layer over the whole cabinet, in content coordinates. It never takes the mouse; the
// editor writes its members and repaints it. It draws the patch cables with their shadows and
// plugs, the signals on them while FLOW is on, the cable being dragged and the drop hint of a
// module drag.
class CableOverlay : public juce::Component
{
public:
    CableOverlay();
    ~CableOverlay() override;

    // The cables lying still, with their shadows and plugs, then what moves over them: paint
    // draws both. The editor keeps a picture of what lies beneath the moving layer and paints
    // only that layer afresh when nothing else changed.
    void paint (juce::Graphics& g) override;
    void paintCables (juce::Graphics& g);
    // In the animated finish, the cables lying still within an area (in the overlay's coordinates)
    // as an ARGB image of the part of the area where they lie, its top-left pixel at the position
    // returned, which, blended over a picture in the screen's pixels, lays them there as
    // paintCables would at the scale of one, pixel for pixel. An invalid image where no cable
    // lies there, and in any other finish.
    juce::Image stillCablesWithin (juce::Rectangle<int> area, juce::Point<int>& position);
    // Changes whenever the still cables are drawn anew.
    int stillCablesStamp() { return stillCablesLayer().stamp; }
    // The signals while FLOW is on, the cable being dragged and the drop hint.
    void paintMotion (juce::Graphics& g);

    // How far a cable hangs below its lower end: more for longer cables, never through the floor.
    float cableSag (juce::Point<float> start, juce::Point<float> end) const;
    CableCurve makeCableCurve (juce::Point<float> start, juce::Point<float> end) const;
    juce::Path makeCablePath (juce::Point<float> start, juce::Point<float> end) const;

    void drawCable (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                    float alpha) const;
    void drawCableShadow (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end, juce::Colour colour,
                          float thickness, float drop) const;

    // Whether the signal animation draws anything on the cable: a level above its kind's
    // threshold, or pulses in flight, on a cable that has telemetry.
    static bool showsSignal (const CableVisual& visual);

    // Columns side by side along a cable between two points, together holding everything drawn
    // within the margin of its curve; for a long cable far fewer pixels than its bounds.
    // The margin is how far from the curve anything drawn lies at most.
    std::vector<juce::Rectangle<int>> cableReach (juce::Point<float> start, juce::Point<float> end, float margin) const;
    static std::vector<juce::Rectangle<int>> cableReach (const CurveSamples& samples, float margin);

    // How far from its curve the signal animation draws on a cable; 0 when it draws nothing.
    static float signalReach (const CableVisual& visual);

    // Adds the cable's region within that distance of its curve, rounded out to whole cells of a
    // 64-pixel grid, to the area (nothing for 0).
    void addSignalArea (juce::RectangleList<int>& area, const CableVisual& visual, float reach) const;

    juce::Array<CableVisual> visuals;
    bool dragging = false;
    juce::Point<float> dragStart;
    juce::Point<float> dragEnd;
    juce::uint32 dragColour = 0xffcc8833;
    bool hintShown = false;
    bool hintRemove = false;
    juce::Rectangle<float> hintBox;
    juce::Rectangle<float> dropBay;
    juce::String hintLabel;
    bool animateSignals = false; // FLOW

private:
    void drawSignal (juce::Graphics& g, const CableVisual& visual) const;
    void drawDropHint (juce::Graphics& g) const;

    struct CableOutlines
    {
        juce::Path shadow, rim, core, highlight;
    };
    CableOutlines outlineCable (juce::Point<float> start, juce::Point<float> end, float scale) const;
    static void fillCable (juce::Graphics& g, const CableOutlines& outlines, juce::Point<float> start,
                           juce::Point<float> end, juce::Colour colour, float alpha);

    // What painting a cable needs that stays the same while it lies where it lies, at one height
    // of the overlay and one scale of drawing: its samples and reach and, once it was drawn, its
    // outlines.
    struct StillCable
    {
        juce::Point<float> start, end;
        int height = -1;
        float scale = 0.0f;
        CurveSamples samples;
        std::vector<juce::Rectangle<int>> reach;
        CableOutlines outlines;

        // Whether the cable, its shadow or its plugs lie in the area.
        bool liesIn (juce::Rectangle<int> area) const;
    };
    StillCable& stillCable (int index, float scale);
    const CableOutlines& outlinesOf (StillCable& still);

    std::vector<StillCable> stillCables; // one for each visual

    // In the animated finish at the scale of one, the cables lying still drawn once into a picture
    // of their own, which a paint copies where they lie: a repaint of a knob under a cable costs
    // the copy of a few pixels instead of the filling of the cable's whole outlines.
    struct Layer
    {
        static constexpr int tile = 8;
        juce::Image image;
        std::vector<std::tuple<juce::Point<float>, juce::Point<float>, juce::uint32>> cables; // what it shows
        std::vector<juce::Rectangle<int>> inked; // for each tile, row by row: where cables drew in it
        int columns = 0;
        int stamp = 0; // counts the drawings
    } stillLayer;
    const Layer& stillCablesLayer();
    void drawStillCables (juce::Graphics& g, const std::vector<int>& cables);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableOverlay)
};
} // namespace vexlor
