#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class ThrusterArray;

// The faceplate of the four-channel envelope (type code "env"): per channel attack, decay and mode,
// a PULSE button that gates the envelope by hand, the trigger input, the output and a lamp.
class ThrusterArrayPanel : public PanelBase
{
public:
    ThrusterArrayPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                        const VexlorEditor::ModuleEntry& entry, ThrusterArray* module, const juce::String& bayLabel);
    ~ThrusterArrayPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const ThrusterArray& module);

    static constexpr int numChannels = 4;

    std::array<std::unique_ptr<LabeledKnob>, numChannels> attackKnobs, decayKnobs;
    std::array<std::unique_ptr<ModeBox>, numChannels> modeBoxes;
    std::array<std::unique_ptr<HoldButton>, numChannels> pulseButtons;
    std::array<std::unique_ptr<Jack>, numChannels> trigJacks, outJacks;
    std::array<Led, numChannels> channelLamps; // the module's envLamps
};

// The four channel boxes "CH 1" to "CH 4", 96 pixels apart, that the envelope and the gate
// panels print.
void drawChannelSections (juce::Graphics& g);
} // namespace vexlor
