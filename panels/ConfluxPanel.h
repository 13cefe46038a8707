#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Conflux;

// The six-channel mixer's faceplate: level, pan, input and lamp for each channel, the preamp on
// channel 1, the two pan control inputs, the master level and the stereo and envelope outputs.
class ConfluxPanel : public PanelBase
{
public:
    ConfluxPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~ConfluxPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const Conflux& module);

    static constexpr int numChannels = 6;

    std::unique_ptr<LabeledKnob> preampKnob, masterKnob;
    std::array<std::unique_ptr<LabeledKnob>, numChannels> levelKnobs, panKnobs;
    std::array<std::unique_ptr<Jack>, numChannels> inputJacks;
    std::array<Led, numChannels> channelLamps; // the mixer's channelLevels
    juce::OwnedArray<Jack> otherJacks;         // PAN 1, PAN 2, L, R, ENV
    Led outputLampLeft, outputLampRight;       // the mixer's outLevels
};
} // namespace vexlor
