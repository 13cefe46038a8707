/*
 * Exercises patching by mouse: dragging from jack to jack, right-clicking to remove a cable, and
 * the drawing of what results. The fixture opens the editor on the processor's patch and puts a
 * strip of extra jacks into its content, so gestures reach modules that have no panel. Points are
 * given in content coordinates, and results are read from three places that must match: the
 * processor's cable list, the "CABLES" branch of the state tree and the overlay's visuals. Changes
 * made behind the editor's back, such as adding or hiding the strip, need an explicit rebuild of
 * the visuals before they are compared.
 */
#include "engine/Module.h"
#include "panels/BlankPanel.h"
#include "support/EditorFixture.h"
#include <optional>

using namespace vexlor;
using namespace vexlor::test;

namespace
{
// A strip of jacks of every kind and direction for modules the default cabinet leaves unracked, so
// no panel but this one has jacks for them. It lies in front of the cabinet in the editor's content.
struct PatchBay : juce::Component
{
    // One jack to build. A module's inputs and outputs are numbered separately: port 0 of "osc5"
    // is both OSC5 OUT and OSC5 PITCH, so isOutput, 1 or 0, has to tell them apart. The tests look
    // jacks up by label, so labels must stay unique.
    struct Socket
    {
        const char* label;
        const char* key;
        int port;
        int isOutput;
        PortKind kind;
    };
    static constexpr Socket sockets[] = {
        { "OSC5 OUT", "osc5", 0, 1, PortKind::audio },       { "OSC5 SINE", "osc5", 1, 1, PortKind::audio },
        { "OSC5 PITCH", "osc5", 0, 0, PortKind::controlVoltage }, { "ENVC TRIG", "envC", 0, 0, PortKind::gate },
        { "ENVC OUT", "envC", 0, 1, PortKind::controlVoltage },   { "LPGC IN", "lpgC", 0, 0, PortKind::audio },
        { "LPGC CV", "lpgC", 4, 0, PortKind::controlVoltage },    { "LPGC OUT", "lpgC", 0, 1, PortKind::audio },
        { "PENC TICK", "penC", 0, 1, PortKind::gate },
    };

    juce::OwnedArray<Jack> jacks;

    // Lays the jacks out 60 pixels apart from x 8. Nine of them leave x at 548, the strip's width;
    // a jack is 34 wide and 40 high, so the last ends at x 522 and a drop at (544, 52) falls on
    // bare strip.
    PatchBay (VexlorProcessor& processor, CableHost* host)
    {
        int x = 8;
        for (const auto& s : sockets)
        {
            auto* jack = jacks.add (new Jack (host, processor.moduleIndexForName (s.key), s.port, s.isOutput, s.kind, s.label));
            jack->setTopLeftPosition (x, 8);
            addAndMakeVisible (jack);
            x += 60;
        }
        setSize (x, 56);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffb8b8bc)); }
};

struct CableGestures : EditorFixture
{
    std::unique_ptr<PatchBay> patchBay;

    // The editor on the patch the processor holds: marked as opened before, so that no first-opening
    // patch replaces it.
    VexlorEditor& openOnThePatch()
    {
        state().setProperty ("opened", true, nullptr);
        return open();
    }

    VexlorEditor& openWithPatchBay()
    {
        auto& e = openOnThePatch();
        patchBay = std::make_unique<PatchBay> (*processor, editor.get());
        patchBay->setTopLeftPosition (420, 700);
        e.getContent().addAndMakeVisible (*patchBay);
        // The strip was just added in front of its siblings, so the overlay has to come forward
        // again for cables to be drawn over it; false keeps it from taking the keyboard focus. The
        // jack list is refreshed before the rebuild, because a cable is drawn between jacks the
        // editor can find.
        e.getCableOverlay().toFront (false);
        e.refreshJacks();
        e.rebuildCableVisuals();
        return e;
    }

    // The strip goes after the editor, whose jack list holds its jacks to the end.
    void TearDown() override
    {
        EditorFixture::TearDown();
        patchBay.reset();
    }

    juce::Component& content() { return editor->getContent(); }
    CableOverlay& overlay() { return editor->getCableOverlay(); }
    std::vector<Cable> cables() { return processor->createCableSnapshot(); }
    int indexOf (const char* key) { return processor->moduleIndexForName (key); }

