#pragma once

#include "panels/Controls.h"
#include "panels/PanelBase.h"

namespace vexlor
{
class Bridge;

// The output bridge's faceplate: four audio inputs with level and pan, the master level and the
// left and right meters.
class BridgePanel : public PanelBase
{
public:
    BridgePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex);
    ~BridgePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const Bridge& module);

    static constexpr int numChannels = 4;

    std::array<std::unique_ptr<LabeledKnob>, numChannels> levelKnobs, panKnobs;
    std::array<std::unique_ptr<Jack>, numChannels> inputJacks;
    LabeledKnob masterKnob;
    Led meterLeft, meterRight; // the bridge's meterLeft and meterRight
};
} // namespace vexlor
