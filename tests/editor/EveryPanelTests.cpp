#include "panels/Drift.h"
#include "panels/FlightComputerPanel.h"
#include "support/EditorFixture.h"
#include "support/EveryModuleType.h"
#include "support/PanelChecks.h"
#include "support/PrintRecorder.h"

using namespace vexlor;
using namespace vexlor::test;

namespace vexlor
{
// A failing comparison of cable lists names each cable by its modules and ports.
static void PrintTo (const Cable& c, std::ostream* out)
{
    *out << c.sourceModule << ":" << c.sourcePort << " -> " << c.destinationModule << ":" << c.destinationPort;
}
} // namespace vexlor

namespace
{
const auto& rounds = everyModuleTypeRounds;

// The editor on the processor's own patch with the program computer's sidebar open. Cables are
// patched by real mouse gestures from jack to jack, through the editor's cable interface.
struct EveryPanel : EditorFixture
{
    std::vector<Cable> patched; // what the gestures connected, after the patch's own cables

    void SetUp() override
    {
        EditorFixture::SetUp();
        state().setProperty ("opened", true, nullptr);
        state().setProperty ("sysOpen", true, nullptr);
        open();
        patched = processor->createCableSnapshot();
    }

    // Every component of the type below the component, depth first.
    template <typename Type>
    static std::vector<Type*> childrenBelow (juce::Component& parent)
    {
        std::vector<Type*> found;
        for (auto* child : parent.getChildren())
        {
            if (auto* typed = dynamic_cast<Type*> (child))
                found.push_back (typed);
            const auto below = childrenBelow<Type> (*child);
            found.insert (found.end(), below.begin(), below.end());
        }
        return found;
    }

    // The jacks of the panels that show, in the editor's jack list order.
    std::vector<Jack*> shownJacks()
    {
        std::vector<Jack*> shown;
        for (auto* jack : editor->getJacks())
            if (jack->isShowing())
                shown.push_back (jack);
        return shown;
    }

    static Cable cableBetween (const Jack& a, const Jack& b)
    {
        const auto& output = a.isOutput != 0 ? a : b;
        const auto& input = a.isOutput != 0 ? b : a;
        return { output.moduleIndex, output.jackIndex, input.moduleIndex, input.jackIndex };
    }

    bool isNewCable (const Cable& cable) const
    {
        return std::find (patched.begin(), patched.end(), cable) == patched.end();
    }

    // A jack the drag from this one may end on: the other direction, a compatible kind, and no
    // cable between the two yet; one without a cable of its own first.
    Jack* partnerFor (const Jack& from, const std::vector<Jack*>& jacks, const std::set<const Jack*>& withCable)
    {
        Jack* any = nullptr;
        for (auto* to : jacks)
        {
            if (to->isOutput == from.isOutput || ! cableKindsCompatible (from.signalKind, to->signalKind)
                || ! isNewCable (cableBetween (from, *to)))
                continue;
            if (withCable.count (to) == 0)
                return to;
            if (any == nullptr)
                any = to;
        }
        return any;
    }

    juce::Point<float> socketOf (const Jack& jack)
    {
        return editor->getContent().getLocalPoint (&jack, jack.getSocketPoint().toFloat());
    }

    // Press on the jack's socket, drag through the content and let go on the partner's socket.
    void patch (Jack& from, Jack& to)
    {
        mouse.dragFromTo (editor->getContent(), socketOf (from), socketOf (to));
    }

    // One cable into every jack that shows: each jack without a cable is dragged to a partner.
    void patchEveryShownJack()
    {
        const auto jacks = shownJacks();
        std::set<const Jack*> withCable;
        for (auto* jack : jacks)
        {
            if (withCable.count (jack) != 0)
                continue;
            auto* partner = partnerFor (*jack, jacks, withCable);
            ASSERT_NE (partner, nullptr) << "no partner for " << jack->label;

            SCOPED_TRACE (jack->label + " of module " + juce::String (jack->moduleIndex) + " to " + partner->label);
            patch (*jack, *partner);
            patched.push_back (cableBetween (*jack, *partner));
            EXPECT_EQ (processor->createCableSnapshot().back(), patched.back());
            withCable.insert ({ jack, partner });
        }
    }
};
} // namespace