    // Finds a jack by the name used in the test tables: first on the strip, then among the jacks
    // of "midi", then "OUT n" as the bridge's jack n - 1, so "OUT 2" is index 1. An unknown name
    // throws, so a misspelt table entry fails its test.
    Jack& jack (const juce::String& label)
    {
        for (auto* j : patchBay->jacks)
            if (j->label == label)
                return *j;
        if (auto* found = find<Jack> ([&] (auto& j) { return j.label == label && j.moduleIndex == indexOf ("midi"); }))
            return *found;
        if (label.startsWith ("OUT "))
            if (auto* found = find<Jack> ([&] (auto& j) { return j.moduleIndex == indexOf ("out") && j.jackIndex == label.getTrailingIntValue() - 1; }))
                return *found;
        throw std::runtime_error (("no jack " + label).toStdString());
    }

    // The socket in content coordinates, the space in which the overlay keeps cable ends and the
    // mouse helpers are given points. It is worked out on each call, so it stays right after a
    // panel has moved.
    juce::Point<float> socketOf (const Jack& j) { return content().getLocalPoint (&j, j.getSocketPoint().toFloat()); }

    // Press on a jack's socket, drag through the content and let go at a point in content pixels.
    void patch (Jack& from, juce::Point<float> to) { mouse.dragFromTo (content(), socketOf (from), to); }
    void patch (Jack& from, Jack& to) { patch (from, socketOf (to)); }

    void rightClick (Jack& j) { mouse.rightClick (content(), socketOf (j)); }

    // The processor's cable list, the state tree's "CABLES" and the overlay's visuals tell one
    // story: every cable whose two jacks are showing is drawn, in list order, from socket to socket.
    void expectEverythingAgrees()
    {
        const auto list = cables();

        const auto tree = state().getChildWithName ("CABLES");
        // A different length has to end the helper here, because the loop below indexes the
        // processor's list by the tree's count. ASSERT returns from this helper alone; the calling
        // test goes on.
        ASSERT_EQ (tree.getNumChildren(), (int) list.size());
        for (int i = 0; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            // The tree names modules by key while the list holds indices, so the keys are turned
            // into indices first. Entry i is compared with entry i: order matters too, since a
            // visual's cableIndex is a position in this list.
            const Cable stored { indexOf (child["sk"].toString().toRawUTF8()), (int) child["sp"],
                                 indexOf (child["dk"].toString().toRawUTF8()), (int) child["dp"] };
            EXPECT_EQ (stored, list[(size_t) i]) << "state cable " << i;
        }

        std::vector<int> shown, drawn;
        for (int i = 0; i < (int) list.size(); ++i)
        {
            auto* source = editor->findJack (list[(size_t) i].sourceModule, list[(size_t) i].sourcePort, 1);
            auto* destination = editor->findJack (list[(size_t) i].destinationModule, list[(size_t) i].destinationPort, 0);
            // isShowing also looks at the parents, so jacks on a hidden panel or strip count as
            // not shown although their own visible flag is untouched.
            if (source != nullptr && destination != nullptr && source->isShowing() && destination->isShowing())
                shown.push_back (i);
        }
        for (const auto& visual : overlay().visuals)
        {
            drawn.push_back (visual.cableIndex);
            const auto& cable = list[(size_t) visual.cableIndex];
            auto* source = editor->findJack (cable.sourceModule, cable.sourcePort, 1);
            auto* destination = editor->findJack (cable.destinationModule, cable.destinationPort, 0);
            if (source == nullptr || destination == nullptr)
                continue;
            expectOnSocket (visual.start, *source);
            expectOnSocket (visual.end, *destination);
            // The output's kind decides how a cable is marked, so a gate patched into a control
            // input still has to be a gate here.
            EXPECT_EQ (visual.isAudio, source->signalKind == PortKind::audio);
            EXPECT_EQ (visual.isGate, source->signalKind == PortKind::gate);
            EXPECT_NE (std::find (currentTheme.cableColours.begin(), currentTheme.cableColours.end(), juce::Colour (visual.colour)),
                       currentTheme.cableColours.end());
        }
        EXPECT_EQ (drawn, shown);
    }

    // At the socket, or stacked a multiple of 3 pixels above it.
    void expectOnSocket (juce::Point<float> point, const Jack& j)
    {
        const auto socket = socketOf (j);
        EXPECT_FLOAT_EQ (point.x, socket.x) << j.label;
        // y grows downwards, so a cable drawn higher gives a positive difference: a socket at 500
        // and a cable end at 494 give 6, two places up the stack.
        const float above = socket.y - point.y;
        EXPECT_GE (above, 0.0f) << j.label;
        EXPECT_NEAR (std::fmod (above, 3.0f), 0.0f, 0.001f) << j.label;
    }

