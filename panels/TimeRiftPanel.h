#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class TimeRift;

// The faceplate of the dual delay (type code "dly"). SYNC swaps the free delay times for tempo
// divisions and a tempo; PING-PONG hides the cross-feed, which ping-pong does not use.
class TimeRiftPanel : public PanelBase
{
public:
    TimeRiftPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                   const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~TimeRiftPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const TimeRift& module);

    // Shows the knobs that the sync and ping-pong settings use and hides the others. Runs on every
    // state change of either button, which includes every change of their parameters.
    void updateSyncVisibility();

    // The knobs in list order; the division pair takes the time pair's place.
    enum Knob { timeA, timeB, feedback, crossFeed, damp, rate, depth, mix, divA, divB, tempo, numKnobs };

    juce::OwnedArray<LabeledKnob> knobs;
    std::unique_ptr<SwitchButton> syncButton, pingPongButton;
    juce::OwnedArray<Jack> jacks;   // IN A, IN B, CV A, CV B, then OUT A, OUT B
    std::array<Led, 2> lineLamps;   // the module's delayLevels, line A first

private:
    juce::RangedAudioParameter* syncParameter = nullptr;
};
} // namespace vexlor