TEST_F (EveryPanel, everyJackTakesACableByMouseAndTheProcessorsCableListAgrees)
{
    auto* computer = find<FlightComputerPanel>();
    ASSERT_TRUE (computer != nullptr && computer->isShowing()) << "the sidebar shows the program computer";

    for (size_t round = 0; round < std::size (rounds); ++round)
    {
        SCOPED_TRACE ("round " + juce::String ((int) round + 1));
        processor->setCabinetLayout (rounds[round]);
        for (const auto& [key, bay] : rounds[round])
            ASSERT_TRUE (panelOf (key) != nullptr && panelOf (key)->isShowing()) << key;

        patchEveryShownJack();
        EXPECT_EQ (processor->createCableSnapshot(), patched);

        // Every jack that shows now holds a cable of the list.
        for (const auto* jack : shownJacks())
        {
            const auto holds = [jack] (const Cable& c)
            {
                return jack->isOutput != 0 ? c.sourceModule == jack->moduleIndex && c.sourcePort == jack->jackIndex
                                           : c.destinationModule == jack->moduleIndex && c.destinationPort == jack->jackIndex;
            };
            EXPECT_TRUE (std::any_of (patched.begin(), patched.end(), holds)) << jack->label;
        }

        saveSnapshot (editor->getContent(), "every-jack-patched-round-" + juce::String ((int) round + 1));
    }
}

// The snapshots the test command keeps show every panel, each racked in the cabinet.
TEST_F (EveryPanel, isKeptAsASnapshot)
{
    juce::StringArray saved;
    const auto save = [&saved] (juce::Component& panel, const juce::String& key)
    {
        const auto file = snapshotFolder().getChildFile ("cabinet-panel-" + key + ".png");
        file.deleteFile();
        saveSnapshot (panel, file.getFileNameWithoutExtension());
        EXPECT_TRUE (file.existsAsFile()) << key;
        saved.add (key);
    };

    auto* computer = find<FlightComputerPanel>();
    ASSERT_NE (computer, nullptr);
    save (*computer, "prgA");
    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        for (const auto& [key, bay] : layout)
        {
            auto* panel = panelOf (key);
            ASSERT_TRUE (panel != nullptr && panel->isShowing()) << key;
            save (*panel, key);
        }
    }
    EXPECT_EQ (saved.size(), 21) << "one for each module type";
}

// A repaint of a lamp or a knob lays down there what a painting of the whole panel does: every
// panel painted whole over the case, then square by lamp-sized square, each square alone, as the
// editor's picture of the cabinet draws what went stale.
TEST_F (EveryPanel, aPanelRepaintedSquareBySquareLooksAsPaintedWhole)
{
    const auto paintInSquares = [] (juce::Component& panel, int side)
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (currentTheme.caseBackground);
        for (int y = 0; y < panel.getHeight(); y += side)
            for (int x = 0; x < panel.getWidth(); x += side)
            {
                const juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (x, y, side, side);
                panel.paintEntireComponent (g, false);
            }
        return image;
    };
    // The renderer may round a colour a step differently on the last pixel before the right edge
    // of a clip, for each layer laid down.
    const auto differingPixels = [] (const juce::Image& a, const juce::Image& b)
    {
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (colourDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > 4)
                    ++differing;
        return differing;
    };
    const auto check = [&] (juce::Component& panel, const juce::String& key)
    {
        const auto whole = paintInSquares (panel, std::max (panel.getWidth(), panel.getHeight()));
        for (const int side : { 24, 13 })
            EXPECT_EQ (differingPixels (paintInSquares (panel, side), whole), 0) << key << " in squares of " << side;
    };

    check (*find<FlightComputerPanel>(), "prgA");
    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        for (const auto& [key, bay] : layout)
            check (*panelOf (key), key);
    }
}