    // Gives the overlay's visual for a cable, or null when it is not drawn. A visual holds a
    // position in the cable list, so a fresh list is fetched to translate it. The pointer reaches
    // into the overlay's own storage: look it up again after anything that rebuilds the visuals.
    const CableVisual* visualOf (const Cable& cable)
    {
        const auto list = cables();
        for (const auto& visual : overlay().visuals)
            if (list[(size_t) visual.cableIndex] == cable)
                return &visual;
        return nullptr;
    }

    Cable cableBetween (Jack& output, Jack& input)
    {
        return { output.moduleIndex, output.jackIndex, input.moduleIndex, input.jackIndex };
    }
};
} // namespace

// The arguments are kinds as integers, 0 for control voltage, 1 for audio and 2 for gate. The
// table is its own mirror image, so a pair is judged alike whichever end is picked up first.
TEST (CableKinds, audioJoinsOnlyAudioWhileControlVoltagesAndGatesMixFreely)
{
    const bool compatible[3][3] = {
        // control voltage, audio, gate
        { true, false, true },  // control voltage
        { false, true, false }, // audio
        { true, false, true },  // gate
    };
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (cableKindsCompatible (a, b), compatible[a][b]) << a << " with " << b;
}

TEST_F (CableGestures, aDragFromJackToJackConnectsExactlyThatPairAndNothingElse)
{
    openWithPatchBay();

    struct Case
    {
        const char* what;
        const char* from;
        const char* to; // a jack's label, or "" for a drop on the patch bay's empty corner
        const char* output;
        const char* input; // the cable expected, or none when empty
    };
    const Case cases[] = {
        { "control voltage, output to input", "PITCH", "OSC5 PITCH", "PITCH", "OSC5 PITCH" },
        { "control voltage, input to output", "OSC5 PITCH", "PITCH", "PITCH", "OSC5 PITCH" },
        { "audio into the bridge", "OSC5 OUT", "OUT 1", "OSC5 OUT", "OUT 1" },
        { "audio, from the bridge back to an output", "OUT 2", "LPGC OUT", "LPGC OUT", "OUT 2" },
        { "gate to gate", "PULSE", "ENVC TRIG", "PULSE", "ENVC TRIG" },
        { "gate into a control input", "PENC TICK", "LPGC CV", "PENC TICK", "LPGC CV" },
        { "control voltage into a gate input", "ENVC OUT", "ENVC TRIG", "ENVC OUT", "ENVC TRIG" },
        { "audio into a control input", "OSC5 OUT", "LPGC CV", "", "" },
        { "control voltage into an audio input", "PITCH", "OUT 1", "", "" },
        { "an audio input to a control output", "LPGC IN", "ENVC OUT", "", "" },
        { "back onto the jack it started from", "OSC5 OUT", "OSC5 OUT", "", "" },
        { "output to output", "PITCH", "OSC5 OUT", "", "" },
        { "input to input", "OSC5 PITCH", "LPGC CV", "", "" },
        { "onto no jack", "OSC5 OUT", "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto before = cables();
        if (juce::String (c.to).isEmpty())
            patch (jack (c.from), content().getLocalPoint (patchBay.get(), juce::Point<float> (patchBay->getWidth() - 4.0f, 52.0f)));
        else
            patch (jack (c.from), jack (c.to));
        EXPECT_FALSE (overlay().dragging);

        auto expected = before;
        // A new cable goes to the end of the list and is stored from output to input even when
        // dragged from the input, as in the case from OSC5 PITCH to PITCH.
        if (juce::String (c.output).isNotEmpty())
            expected.push_back (cableBetween (jack (c.output), jack (c.input)));
        EXPECT_EQ (cables(), expected);
        expectEverythingAgrees();

        if (juce::String (c.output).isNotEmpty())
        {
            // The new cable shows on screen.
            const auto* visual = visualOf (expected.back());
            ASSERT_NE (visual, nullptr);
            const auto middle = overlay().makeCableCurve (visual->start, visual->end).pointAt (0.5f).toInt();
            const auto image = content().createComponentSnapshot (content().getLocalBounds());
            EXPECT_TRUE (hasColourNear (image, middle, juce::Colour (visual->colour), 1, 40));

            // Disconnecting at the input, which true selects, takes away one cable, the newest.
            // That matters for OUT 1, where the default cable from "lpgA" already arrives and has
            // to survive. Each case thus starts from the same patch.
            processor->disconnectPort (expected.back().destinationModule, expected.back().destinationPort, true);
            EXPECT_EQ (cables(), before);
        }
    }
}

TEST_F (CableGestures, aDropCountsOnAJackFromItsTopLeftEdgesToJustShortOfItsOthers)
{
    openWithPatchBay();
    // At a zoom of 1 a content pixel is a screen pixel, so points one pixel apart stay distinct
    // although the mouse reports whole screen pixels.
    editor->setZoom (1.0);
    auto& target = jack ("LPGC IN");

    // The jack is 34 by 40 pixels: (33, 39) is its last pixel, while (34, 20) and (17, 40) are
    // just past it. The misses fall into the 26-pixel gaps between jacks or below them, so no
    // neighbour takes the drop.
    const std::pair<juce::Point<float>, bool> drops[] = {
        { { 0, 0 }, true }, { { 33, 39 }, true }, { { 34, 20 }, false }, { { 17, 40 }, false }, { { -1, 20 }, false },
    };
    for (const auto& [at, connects] : drops)
    {
        SCOPED_TRACE (at.toString());
        const auto before = cables();
        patch (jack ("OSC5 OUT"), content().getLocalPoint (&target, at));
        EXPECT_EQ (cables().size(), before.size() + (connects ? 1 : 0));
        if (connects)
            processor->disconnectPort (target.moduleIndex, target.jackIndex, true);
    }

    // A jack that is not showing takes no drop, though it stays in the list.
    target.setVisible (false);
    const auto before = cables();
    patch (jack ("OSC5 OUT"), content().getLocalPoint (&target, juce::Point<float> (17, 13)));
    EXPECT_EQ (cables(), before);
    EXPECT_EQ (editor->findJack (target.moduleIndex, target.jackIndex, 0), &target);
}

TEST_F (CableGestures, theCableInHandFollowsTheMouseInTheColourOfItsSignal)
{
    setTheme (7);
    openWithPatchBay();

    // Both directions of each kind are listed, since the colour has to depend on the jack's signal
    // and not on whether the drag starts at an output. Gates take their colour from the theme;
    // audio and control voltage have fixed ones here.
    const std::pair<const char*, juce::Colour> jacks[] = {
        { "OSC5 OUT", juce::Colour (0xff9a9aa2) },
        { "LPGC IN", juce::Colour (0xff9a9aa2) },
        { "PENC TICK", currentTheme.gateColour },
        { "ENVC TRIG", currentTheme.gateColour },
        { "PITCH", juce::Colour (0xffcf8a3b) },
        { "LPGC CV", juce::Colour (0xffcf8a3b) },
    };
    for (const auto& [label, colour] : jacks)
    {
        SCOPED_TRACE (label);
        auto& from = jack (label);
        const auto start = socketOf (from);
        // The drag has to end where no jack lies, so that the release drops the cable. For the
        // strip's jacks, 90 pixels down is already past the lower edge of a strip 56 high.
        const auto to = start + juce::Point<float> (180.0f, 90.0f);

        mouse.press (content(), start);
        EXPECT_TRUE (overlay().dragging);
        EXPECT_EQ (overlay().dragStart, start);
        EXPECT_EQ (overlay().dragEnd, start);
        EXPECT_EQ (juce::Colour (overlay().dragColour), colour);

        mouse.drag (content(), start + (to - start) * 0.5f);
        mouse.drag (content(), to);
        // The mouse reports whole screen pixels: at this zoom, within a content pixel or so.
        EXPECT_LT (overlay().dragEnd.getDistanceFrom (to), 2.0f);
        if (from.label == "PENC TICK")
        {
            const auto image = saveSnapshot (content(), "cables-in-hand");
            const auto middle = overlay().makeCableCurve (start, overlay().dragEnd).pointAt (0.5f).toInt();
            EXPECT_TRUE (hasColourNear (image, middle, colour.withAlpha (1.0f), 2, 60)) << "drawn while dragged";
        }

        const auto before = cables();
        mouse.release (content(), to);
        EXPECT_FALSE (overlay().dragging);
        EXPECT_EQ (cables(), before);
    }

    // A move without a press in progress does nothing.
    editor->dragCableTo ({ 10, 10 });
    editor->endCableDrag ({ 10, 10 });
    EXPECT_FALSE (overlay().dragging);
}

TEST_F (CableGestures, aRightClickOnAJackRemovesItsNewestCableAndNothingElse)
{
    openWithPatchBay();
    const Cable pitchToOsc1 { indexOf ("midi"), 0, indexOf ("osc1"), 0 };
    const Cable lpgToOut { indexOf ("lpgA"), 0, indexOf ("out"), 0 };
    const auto defaultPatch = cables();
    ASSERT_NE (std::find (defaultPatch.begin(), defaultPatch.end(), pitchToOsc1), defaultPatch.end());

    patch (jack ("PITCH"), jack ("OSC5 PITCH"));
    const auto pitchToOsc5 = cableBetween (jack ("PITCH"), jack ("OSC5 PITCH"));

    // Works on a copy and keeps the order of the rest. The cable must be in the list, because
    // erasing the end iterator is undefined.
    const auto without = [this] (std::vector<Cable> list, const Cable& gone)
    {
        list.erase (std::find (list.begin(), list.end(), gone));
        return list;
    };

    // Each step: the jack right-clicked and the cable it should take away (none: nothing changes).
    struct Step
    {
        const char* jack;
        std::optional<Cable> removed;
    };
    // The steps build on one another: PITCH loses its newer cable to OSC5 PITCH, then the default
    // one to "osc1", and a third click finds nothing. OUT 1 shows the same at an input.
    const Step steps[] = {
        { "PITCH", pitchToOsc5 }, { "PITCH", pitchToOsc1 }, { "PITCH", std::nullopt }, { "OUT 1", lpgToOut }, { "OUT 1", std::nullopt },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.jack) + (step.removed ? "" : ", no cables left"));
        const auto before = cables();
        rightClick (jack (step.jack));
        EXPECT_FALSE (overlay().dragging);
        EXPECT_EQ (cables(), step.removed ? without (before, *step.removed) : before);
        expectEverythingAgrees();
    }
}

