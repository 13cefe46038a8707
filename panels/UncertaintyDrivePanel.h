#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class UncertaintyDrive;

// The noise and random-voltage source's faceplate: the three noise outputs, the two smooth random
// voltages with their rates, rate inputs and lamps, the stepped random voltage with its number of
// states, and the two held random voltages with their skew.
class UncertaintyDrivePanel : public PanelBase
{
public:
    UncertaintyDrivePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                           const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~UncertaintyDrivePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const UncertaintyDrive& module);

    // Makes a jack of this module, appends it to the list and shows it at once.
    void addJack (int jackIndex, int isOutput, int signalKind, const juce::String& caption);

    juce::OwnedArray<LabeledKnob> knobs; // RATE 1, RATE 2, N, SKEW
    Led smoothLamp1, smoothLamp2;        // the module's fluctLamps
    juce::OwnedArray<Jack> jacks;        // section by section, inputs and outputs interleaved

private:
    CableHost* const host;
    const int moduleIndex;
};
} // namespace vexlor
