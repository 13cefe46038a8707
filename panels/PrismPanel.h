#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Prism;

// The faceplate of the three-channel morphing filter (type code "flt"): per channel a band of
// frequency, Q, level and morph knobs, the channel's audio input, cutoff control and output, and
// a lamp showing the output's level.
class PrismPanel : public PanelBase
{
public:
    PrismPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~PrismPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Prism& module);

    static constexpr int numChannels = 3;

    struct Channel
    {
        juce::OwnedArray<LabeledKnob> knobs; // FREQ, Q, LEVEL, MORPH
        juce::OwnedArray<Jack> jacks;        // IN, CV, OUT
        Led lamp;                            // the channel's entry of the module's channelLevels
    };

    std::array<Channel, numChannels> channels;
};
} // namespace vexlor