TEST_F (CableGestures, cablesSharingAJackStackThreePixelsApartInListOrder)
{
    openWithPatchBay();

    // Three cables leave one output and three arrive at one input, the first of them doing both.
    patch (jack ("OSC5 OUT"), jack ("OUT 2"));
    patch (jack ("OSC5 OUT"), jack ("LPGC IN"));
    patch (jack ("OSC5 OUT"), jack ("OUT 4"));
    patch (jack ("OSC5 SINE"), jack ("OUT 2"));
    patch (jack ("LPGC OUT"), jack ("OUT 2"));
    expectEverythingAgrees();

    const auto out = socketOf (jack ("OSC5 OUT"));
    const auto in = socketOf (jack ("OUT 2"));
    struct Expected
    {
        const char* output;
        const char* input;
        float startY, endY;
    };
    // Each end is raised 3 pixels for every earlier cable drawn at the same jack, counted
    // separately for the two ends. LPGC OUT to OUT 2 is the first to leave its output, so it
    // starts at the socket, but the third to arrive at its input, so it ends 2 * 3 = 6 pixels up.
    const Expected expected[] = {
        { "OSC5 OUT", "OUT 2", out.y, in.y },
        { "OSC5 OUT", "LPGC IN", out.y - 3, socketOf (jack ("LPGC IN")).y },
        { "OSC5 SINE", "OUT 2", socketOf (jack ("OSC5 SINE")).y, in.y - 3 },
        { "LPGC OUT", "OUT 2", socketOf (jack ("LPGC OUT")).y, in.y - 6 },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE (juce::String (e.output) + " to " + e.input);
        const auto* visual = visualOf (cableBetween (jack (e.output), jack (e.input)));
        ASSERT_NE (visual, nullptr);
        EXPECT_FLOAT_EQ (visual->start.y, e.startY);
        EXPECT_FLOAT_EQ (visual->end.y, e.endY);
    }
    // Into the fourth output the bridge's default cables come first (once their panels draw them),
    // but the third cable leaving the oscillator is 6 pixels up whatever arrives there.
    EXPECT_FLOAT_EQ (visualOf (cableBetween (jack ("OSC5 OUT"), jack ("OUT 4")))->start.y, out.y - 6);

    // Removing an earlier cable at the output lets the later ones move down one place.
    processor->disconnectPort (jack ("LPGC IN").moduleIndex, jack ("LPGC IN").jackIndex, true);
    EXPECT_FLOAT_EQ (visualOf (cableBetween (jack ("OSC5 OUT"), jack ("OUT 4")))->start.y, out.y - 3);
    expectEverythingAgrees();
}

