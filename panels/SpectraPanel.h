#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class Spectra;

// The faceplate of the sixteen-band filter bank (type code "spc"), two bays wide: a plain
// vertical slider per band with its lamp above and its centre frequency below, the response
// knobs, and the carrier, modulator and tilt inputs with the odd, even and all outputs.
class SpectraPanel : public PanelBase
{
public:
    SpectraPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                  const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~SpectraPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps and displays; called by the editor's poll.
    void update (const Spectra& module);

    // The text printed under a band: its centre frequency in Hz, or in kHz with one decimal.
    static juce::String bandLabel (float centreHz);

    static constexpr int numBands = 16;

    juce::OwnedArray<LabeledKnob> knobs; // Q, RESPONSE, TILT, LEVEL
    juce::OwnedArray<juce::Slider> bandSliders;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> bandAttachments;
    std::array<Led, numBands> bandLamps; // the module's bandLevels, lowest band first
    juce::OwnedArray<Jack> jacks;        // IN, MOD, TILT, then ODD, EVEN, ALL
};
} // namespace vexlor