// In the animated finish, whatever a drift of its colours changes on a panel lies where the panel
// and its controls say they show those colours: the areas a tick of the drift repaints. Every
// panel painted whole at the scale of one, then again an eighth of the drift's cycle later.
TEST_F (EveryPanel, whatTheDriftChangesLiesWhereThePanelAndItsControlsShowTheDriftingColours)
{
    editor->applyFinish (auroraThemeIndex);
    const auto painted = [] (juce::Component& panel)
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
        return image;
    };
    const auto showingDrift = [] (juce::Component& panel)
    {
        juce::RectangleList<int> areas;
        std::function<void (juce::Component&)> add = [&] (juce::Component& c)
        {
            for (const auto& area : drift::areasOf (c, drift::all))
                areas.add (panel.getLocalArea (&c, area));
            for (auto* child : c.getChildren())
                if (child->isVisible())
                    add (*child);
        };
        add (panel);
        return areas;
    };
    const auto check = [&] (juce::Component& panel, const juce::String& key)
    {
        const auto before = painted (panel);
        for (int tick = 0; tick < 90; ++tick)
            stepAurora();
        const auto after = painted (panel);
        const auto areas = showingDrift (panel);

        int changed = 0;
        juce::RectangleList<int> outside;
        for (int y = 0; y < panel.getHeight(); ++y)
            for (int x = 0; x < panel.getWidth(); ++x)
                if (colourDistance (before.getPixelAt (x, y), after.getPixelAt (x, y)) > 4)
                {
                    ++changed;
                    if (! areas.containsPoint (x, y))
                        outside.add ({ x, y, 1, 1 });
                }
        EXPECT_GT (changed, 0) << key;
        EXPECT_TRUE (outside.isEmpty()) << key << ": changed outside them within " << outside.getBounds().toString();
    };

    check (*find<FlightComputerPanel>(), "prgA");
    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        for (const auto& [key, bay] : layout)
            check (*panelOf (key), key);
    }
}

// A mode box shows each of its choices whole: at the box's font, squeezed no further than its
// label allows, every item text fits the label's text area, so none is cut to an ellipsis.
TEST_F (EveryPanel, everyModeBoxShowsEachOfItsChoicesWhole)
{
    int boxes = 0;
    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        for (auto* modeBox : childrenBelow<ModeBox> (editor->getContent()))
        {
            if (! modeBox->isShowing())
                continue;
            ++boxes;
            auto* label = childrenOf<juce::Label> (modeBox->box).front();
            const auto area = label->getBorderSize().subtractedFrom (label->getLocalBounds());
            const auto scale = label->getMinimumHorizontalScale() > 0.0f ? label->getMinimumHorizontalScale()
                                                                         : juce::Font::getDefaultMinimumHorizontalScaleFactor();
            for (int i = 0; i < modeBox->box.getNumItems(); ++i)
            {
                const auto text = modeBox->box.getItemText (i);
                EXPECT_LT (label->getFont().getStringWidthFloat (text) * scale, (float) area.getWidth())
                    << modeBox->paramId << ": " << text;
            }
        }
    }
    EXPECT_GT (boxes, 20);
}

