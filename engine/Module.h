#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <vector>

namespace vexlor
{
// The signal kind of a port. A cable joins audio only to audio; control and gate ports connect to
// each other in either direction.
enum PortKind : int
{
    controlVoltage = 0,
    audio = 1,
    gate = 2, // gates, triggers and clocks: 0 or 10, high above 2.5
};

// One input or output of a module. Its position in the module's list is its port index, which
// cables, saved patches, templates and the editor's jacks refer to.
struct Port
{
    juce::String name;
    int kind = controlVoltage;
    std::vector<float> buffer; // one block of samples; empty until the module is prepared

    // A cable is plugged in; a module may skip work whose only result is a sample of an output
    // nobody hears. The graph keeps it with each cable list; a module outside a graph counts
    // every port as patched.
    bool patched = true;
};

// A named block processor with ordered input and output ports. The graph sums cables into the
// inputs and calls process once per block while the module is active.
class Module
{
public:
    explicit Module (juce::String instanceName);
    virtual ~Module() = default;

    // Stores the sample rate and gives every port a zeroed buffer of one block. Classes with
    // state of their own override it and call this first.
    virtual void prepare (double newSampleRate, int maximumBlockSize);

    // Writes the first n samples of every output. Audio thread, under the graph's spin lock.
    virtual void process (int n) = 0;

    const juce::String& getName() const noexcept { return name; }

    juce::String name;
    std::vector<Port> inputs;
    std::vector<Port> outputs;
    double sampleRate = 44100.0;

    // Where the coming run lies in its host buffer, which the graph may render in several runs;
    // the graph sets both before each run, and a module run on its own runs whole buffers. A
    // level a panel shows (a peak, a loudness) is gathered over every run of a buffer and stored
    // once, after its last run, so an event late in a buffer does not leave the meter a few samples.
    bool runStartsBuffer = true;
    bool runEndsBuffer = true;

protected:
    void addInput (const juce::String& portName, PortKind kind);
    void addOutput (const juce::String& portName, PortKind kind);

    // The live value of this instance's parameter name + suffix, in the parameter's own units.
    std::atomic<float>* parameter (juce::AudioProcessorValueTreeState& state, const juce::String& suffix) const;

    // n limited to the length of a buffer the block writes, so an unprepared module writes nothing.
    static int clipToBuffer (int n, const std::vector<float>& buffer) noexcept
    {
        return juce::jlimit (0, (int) buffer.size(), n);
    }

    // Zeroes the first n samples of every output a cable reads.
    void clearOutputs (int n) noexcept;

    // True when the first n samples of the input are all +0 (a -0 counts as sound).
    bool isSilentInput (int port, int n) const noexcept;

    // Shows a level measured as a peak: `gathered` keeps the largest run peak of the host buffer
    // so far, and the meter takes shown (gathered) once the buffer's last run is measured.
    template <typename Shown>
    void showPeak (std::atomic<float>& meter, float& gathered, float runPeak, Shown&& shown) const noexcept
    {
        gathered = runStartsBuffer ? runPeak : juce::jmax (gathered, runPeak);
        if (runEndsBuffer)
            meter.store (shown (gathered), std::memory_order_relaxed);
    }

    float* outputData (int port) noexcept { return outputs[(size_t) port].buffer.data(); }
    const float* inputData (int port) const noexcept { return inputs[(size_t) port].buffer.data(); }
};

// The live value of the parameter with this full id, in the parameter's own units. Every id a
// module asks for is in the catalogue; a miss is a programming error that reads a steady zero.
std::atomic<float>* parameterById (juce::AudioProcessorValueTreeState& state, const juce::String& id);

// Reads a parameter's value once for a block.
inline float valueOf (const std::atomic<float>* p) noexcept { return p->load (std::memory_order_relaxed); }
} // namespace vexlor
