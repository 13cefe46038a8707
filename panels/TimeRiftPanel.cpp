/*
 * Builds the delay's faceplate and decides which of its knobs can be seen. The knob table, the
 * visibility table and the knobs list share the order of the Knob enum, so one index serves them
 * all. Changes of the two switches lead to updateSyncVisibility(), which shows or hides knobs
 * without moving them. The editor's poll reaches the lamps through update().
 */
#include "panels/TimeRiftPanel.h"
#include "modules/TimeRift.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// The array size comes from the enum, so an extra row does not compile, but a missing one would
// leave an empty row at the end. Insert a row at the same position here, in knobShown and in the
// enum.
const KnobRow timeRiftKnobs[TimeRiftPanel::numKnobs] {
    { "TIME A", ".timeA", { 14, 58, 86, 96 } },
    { "TIME B", ".timeB", { 104, 58, 86, 96 } },
    { "FEEDBACK", ".fb", { 196, 52, 86, 90 } },
    { "X-FEED", ".xfeed", { 14, 214, 64, 84 } },
    { "DAMP", ".damp", { 82, 214, 64, 84 } },
    { "RATE", ".modrate", { 150, 214, 64, 84 } },
    { "DEPTH", ".moddepth", { 218, 214, 64, 84 } },
    { "MIX", ".mix", { 14, 332, 56, 78 } },
    { "DIV A", ".divA", { 14, 58, 86, 96 } },
    { "DIV B", ".divB", { 104, 58, 86, 96 } },
    { "TEMPO", ".tempo", { 200, 146, 78, 54 } },
};

// When each knob of the table shows.
enum class Shown { always, unsynced, synced, withoutPingPong };

// Read by index beside timeRiftKnobs: entries 0 and 1 are the free times, 3 is the cross-feed, and
// 8 to 10 are the divisions and the tempo.
const Shown knobShown[TimeRiftPanel::numKnobs] {
    Shown::unsynced, Shown::unsynced, Shown::always,  Shown::withoutPingPong, Shown::always, Shown::always,
    Shown::always,   Shown::always,   Shown::synced,  Shown::synced,          Shown::synced,
};

const JackRow timeRiftJacks[] {
    { "IN A", 0, 0, PortKind::audio, { 84, 330 } },
    { "IN B", 1, 0, PortKind::audio, { 122, 330 } },
    { "CV A", 2, 0, PortKind::controlVoltage, { 84, 378 } },
    { "CV B", 3, 0, PortKind::controlVoltage, { 122, 378 } },
    { "OUT A", 0, 1, PortKind::audio, { 206, 330 } },
    { "OUT B", 1, 1, PortKind::audio, { 244, 330 } },
};

const SwitchRow syncRow { "SYNC", ".sync", { 14, 160, 54, 20 } };
const SwitchRow pingPongRow { "PING-PONG", ".pingpong", { 72, 160, 78, 20 } };
const juce::Rectangle<int> lineLampBounds[] { { 167, 331, 22, 22 }, { 167, 377, 22, 22 } };

const SectionRow timeRiftSections[] {
    { { 8, 46, 284, 158 }, "DELAY" },
    { { 8, 204, 284, 110 }, "CHARACTER" },
    { { 8, 322, 284, 104 }, "SIGNAL" },
};

// Between the input jacks and the time-control jacks, clear of both.
const LegendRow timeRiftLegends[] { { "TIME CV", { 84, 370, 72, 8 }, 7.5f } };
} // namespace

TimeRiftPanel::TimeRiftPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("TIME RIFT", "DELAY", bay)
{
    addKnobs (knobs, state, entry.key, timeRiftKnobs);
    syncButton = makeSwitch (state, entry.key, syncRow);
    pingPongButton = makeSwitch (state, entry.key, pingPongRow);
    // Uses the id held by the button, so the button must be made first. The result may be null,
    // which updateSyncVisibility() allows for.
    syncParameter = state.getParameter (syncButton->paramId);
    showChildren (*this, knobs, syncButton, pingPongButton);

    // A button reports a change of its toggle state after its attachment has written the
    // parameter, and also when the attachment follows a change made elsewhere (a patch load, the
    // host, the undo history), so the knobs follow the parameters whoever sets them.
    syncButton->onStateChange = [this] { updateSyncVisibility(); };
    pingPongButton->onStateChange = [this] { updateSyncVisibility(); };
    // The callbacks report changes only, so the opening state is applied here. It follows
    // showChildren() so that this call has the last word on which knobs are visible.
    updateSyncVisibility();

    addJacks (jacks, host, moduleIndex, timeRiftJacks);
    showChildren (*this, jacks, lineLamps);
}

TimeRiftPanel::~TimeRiftPanel() = default;

void TimeRiftPanel::updateSyncVisibility()
{
    // getValue() is normalised to 0 to 1, so anything above 0.5 counts as on. A missing parameter
    // counts as unsynced, which leaves the free time knobs showing.
    const bool sync = syncParameter != nullptr && syncParameter->getValue() > 0.5f;
    const bool pingPong = pingPongButton->getToggleState();

    for (int i = 0; i < knobs.size(); ++i)
    {
        // With sync on and ping-pong off, TIME A and TIME B hide, while DIV A, DIV B, TEMPO and
        // X-FEED show. The list must not be longer than knobShown, which has eleven entries.
        switch (knobShown[i])
        {
            case Shown::always: break;
            case Shown::unsynced: knobs[i]->setVisible (! sync); break;
            case Shown::synced: knobs[i]->setVisible (sync); break;
            case Shown::withoutPingPong: knobs[i]->setVisible (! pingPong); break;
        }
    }
    repaint();
}

void TimeRiftPanel::resized()
{
    // Hidden knobs are placed too, so a later switch of sync needs no new layout.
    place (knobs, timeRiftKnobs);
    syncButton->setBounds (syncRow.bounds);
    pingPongButton->setBounds (pingPongRow.bounds);
    place (jacks, timeRiftJacks);
    place (lineLamps, lineLampBounds);
}

void TimeRiftPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, timeRiftSections);
    printLegends (g, timeRiftLegends);
}

void TimeRiftPanel::update (const TimeRift& module)
{
    // Line A's level drives the upper lamp and line B's the lower one, following lineLampBounds.
    for (size_t i = 0; i < lineLamps.size(); ++i)
        lineLamps[i].follow (module.delayLevels[i].load());
}
} // namespace vexlor
