#include "modules/VectorField.h"

namespace vexlor
{
VectorField::VectorField (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    for (int c = 1; c <= 4; ++c)
        addInput ("in" + juce::String (c), audio);
    for (int c = 1; c <= 4; ++c)
        addInput ("xcv" + juce::String (c), controlVoltage);
    for (int c = 1; c <= 4; ++c)
        addInput ("ycv" + juce::String (c), controlVoltage);
    addOutput ("frontL", audio);
    addOutput ("frontR", audio);
    addOutput ("rearL", audio);
    addOutput ("rearR", audio);

    for (size_t c = 0; c < level.size(); ++c)
        level[c] = parameter (state, juce::String ((int) c + 1) + ".level");
    for (size_t c = 0; c < angle.size(); ++c)
        angle[c] = parameter (state, juce::String ((int) c + 1) + ".angle");
    for (size_t c = 0; c < radius.size(); ++c)
        radius[c] = parameter (state, juce::String ((int) c + 1) + ".radius");
    for (size_t c = 0; c < rate.size(); ++c)
        rate[c] = parameter (state, juce::String ((int) c + 1) + ".rate");
    for (size_t c = 0; c < reverse.size(); ++c)
        reverse[c] = parameter (state, juce::String ((int) c + 1) + ".dir");
}

void VectorField::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
