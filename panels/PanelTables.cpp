/*
 * Builds one control from one table row and hands its ownership to the caller; the row's position
 * is not applied here but later, by place or placeInBands.
 */
#include "panels/PanelTables.h"

namespace vexlor
{
std::unique_ptr<LabeledKnob> makeKnob (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                       const KnobRow& row)
{
    // Nothing is put between the parts, so the suffix brings its own dot: prefix key2 and suffix
    // .freq give key2.freq.
    return std::make_unique<LabeledKnob> (state, prefix + row.suffix, row.caption, row.capRole);
}

std::unique_ptr<ModeBox> makeModeBox (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                      const ModeBoxRow& row)
{
    return std::make_unique<ModeBox> (state, prefix + row.suffix, row.items);
}

std::unique_ptr<SwitchButton> makeSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                          const SwitchRow& row)
{
    return std::make_unique<SwitchButton> (state, prefix + row.suffix, row.text);
}

std::unique_ptr<Jack> makeJack (CableHost* host, int moduleIndex, const JackRow& row, int portOffset)
{
    // With offset 2, Prism's CV row (port 3) becomes input 5 and its OUT row (port 0) output 2.
    return std::make_unique<Jack> (host, moduleIndex, row.port + portOffset, row.isOutput, row.kind, row.caption);
}
} // namespace vexlor
