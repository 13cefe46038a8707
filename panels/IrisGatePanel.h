#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class IrisGate;

// The faceplate of the four-channel low-pass gate (type code "lpg"): per channel the level and
// mode, the audio input, the control input, the output and a lamp.
class IrisGatePanel : public PanelBase
{
public:
    IrisGatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~IrisGatePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const IrisGate& module);

    static constexpr int numChannels = 4;

    std::array<std::unique_ptr<LabeledKnob>, numChannels> levelKnobs;
    std::array<std::unique_ptr<ModeBox>, numChannels> modeBoxes;
    std::array<std::unique_ptr<Jack>, numChannels> inJacks, cvJacks, outJacks;
    std::array<Led, numChannels> channelLamps; // the module's gateLevels
};
} // namespace vexlor
