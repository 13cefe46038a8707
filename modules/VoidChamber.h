#pragma once

#include "engine/Module.h"
#include "modules/Dsp.h"

namespace vexlor
{
// Stereo reverb: pre-delay, four diffusers and an eight-line feedback delay network.
class VoidChamber : public Module
{
public:
    VoidChamber (juce::AudioProcessorValueTreeState& state, const juce::String& instanceName);

    void prepare (double newSampleRate, int maximumBlockSize) override;
    void process (int n) override;

    std::atomic<float> reverbLevel { 0.0f };

private:
    float reverbPeak = 0.0f; // of this host buffer's runs so far

    friend struct VoidChamberInspector; // tests look at the buffers

    // An all-pass section; its length is not a power of two, so its index wraps by compare.
    struct Diffuser
    {
        std::vector<float> buffer;
        int length = 1;
        int index = 0;
    };

    static constexpr int lineCount = 8;

public:
    static constexpr int chunkLength = 128; // samples the network runs stage by stage

private:

    // The lines' lengths in samples and their gains per pass, for one size and decay time.
    struct LineSettings
    {
        float size = -1.0f, decaySeconds = -1.0f;
        std::array<float, lineCount> delaySamples {}, gains {};
    };

    // What one block reads from the knobs.
    struct BlockSettings
    {
        float preDelay = 2.0f; // samples, limited
        float size = 1.0f;
        float dampCoefficient = 0.0f, diffusion = 0.0f, modAmount = 0.0f, wet = 0.0f, dry = 1.0f;
        double modStep = 0.0;
        std::array<float, lineCount> steadyDelay {}; // samples, limited; lines 1 and 4 without their swing
    };

    // The settings of one chunk sample by sample, while a knob moves.
    struct ChunkGlides
    {
        std::array<float, chunkLength> preDelay, size, damping, diffusion, modAmount, wet;
        std::array<float, lineCount> fromGains, toGains; // the gains glide across the chunk
    };

    // True when every buffer and filter holds +0, so silence in gives exactly silence out.
    bool isAtRest() const noexcept;
    void restFor (int n, double modStep) noexcept;
    void updateLineSettings (float size, float decaySeconds) noexcept;
    static std::array<float, lineCount> lineGains (float size, float decaySeconds) noexcept;
    int chunkFor (float longestPreDelay, float smallestSize, float widestMod) const noexcept;
    void glideChunk (ChunkGlides& g, const BlockSettings& b, int start, int length) noexcept;
    template <bool gliding>
    std::uint32_t processChunk (const BlockSettings& b, const ChunkGlides& g, int start, int length, float& peak) noexcept;

    dsp::DelayLine preDelay;
    std::array<dsp::DelayLine, lineCount> lines;
    std::array<Diffuser, 4> diffusers;
    std::array<float, lineCount> damped {}; // damping low-pass of each line
    double modPhase = 0.0;                  // cycles
    LineSettings lineSettings;

    // A size or pre-delay move bends the pitch of what the lines hold instead of jumping; the
    // other knobs glide as every knob applied to audio does.
    dsp::SmoothSettlingGlide sizeGlide, preDelayGlide; // size; pre-delay in samples, limited
    dsp::KnobGlide dampingGlide, diffusionGlide, modGlide, wetGlide, decayGlide;
    std::array<float, lineCount> glidingGains {}; // where the gains stand while size or decay glide

    // Consecutive samples for which every value written into a buffer was +0, counted in whole
    // blocks; once it reaches the longest buffer, every buffer holds +0 throughout.
    int quietSamples = 0;
    int longestBuffer = 0;

    std::atomic<float>* pre = nullptr;
    std::atomic<float>* size = nullptr;
    std::atomic<float>* decay = nullptr;
    std::atomic<float>* damp = nullptr;
    std::atomic<float>* diffusion = nullptr;
    std::atomic<float>* mod = nullptr;
    std::atomic<float>* mix = nullptr;
};
} // namespace vexlor