TEST_F (CableGestures, aCableKeepsItsColourWhateverElseIsPatchedRackedOrReloaded)
{
    openWithPatchBay();
    patch (jack ("OSC5 OUT"), jack ("OUT 2"));
    patch (jack ("PENC TICK"), jack ("LPGC CV"));
    patch (jack ("ENVC OUT"), jack ("OSC5 PITCH"));
    const Cable cablesDrawn[] = { cableBetween (jack ("OSC5 OUT"), jack ("OUT 2")),
                                  cableBetween (jack ("PENC TICK"), jack ("LPGC CV")),
                                  cableBetween (jack ("ENVC OUT"), jack ("OSC5 PITCH")) };

    // Which of the six colours each cable wears: fixed by its two modules and two ports alone.
    const auto colourSlotOf = [this] (const Cable& cable)
    {
        // -1 stands for a cable that is not drawn. A colour outside the theme's set gives the
        // number of colours, since find then returns the end, so neither can pass for a real slot.
        const auto* visual = visualOf (cable);
        if (visual == nullptr)
            return -1;
        const auto& colours = currentTheme.cableColours;
        return (int) (std::find (colours.begin(), colours.end(), juce::Colour (visual->colour)) - colours.begin());
    };
    std::vector<int> slots;
    for (const auto& cable : cablesDrawn)
        slots.push_back (colourSlotOf (cable));
    // The slots are pinned as numbers because a changed rule for choosing colours could stay
    // consistent through the whole test; comparing later slots with earlier ones would not notice
    // it.
    EXPECT_EQ (slots, (std::vector<int> { 1, 4, 2 }));

    const auto expectSameColours = [&] (const char* after)
    {
        for (size_t i = 0; i < slots.size(); ++i)
            EXPECT_EQ (colourSlotOf (cablesDrawn[i]), slots[i]) << after << ", cable " << i;
    };

    // Removing a cable earlier in the list moves the others up the list, not to other colours.
    processor->disconnectPort (indexOf ("midi"), 0, false);
    processor->disconnectPort (indexOf ("midi"), 1, false);
    expectSameColours ("removing earlier cables");

    processor->addCabinetModule ("osc6", -1);
    ASSERT_NE (panelOf ("osc6"), nullptr);
    expectSameColours ("racking another oscillator");

    // This changes the colours themselves, so what has to stay is the cable's place in the theme's
    // current set, not the colour found there. The way is put back to 0 before the reload below.
    setCableWay (3);
    editor->rebuildCableVisuals();
    expectSameColours ("changing the cable colours");
    setCableWay (0);

    // The same patch loaded into another processor and editor.
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    // The editor closes before its processor is replaced, and the strip goes after the editor that
    // lists its jacks. openWithPatchBay then builds a new strip and marks the state as opened,
    // which keeps the loaded patch from being replaced.
    close();
    patchBay.reset();
    processor = std::make_unique<VexlorProcessor>();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    openWithPatchBay();
    expectSameColours ("a reload");
    expectEverythingAgrees();
}

