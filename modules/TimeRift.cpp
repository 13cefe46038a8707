#include "modules/TimeRift.h"

namespace vexlor
{
TimeRift::TimeRift (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addInput ("inA", audio);
    addInput ("inB", audio);
    addInput ("tcvA", controlVoltage);
    addInput ("tcvB", controlVoltage);
    addOutput ("outA", audio);
    addOutput ("outB", audio);

    timeA = parameter (state, ".timeA");
    timeB = parameter (state, ".timeB");
    feedback = parameter (state, ".fb");
    crossFeed = parameter (state, ".xfeed");
    damp = parameter (state, ".damp");
    modRate = parameter (state, ".modrate");
    modDepth = parameter (state, ".moddepth");
    mix = parameter (state, ".mix");
    sync = parameter (state, ".sync");
    divA = parameter (state, ".divA");
    divB = parameter (state, ".divB");
    tempo = parameter (state, ".tempo");
    pingPong = parameter (state, ".pingpong");
}

void TimeRift::process (int n)
{
    clearOutputs (n);
}
} // namespace vexlor
