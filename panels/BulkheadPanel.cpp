#include "panels/BulkheadPanel.h"
#include "modules/Bulkhead.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Bay b (from 0) sits one 96-pixel band below bay b - 1; the rows place bay 1's. The ids put the
// bay number between the instance key and the suffix.
constexpr int bandPitch = 96;

bool carriesAudio (int bay) { return bay >= 2; }

const ModeBoxRow typeRow { ".type", { "ATTEN", "SLEW", "AR", "VCA", "LFO" }, { 14, 56, 76, 20 } };
const KnobRow k1Row { "K1", ".k1", { 96, 50, 52, 76 } };
const KnobRow k2Row { "K2", ".k2", { 152, 50, 52, 76 } };

// Bay b's input and modulation input are inputs 2b and 2b + 1, its output is output b. The input
// and output carry the bay's signal (the kind here is bay 1's), the modulation input always a
// control voltage.
const JackRow inputRow { "IN", 0, 0, PortKind::controlVoltage, { 210, 50 } };
const JackRow modRow { "MOD", 1, 0, PortKind::controlVoltage, { 210, 92 } };
const JackRow outputRow { "OUT", 0, 1, PortKind::controlVoltage, { 248, 50 } };

const juce::Rectangle<int> firstBayLamp { 252, 98, 22, 22 };

JackRow inBay (JackRow row, int bay)
{
    if (carriesAudio (bay))
        row.kind = PortKind::audio;
    return row;
}
} // namespace

BulkheadPanel::BulkheadPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                              const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("UTILITY BAY", "FOUR SWAPPABLE BAYS", bay)
{
    showMakerBadge = false;

    for (size_t b = 0; b < numBays; ++b)
    {
        const int n = (int) b;
        const auto prefix = entry.key + juce::String (n + 1);
        typeBoxes[b] = makeModeBox (state, prefix, typeRow);
        k1Knobs[b] = makeKnob (state, prefix, k1Row);
        k2Knobs[b] = makeKnob (state, prefix, k2Row);
        inputJacks[b] = makeJack (host, moduleIndex, inBay (inputRow, n), 2 * n);
        modJacks[b] = makeJack (host, moduleIndex, modRow, 2 * n);
        outputJacks[b] = makeJack (host, moduleIndex, inBay (outputRow, n), n);

        showChildren (*this, typeBoxes[b], k1Knobs[b], k2Knobs[b], inputJacks[b], modJacks[b], outputJacks[b],
                      bayLamps[b]);
    }
}

BulkheadPanel::~BulkheadPanel() = default;

void BulkheadPanel::resized()
{
    placeInBands (typeBoxes, typeRow, bandPitch);
    placeInBands (k1Knobs, k1Row, bandPitch);
    placeInBands (k2Knobs, k2Row, bandPitch);
    placeInBands (inputJacks, inputRow, bandPitch);
    placeInBands (modJacks, modRow, bandPitch);
    placeInBands (outputJacks, outputRow, bandPitch);
    placeInBands (bayLamps, firstBayLamp, bandPitch);
}

void BulkheadPanel::paintContents (juce::Graphics& g)
{
    // Each box ends clear of the tab that captions the next one.
    for (int b = 0; b < numBays; ++b)
        drawSection (g, { 8, 46 + bandPitch * b, 284, 90 },
                     "BAY " + juce::String (b + 1) + (carriesAudio (b) ? "  AUDIO" : "  CV"));
}

void BulkheadPanel::update (const Bulkhead& module)
{
    for (size_t b = 0; b < numBays; ++b)
        bayLamps[b].follow (module.channelLevels[b].load());
}
} // namespace vexlor