TEST_F (CableGestures, onlyCablesBetweenShownJacksAreDrawnAndTheyFollowTheirPanels)
{
    openWithPatchBay();
    patch (jack ("OSC5 OUT"), jack ("OUT 2"));
    patch (jack ("PITCH"), jack ("LPGC CV"));
    const auto intoBridge = cableBetween (jack ("OSC5 OUT"), jack ("OUT 2"));
    const auto fromTranslator = cableBetween (jack ("PITCH"), jack ("LPGC CV"));
    ASSERT_NE (visualOf (intoBridge), nullptr);

    // A hidden strip keeps its cables in the patch but draws none of them.
    patchBay->setVisible (false);
    // Hiding the strip directly does not reach the editor's cables, so they are rebuilt by hand.
    // The changes made through the processor further down need no such call.
    editor->rebuildCableVisuals();
    EXPECT_EQ (visualOf (intoBridge), nullptr);
    EXPECT_EQ (visualOf (fromTranslator), nullptr);
    EXPECT_EQ (cables().back(), fromTranslator);
    expectEverythingAgrees();
    patchBay->setVisible (true);
    editor->rebuildCableVisuals();
    EXPECT_NE (visualOf (intoBridge), nullptr);

    // Moving the bridge to an empty bay brings the cable's end along with its panel.
    auto* emptyBay = find<BlankPanel> ([] (auto& b) { return b.isVisible(); });
    ASSERT_NE (emptyBay, nullptr);
    const auto freePosition = emptyBay->getPosition();
    // Turns a panel position back into a bay number: rows of 444 from y 40, six bays to a row, 300
    // pixels each from the cabinet's left. With that left at 198, (1098, 484) gives 1 * 6 + 3 =
    // bay 9.
    const int freeBay = (freePosition.y - 40) / 444 * 6 + (freePosition.x - editor->cabinetLeft()) / 300;
    auto layout = processor->getCabinetLayout();
    const auto bridgeBay = std::find_if (layout.begin(), layout.end(), [] (auto& e) { return e.key == "out"; });
    ASSERT_NE (bridgeBay, layout.end());
    ASSERT_NE (bridgeBay->bay, freeBay);
    // Copied before the layout changes, because the visual it comes from may be replaced when the
    // cables are rebuilt.
    const auto oldEnd = visualOf (intoBridge)->end;
    bridgeBay->bay = freeBay;
    processor->setCabinetLayout (layout);
    EXPECT_EQ (panelOf ("out")->getPosition(), freePosition);
    ASSERT_NE (visualOf (intoBridge), nullptr);
    EXPECT_NE (visualOf (intoBridge)->end, oldEnd);
    EXPECT_EQ (visualOf (intoBridge)->end, socketOf (jack ("OUT 2")));
    expectEverythingAgrees();

    // Taking the translator out of the cabinet hides its panel and the cables at its jacks.
    processor->removeCabinetModule ("midi");
    EXPECT_FALSE (panelOf ("midi")->isVisible());
    EXPECT_EQ (visualOf (fromTranslator), nullptr);
    EXPECT_NE (visualOf (intoBridge), nullptr);
    expectEverythingAgrees();
}

