#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vexlor::test
{
// Writes down what a component asks to have drawn again, its own repaints and its children's, in
// its own coordinates, for as long as the recorder lives. It listens where JUCE tells a
// component's cached image that an area went stale, so it needs no window; the component must be
// visible, as a hidden one's repaints go nowhere. Meanwhile the component paints nothing: take
// snapshots before or after.
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& c) : component (c)
    {
        component.setCachedComponentImage (new StaleAreaListener (*this));
        areas.clear(); // installing it repaints the whole component once
    }

    ~RepaintRecorder() { component.setCachedComponentImage (nullptr); }

    // The bounds of every area asked for; empty when nothing was.
    juce::Rectangle<int> repainted() const { return areas.getBounds(); }

    juce::RectangleList<int> areas;

private:
    struct StaleAreaListener : juce::CachedComponentImage
    {
        explicit StaleAreaListener (RepaintRecorder& r) : recorder (r) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (recorder.component.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            recorder.areas.add (area);
            return true;
        }
        void releaseResources() override {}

        RepaintRecorder& recorder;
    };

    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (RepaintRecorder)
};

// What a window's peer does with repaints: it gathers the areas asked for and, once per frame,
// clears them in its image and paints them all in one pass with JUCE's software renderer, clipped
// to them. What is not repainted stays on its screen as it was. The first frame paints everything.
class PeerStandIn
{
public:
    explicit PeerStandIn (juce::Component& c) : component (c), stale (c) {}

    // Paints what went stale since the last frame; returns the number of pixels painted.
    juce::int64 paintFrame()
    {
        if (screen.getBounds() != component.getLocalBounds())
        {
            screen = juce::Image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
            stale.areas = component.getLocalBounds();
        }

        auto region = stale.areas;
        stale.areas.clear();
        region.clipTo (component.getLocalBounds());
        painted = region;
        if (region.isEmpty())
            return 0;

        juce::int64 pixels = 0;
        for (const auto& area : region)
        {
            screen.clear (area);
            pixels += (juce::int64) area.getWidth() * area.getHeight();
        }

        juce::LowLevelGraphicsSoftwareRenderer context (screen, {}, region);
        juce::Graphics g (context);
        component.paintEntireComponent (g, true);
        return pixels;
    }

    const juce::Image& getScreen() const noexcept { return screen; }

    // What the last frame painted.
    const juce::RectangleList<int>& lastPainted() const noexcept { return painted; }

private:
    juce::Component& component;
    RepaintRecorder stale; // the areas asked for; painting goes through paintEntireComponent
    juce::Image screen;
    juce::RectangleList<int> painted;

    JUCE_DECLARE_NON_COPYABLE (PeerStandIn)
};

// The smallest rectangle holding every pixel where two images of one size differ.
inline juce::Rectangle<int> changedArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.getUnion ({ x, y, 1, 1 });
    return area;
}

inline juce::Image snapshotOf (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}
} // namespace vexlor::test
