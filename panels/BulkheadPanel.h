#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Bulkhead;

// The four-bay utility's faceplate: for each bay its kind of utility, two knobs, an input, a
// modulation input, an output and a lamp. Bays 1 and 2 carry control voltages, bays 3 and 4 audio.
class BulkheadPanel : public PanelBase
{
public:
    BulkheadPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~BulkheadPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const Bulkhead& module);

    static constexpr int numBays = 4;

    std::array<std::unique_ptr<ModeBox>, numBays> typeBoxes;
    std::array<std::unique_ptr<LabeledKnob>, numBays> k1Knobs, k2Knobs;
    std::array<std::unique_ptr<Jack>, numBays> inputJacks, modJacks, outputJacks;
    std::array<Led, numBays> bayLamps; // the utility's channelLevels
};
} // namespace vexlor