TEST_F (CableGestures, aGateCableRemembersTheEdgeCountOfItsTelemetryWhenDrawn)
{
    openWithPatchBay();
    auto& telemetry = processor->getGraph().telemetry;
    // A different count in each slot shows which slot a visual has read: cable 12 must remember
    // 1012.
    for (int i = 0; i < CableTelemetry::slots; ++i)
        telemetry.edgeCount[(size_t) i] = 1000 + i;

    patch (jack ("PENC TICK"), jack ("ENVC TRIG"));
    patch (jack ("PULSE"), jack ("LPGC CV"));
    patch (jack ("PITCH"), jack ("OSC5 PITCH"));
    const auto tickToTrigger = cableBetween (jack ("PENC TICK"), jack ("ENVC TRIG"));
    const auto pulseToCv = cableBetween (jack ("PULSE"), jack ("LPGC CV"));
    const auto pitch = cableBetween (jack ("PITCH"), jack ("OSC5 PITCH"));
    EXPECT_EQ (visualOf (tickToTrigger)->lastPulseCount, 1000 + visualOf (tickToTrigger)->cableIndex);
    EXPECT_EQ (visualOf (pulseToCv)->lastPulseCount, 1000 + visualOf (pulseToCv)->cableIndex) << "a gate into a control input";
    // The slots were all given counts above zero, so 0 shows that a cable that is no gate does not
    // take one.
    EXPECT_EQ (visualOf (pitch)->lastPulseCount, 0) << "a control voltage";

    // Fill the list up to position 200 with cables between unracked modules, then patch a gate.
    for (int source = 1; (int) cables().size() < 200 && source < 24; ++source)
        for (int port = 3; port < 8; ++port)
            for (int osc = 10; osc <= 24 && (int) cables().size() < 200; ++osc)
                processor->connectCable ({ processor->moduleIndexForName ("sou" + juce::String::charToString ('A' + source)), port,
                                           processor->moduleIndexForName ("osc" + juce::String (osc)), port % 2 });
    // One pass of the outer loop offers 5 ports * 15 oscillators = 75 different cables, and the
    // innermost check stops the filling at 200. The next gate therefore gets index 200, beyond the
    // telemetry's slots, and has to be drawn without a count.
    ASSERT_EQ (cables().size(), 200u);
    patch (jack ("PENC TICK"), jack ("LPGC CV"));

    const auto* late = visualOf (cableBetween (jack ("PENC TICK"), jack ("LPGC CV")));
    ASSERT_NE (late, nullptr) << "drawn, though without telemetry";
    EXPECT_GE (late->cableIndex, CableTelemetry::slots);
    EXPECT_EQ (late->lastPulseCount, 0);
    EXPECT_EQ (visualOf (tickToTrigger)->lastPulseCount, 1000 + visualOf (tickToTrigger)->cableIndex);
    expectEverythingAgrees();
}

