#include "modules/AllModules.h"
#include "support/EditorFixture.h"
#include "support/RepaintRecorder.h"

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// The editor on the default patch, playing, and painted as its window paints it: only where
// components asked for a repaint, through the cached picture of the cabinet. After each change the
// window's pixels are compared with a painting of the cabinet in which every component draws itself.
struct CabinetPicture : EditorFixture
{
    std::unique_ptr<PeerStandIn> window;

    VexlorEditor& openPlaying()
    {
        processor->setRateAndBufferSizeDetails (48000.0, 480);
        processor->prepareToPlay (48000.0, 480);
        open();
        window = std::make_unique<PeerStandIn> (*editor);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 57, 0.8f), 0);
        play (midi, 20);
        editor->timerCallback();
        window->paintFrame();
        return *editor;
    }

    void TearDown() override
    {
        window.reset();
        EditorFixture::TearDown();
    }

    void play (juce::MidiBuffer& midi, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 480);
        for (int b = 0; b < blocks; ++b)
        {
            processor->processBlock (buffer, midi);
            midi.clear();
        }
    }

    juce::Component& holder() { return *editor->getContent().getParentComponent(); }

    // The part of the editor where the cabinet shows: a zoomed cabinet may be larger than the
    // window, and the window's resize corner lies over it.
    juce::RectangleList<int> shownArea()
    {
        auto* view = holder().getParentComponent();
        juce::RectangleList<int> area (editor->getLocalArea (view, view->getLocalBounds()));
        for (auto* child : editor->getChildren())
            if (! child->isParentOf (view))
                area.subtract (child->getBounds());
        return area;
    }

    juce::Image freshCabinet()
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        g.reduceClipRegion (shownArea());
        g.setOrigin (editor->getLocalPoint (&holder(), juce::Point<int>()));
        holder().paintEntireComponent (g, false);
        return image;
    }

    // Pixels of the shown cabinet where the window differs from a fresh painting. The renderer may
    // round a colour a step differently on the last pixel before the right edge of a clip, for
    // each layer laid down; a stale picture differs by far more.
    int stalePixels()
    {
        window->paintFrame();
        const auto fresh = freshCabinet();
        const juce::Image::BitmapData seen (window->getScreen(), juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData expected (fresh, juce::Image::BitmapData::readOnly);

        int differing = 0;
        for (const auto& area : shownArea())
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (colourDistance (seen.getPixelColour (x, y), expected.getPixelColour (x, y)) > 4)
                        ++differing;
        return differing;
    }
};
} // namespace

TEST_F (CabinetPicture, theWindowShowsWhatAFreshPaintingShowsAfterEveryKindOfChange)
{
    auto& e = openPlaying();
    juce::MidiBuffer midi;

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        { "a knob turned", [&] { turnUp (*knob ("out.master"), 40.0f); } },
        { "lamps lit by the poll", [&]
          {
              processor->oscillators.module[0]->modLamp.store (1.0f);
              processor->envelopes.module[0]->envLamps[3].store (0.9f);
              e.timerCallback();
          } },
        { "the signals moving on the cables", [&]
          {
              play (midi, 5);
              e.timerCallback();
          } },
        { "another finish", [&] { e.applyFinish (7); } },
        { "a zoom step", [&] { mouse.click (toolbarButton ("+"), { 5.0f, 5.0f }); } },
        { "a module moved by its header to an empty bay", [&]
          {
              auto* oscillator = panelOf ("osc1");
              const auto before = oscillator->getPosition();
              const auto header = before.toFloat() + juce::Point<float> (40.0f, 19.0f);
              mouse.dragFromTo (e.getContent(), header, { 198.0f + 5 * 300.0f + 150.0f, 40.0f + 2 * 444.0f + 216.0f });
              EXPECT_NE (oscillator->getPosition(), before);
          } },
        { "a cable dragged from a jack", [&]
          {
              auto* jack = find<Jack> ([] (Jack& j) { return j.isShowing() && j.isOutput != 0; });
              mouse.press (*jack, jack->getSocketPoint().toFloat());
              mouse.drag (*jack, { 200.0f, 120.0f });
          } },
        { "the cable let go and the drawer closed", [&]
          {
              mouse.release (e.getContent(), { 500.0f, 300.0f });
              mouse.click (toolbarButton ("MODULES"), { 5.0f, 5.0f });
          } },
        { "the zoom of one, larger than the window", [&] { e.setZoom (1.0); } },
    };

    ASSERT_EQ (stalePixels(), 0) << "as opened";
    for (const auto& change : changes)
    {
        change.make();
        EXPECT_EQ (stalePixels(), 0) << change.what;
    }
    saveSnapshot (e, "cabinet-picture-after-changes");
}

TEST_F (CabinetPicture, overTicksOfTheAnimatedFinishTheWindowShowsAFreshPaintingAndIdleTicksRepaintOnlyWhatDrifts)
{
    // The sidebar's program computer marks its slots in drifting colours too.
    state().setProperty ("sysOpen", true, nullptr);
    auto& e = openPlaying();
    e.applyFinish (auroraThemeIndex);
    ASSERT_EQ (stalePixels(), 0) << "in Aurora";

    // Playing, with FLOW on, at the zoom it opened at and at 1 (where knobs draw their faces from
    // pictures of them); each check follows several ticks, so a part left undrawn has drifted far.
    juce::MidiBuffer midi;
    for (const auto zoom : { e.getZoom(), 1.0 })
    {
        e.setZoom (zoom);
        for (int tick = 1; tick <= 13; ++tick)
        {
            play (midi, 3);
            e.timerCallback();
            if (tick == 1 || tick % 4 == 0)
            {
                EXPECT_EQ (stalePixels(), 0) << "zoom " << zoom << ", tick " << tick;
            }
        }
    }

    // Idle, with FLOW off: a tick repaints the controls and what the panels print in the drifting
    // colours, never a panel's header, and a small part of the cabinet (the most when the detail
    // colour moves: the knobs' whole scales and the sections' outlines). A held small knob wears
    // its ring over its cap, so it cannot be laid into the picture from images alone.
    auto* held = find<MiniKnob> ([] (MiniKnob& k) { return k.isShowing(); });
    ASSERT_NE (held, nullptr);
    setKnobFree (held->paramId, false);
    toolbarButton ("FLOW").triggerClick();
    pumpMessages();
    e.timerCallback();
    window->paintFrame();
    const auto titles = [&]
    {
        juce::RectangleList<int> area;
        for (auto* child : e.getContent().getChildren())
            if (auto* panel = dynamic_cast<PanelBase*> (child); panel != nullptr && panel->isVisible() && panel->getTitle().isNotEmpty())
                area.add (e.getLocalArea (panel, juce::Rectangle<int> (22, 12, 120, 12)));
        return area;
    }();
    ASSERT_FALSE (titles.isEmpty());

    juce::int64 cabinet = 0;
    for (const auto& area : shownArea())
        cabinet += (juce::int64) area.getWidth() * area.getHeight();
    int repainting = 0;
    for (int tick = 1; tick <= 24; ++tick)
    {
        e.timerCallback();
        const auto pixels = window->paintFrame();
        repainting += pixels > 0 ? 1 : 0;
        EXPECT_LT (pixels * 4, cabinet) << "tick " << tick;
        EXPECT_FALSE (window->lastPainted().intersects (titles)) << "tick " << tick;
    }
    EXPECT_GT (repainting, 12) << "most ticks drift some colour by a step";
    EXPECT_EQ (stalePixels(), 0) << "idle";
    saveSnapshot (e, "cabinet-picture-aurora");
    setKnobFree (held->paramId, true);
}