namespace
{
// A control a player clicks: a knob, a jack, a box, a button or a stepper, named for a failure.
struct Control
{
    juce::String name;
    juce::Rectangle<int> bounds;
};

std::vector<Control> visibleControlsOf (juce::Component& panel)
{
    std::vector<Control> controls;
    for (auto* child : panel.getChildren())
    {
        juce::String name;
        if (auto* knob = dynamic_cast<LabeledKnob*> (child))
            name = knob->paramId;
        else if (auto* miniKnob = dynamic_cast<MiniKnob*> (child))
            name = miniKnob->paramId;
        else if (auto* box = dynamic_cast<ModeBox*> (child))
            name = box->paramId;
        else if (auto* stepper = dynamic_cast<SemitoneStepper*> (child))
            name = "stepper " + stepper->getReadout();
        else if (auto* button = dynamic_cast<juce::Button*> (child))
            name = "button " + button->getButtonText();
        else if (auto* jack = dynamic_cast<Jack*> (child))
            name = "jack " + jack->label;
        else
            continue;

        if (child->isVisible())
            controls.push_back ({ name, child->getBounds() });
    }
    return controls;
}

// Whether any pixel the area covers is inked by the box's line where the other line leaves it
// bare: a tab sits on its own box's top line, and on any line that runs along it.
bool crossesLine (const juce::Image& line, juce::Rectangle<float> area, const juce::Image* ownLine)
{
    const auto pixels = area.getSmallestIntegerContainer().getIntersection (line.getBounds());
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            if (line.getPixelAt (x, y).getAlpha() > 0 && (ownLine == nullptr || ownLine->getPixelAt (x, y).getAlpha() == 0))
                return true;
    return false;
}

// No two controls share a pixel, and no printed text (a section caption with its tab) covers a
// control, another text or a section box's line. The texts are measured as the panel prints
// them, with the fonts it draws in.
void expectControlsAndPrintingApart (PanelBase& panel, const juce::String& name)
{
    SCOPED_TRACE (name);
    const auto controls = visibleControlsOf (panel);
    EXPECT_FALSE (controls.empty());
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE (controls[i].bounds.intersects (controls[j].bounds))
                << controls[i].name << " " << controls[i].bounds.toString() << " and " << controls[j].name << " "
                << controls[j].bounds.toString();

    PrintRecorder printing;
    {
        juce::Graphics g (printing);
        panel.paint (g);
    }
    const auto texts = printing.texts();
    ASSERT_FALSE (texts.empty()) << "the panel's printing reaches the recorder";

    std::vector<juce::Image> lines;
    for (const auto& box : printing.boxes)
    {
        lines.emplace_back (juce::Image::SingleChannel, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (lines.back());
        g.setColour (juce::Colours::white);
        g.fillPath (box);
    }

    // The maker's badge is the base's printing, not the panel's layout: the base puts it at the
    // bottom of every panel that keeps it, where four panels end their last box.
    const juce::Rectangle<float> badge (0.0f, (float) panel.getHeight() - 13.0f, (float) panel.getWidth(), 8.0f);

    for (size_t i = 0; i < texts.size(); ++i)
    {
        const auto& text = texts[i];
        if (panel.showMakerBadge && badge.contains (text.area.getCentre()))
            continue;

        const auto what = "\"" + text.letters + "\" at " + text.area.toString();
        for (const auto& control : controls)
            EXPECT_FALSE (text.area.intersects (control.bounds.toFloat())) << what << " covers " << control.name;
        for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE (text.area.intersects (texts[j].area)) << what << " covers \"" << texts[j].letters << "\"";
        const auto* ownLine = text.ownBox >= 0 ? &lines[(size_t) text.ownBox] : nullptr;
        for (size_t b = 0; b < lines.size(); ++b)
        {
            if ((int) b == text.ownBox)
                continue;
            EXPECT_FALSE (crossesLine (lines[b], text.area, ownLine))
                << what << " crosses the line of the box " << printing.boxes[b].getBounds().toString();
        }
    }
}
} // namespace

// Each panel as it shows a playing patch: its displays drawn from the modules' telemetry.
TEST_F (EveryPanel, keepsItsControlsAndItsPrintingApart)
{
    processor->prepareToPlay (48000.0, 480);
    const auto playABlockAndPoll = [this]
    {
        juce::AudioBuffer<float> buffer (2, 480);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        editor->timerCallback();
    };

    auto* computer = find<FlightComputerPanel>();
    ASSERT_NE (computer, nullptr);
    expectControlsAndPrintingApart (*computer, "prgA");

    int panels = 1;
    for (const auto& layout : rounds)
    {
        processor->setCabinetLayout (layout);
        playABlockAndPoll();
        for (const auto& [key, bay] : layout)
        {
            expectControlsAndPrintingApart (*panelOf (key), key);
            ++panels;
        }
    }
    EXPECT_EQ (panels, 21) << "one for each module type";

    // The delay shows other knobs in the places of its time knobs while synced to the tempo.
    processor->setCabinetLayout (rounds[0]);
    setParameter (processor->getParameterState(), "dlyA.sync", 1.0f);
    expectControlsAndPrintingApart (*panelOf ("dlyA"), "dlyA synced");
}
