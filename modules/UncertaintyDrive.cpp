#include "modules/UncertaintyDrive.h"

namespace vexlor
{
UncertaintyDrive::UncertaintyDrive (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("rateCv1", controlVoltage);
    addInput ("rateCv2", controlVoltage);
    addInput ("qrvPulse", gate);
    addInput ("srvPulse1", gate);
    addInput ("srvPulse2", gate);
    addOutput ("white", audio);
    addOutput ("pink", audio);
    addOutput ("red", audio);
    addOutput ("fluct1", controlVoltage);
    addOutput ("fluct2", controlVoltage);
    addOutput ("qrv", controlVoltage);
    addOutput ("srv1", controlVoltage);
    addOutput ("srv2", controlVoltage);

    rate1 = parameter (state, ".rate1");
    rate2 = parameter (state, ".rate2");
    bits = parameter (state, ".n");
    skew = parameter (state, ".skew");
}

void UncertaintyDrive::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
