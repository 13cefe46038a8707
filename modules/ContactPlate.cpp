#include "modules/ContactPlate.h"
#include "modules/Dsp.h"

namespace vexlor
{
ContactPlate::ContactPlate (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName)
    : Module (instanceName)
{
    addOutput ("pitch", controlVoltage);
    addOutput ("pulse", gate);
    addOutput ("press", controlVoltage);

    transpose = parameter (state, ".transpose");
    glide = parameter (state, ".glide");
}

void ContactPlate::prepare (double newSampleRate, int maximumBlockSize)
{
    Module::prepare (newSampleRate, maximumBlockSize);
    glidedPitch = 0.0;
    smoothedPressure = 0.0f;
    pulseGate = {};
}

void ContactPlate::process (int n)
{
    const bool touched = touchGate.load();
    const bool retriggered = touchRetrigger.exchange (false);

    // Key 0 is middle C; a semitone is 0.1 V.
    const double target = ((double) touchKey.load() + valueOf (transpose)) * 0.1;
    const float glideSeconds = valueOf (glide);
    const double glideCoefficient = glideSeconds >= 0.001f ? (double) dsp::onePoleCoefficient (sampleRate, glideSeconds * 0.25) : 1.0;
    // Pressure is 0 to 1 as the panel writes it; anything else is held to that range.
    const float pressureTarget = juce::jlimit (0.0f, 1.0f, dsp::finiteOr (touchPressure.load())) * 10.0f;
    gateLamp.store (touched ? 1.0f : 0.0f);

    for (auto& port : outputs)
        n = clipToBuffer (n, port.buffer);
    if (n <= 0)
        return;

    float* pitch = outputData (pitchOut);
    float* pulse = outputData (pulseOut);
    float* press = outputData (pressOut);

    // Both glides settle on a held key and pressure, after which a block is a plain fill.
    dsp::runUntilSettled (glidedPitch, n, [&] (double g) { return g + (target - g) * glideCoefficient; },
                          [pitch] (int i, double g) { pitch[i] = (float) g; });
    dsp::runUntilSettled (smoothedPressure, n, [&] (float p) { return p + (pressureTarget - p) * 0.002f; },
                          [press] (int i, float p) { press[i] = p; });

    // A new touch drops a held gate for a moment so the envelope it drives sees an edge; a touch
    // that began and ended between two blocks still gives a pulse, after the same gap.
    if (retriggered)
        pulseGate.retrigger (touched, (int) outputs[pulseOut].buffer.size(), true);
    pulseGate.write (pulse, n, touched);

    glidedPitch = std::isfinite (glidedPitch) ? glidedPitch : 0.0;
    smoothedPressure = dsp::finiteOr (smoothedPressure);
}
} // namespace vexlor