TEST_F (CableGestures, handDrawnCablesAreNoUndoStepsOfTheirOwnButRideWithTheNextSnapshot)
{
    openWithPatchBay();
    // Keeps the list in a variable because both iterators must come from the same snapshot; each
    // call to cables() returns a new one.
    const auto has = [this] (const Cable& cable)
    {
        const auto list = cables();
        return std::find (list.begin(), list.end(), cable) != list.end();
    };

    patch (jack ("OSC5 OUT"), jack ("OUT 2"));
    const auto first = cableBetween (jack ("OSC5 OUT"), jack ("OUT 2"));
    EXPECT_TRUE (processor->getUndoHistory().entries.empty());
    EXPECT_FALSE (processor->stepHistory (-1)) << "nothing to undo";
    EXPECT_TRUE (has (first));

    processor->performUndoable ([this] { processor->loadFactoryPatch (3); });
    EXPECT_FALSE (has (first)) << "the factory patch brings its own cables";
    // Taken after the factory load has made its entry, so the later comparison shows that neither
    // drawing nor removing a cable adds one.
    const auto historyLength = processor->getUndoHistory().entries.size();

    patch (jack ("PENC TICK"), jack ("ENVC TRIG"));
    rightClick (jack ("OUT 1"));
    const auto second = cableBetween (jack ("PENC TICK"), jack ("ENVC TRIG"));
    const auto afterHandWork = cables();
    EXPECT_EQ (processor->getUndoHistory().entries.size(), historyLength);

    // Undo goes back past the hand-drawn cable to the patch before the factory load, which holds
    // the first cable; redo brings the factory patch back with the hand work done on it.
    ASSERT_TRUE (processor->stepHistory (-1));
    EXPECT_TRUE (has (first));
    EXPECT_FALSE (has (second));
    expectEverythingAgrees();

    // The hand work was not recorded by itself, so for redo to bring it back, the step back has to
    // save the patch as it stands before leaving it.
    ASSERT_TRUE (processor->stepHistory (1));
    EXPECT_EQ (cables(), afterHandWork);
    expectEverythingAgrees();
}

TEST_F (CableGestures, theDefaultPatchAndAPatchWithFlowOnAreDrawnOverTheCabinet)
{
    openOnThePatch();
    pumpMessages (50);
    saveSnapshot (editor->getContent(), "cables-default-patch");
    expectEverythingAgrees();
    close();

    setTheme (1);
    openWithPatchBay();
    patch (jack ("OSC5 OUT"), jack ("OUT 2"));
    patch (jack ("OSC5 OUT"), jack ("LPGC IN"));
    patch (jack ("PENC TICK"), jack ("ENVC TRIG"));
    patch (jack ("PITCH"), jack ("LPGC CV"));

    // Signals as the poll would leave them: audio with its trace, a gate with pulses in flight.
    for (auto& visual : overlay().visuals)
    {
        // The trace is 64 points of a sine, 0.6 radians apart, or about six waves. The pulse at
        // 0.5 sits at the middle of the curve, which is where the pixels are sampled below.
        visual.level = 4.0f;
        visual.colourMix = 0.5f;
        for (int i = 0; i < 64; ++i)
            visual.scope[i] = 4.0f * std::sin ((float) i * 0.6f);
        if (visual.isGate)
            visual.pulses.addArray ({ 0.2f, 0.5f, 0.8f });
    }
    // Both pictures are taken of the same visuals and differ in this flag alone, so a pixel that
    // changes between them was changed by the drawing of signals.
    overlay().animateSignals = false;
    const auto still = content().createComponentSnapshot (content().getLocalBounds());
    overlay().animateSignals = true;
    const auto flowing = saveSnapshot (content(), "cables-with-flow");

    // Every cable carries something visible at its middle: a glow, a trace or a pulse.
    ASSERT_GE (overlay().visuals.size(), 4);
    for (const auto& visual : overlay().visuals)
    {
        const auto middle = overlay().makeCableCurve (visual.start, visual.end).pointAt (0.5f).toInt();
        EXPECT_GT (colourDistance (flowing.getPixelAt (middle.x, middle.y), still.getPixelAt (middle.x, middle.y)), 8)
            << "cable " << visual.cableIndex;
    }
}
