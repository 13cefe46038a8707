/*
 * Feeds known signals into a six-channel mixer and checks its outputs and meters against gains
 * worked out from the level, preamp, pan and master settings. The fixture joins a parameter host
 * to one prepared mixer; a test sets parameters, fills input buffers, calls process and then reads
 * the output buffers or the atomic meters. Parameters, input buffers and the envelope's state
 * carry over from one block to the next within a test, so the order of these steps matters. Later
 * tests cover block lengths, hostile input and exact agreement between two mixers.
 */
#include "modules/Conflux.h"
#include "support/ModuleFixture.h"
#include "support/Signals.h"
#include <bit>
#include <cmath>
#include <limits>

using namespace vexlor;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// Pan runs from -1 to 1 and becomes the angle (pan + 1) x quarterPi, from 0 to a quarter turn. The
// left gain is its cosine and the right gain its sine, so the centre gives both sides about 0.707.
constexpr float quarterPi = 0.78539816f;

// Inputs and outputs are numbered separately, which is why in1 and outL are both 0. Channel n
// reads input in1 + n - 1, so the six channels fill 0 to 5 and the pan inputs follow.
enum { in1 = 0, panCv1 = 6, panCv2 = 7, outL = 0, outR = 1, envOut = 2 };

struct ConfluxFixture : ::testing::Test
{
    // Must stay declared before the mixer, whose constructor takes host.state: members are built
    // in this order and destroyed in reverse.
    test::ParameterHost host;
    Conflux mixer { host.state, "mixA" };

    void SetUp() override { mixer.prepare (sampleRate, blockSize); }

    // A channel's suffix starts with its number ("1.level" becomes "mixA1.level"), a suffix for
    // the whole mixer with a dot (".gain" becomes "mixA.gain").
    void set (const juce::String& suffix, float value) { host.set ("mixA" + suffix, value); }

    void silenceInputs() { test::fillInputs (mixer, 0.0f); }

    // Runs blocks with a constant on one input and every other input silent.
    void runWith (int port, float value, int blocks = 1)
    {
        silenceInputs();
        test::fillInput (mixer, port, value);
        for (int b = 0; b < blocks; ++b)
            mixer.process (blockSize);
    }

    // Valid after a full block; after a shorter one this sample is left from an earlier block, so
    // tests that process fewer samples index the buffer themselves.
    float last (int port) const { return mixer.outputs[(size_t) port].buffer[blockSize - 1]; }
};

// With the default levels (6) and master (7), a unit signal reaches the output at 0.6 x 0.7 before
// the pan law.
constexpr float defaultThroughput = 0.6f * 0.7f;
} // namespace

TEST_F (ConfluxFixture, channelOneAtPreampGainZeroIsAsLoudAsChannelTwoAtTheSameLevel)
{
    for (float channelLevel : { 0.0f, 3.0f, 6.0f, 10.0f })
    {
        SCOPED_TRACE (channelLevel);
        set ("1.level", channelLevel);
        set ("2.level", channelLevel);

        runWith (in1, 1.0f);
        // Copied now because the next run overwrites the same output buffers.
        const float first[] = { last (outL), last (outR) };
        runWith (in1 + 1, 1.0f);

        EXPECT_FLOAT_EQ (first[0], last (outL));
        EXPECT_FLOAT_EQ (first[1], last (outR));
        EXPECT_NEAR (last (outL), channelLevel * 0.1f * 0.7f * std::cos (quarterPi), 1.0e-6f);
    }
}

TEST_F (ConfluxFixture, thePreampGainMultipliesChannelOneAloneByNineTenthsOfTheGainPlusOne)
{
    const float unity = defaultThroughput * std::cos (quarterPi);

    for (float preampGain : { 0.0f, 1.0f, 4.5f, 10.0f })
    {
        SCOPED_TRACE (preampGain);
        set (".gain", preampGain);

        runWith (in1, 1.0f);
        // A gain of 4.5 multiplies by 0.9 x 4.5 + 1 = 5.05, taking about 0.297 to 1.5; a gain of
        // 10 multiplies by exactly ten.
        EXPECT_NEAR (last (outL), unity * (0.9f * preampGain + 1.0f), 1.0e-5f);

        for (int channel = 2; channel <= 6; ++channel)
        {
            runWith (in1 + channel - 1, 1.0f);
            EXPECT_NEAR (last (outL), unity, 1.0e-6f) << "channel " << channel;
        }
    }
}

TEST_F (ConfluxFixture, thePanKnobSharesEveryChannelByTheConstantPowerLaw)
{
    for (int channel = 1; channel <= 6; ++channel)
    {
        for (float panValue : { -1.0f, -0.5f, 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String (channel) + " at " + juce::String (panValue));
            set (juce::String (channel) + ".pan", panValue);
            runWith (in1 + channel - 1, 1.0f);

            const float theta = (panValue + 1.0f) * quarterPi;
            EXPECT_NEAR (last (outL), defaultThroughput * std::cos (theta), 1.0e-6f);
            EXPECT_NEAR (last (outR), defaultThroughput * std::sin (theta), 1.0e-6f);
            // At -1 the angle is exactly 0 and so is its sine, which allows an exact check. At the
            // other end the angle is a rounded quarter turn whose cosine is merely close to 0, so
            // the tolerance above has to do.
            if (panValue == -1.0f)
            {
                EXPECT_EQ (last (outR), 0.0f) << "the lowest pan is wholly left";
            }
        }
        set (juce::String (channel) + ".pan", 0.0f);
    }
}

TEST_F (ConfluxFixture, aPanControlInputAddsAFifthOfItsVoltageToTheKnobWithinTheEnds)
{
    struct Case { int channel; float knob, cv, expectedPan; };
    // The expected pan is knob + cv / 5, clamped to -1 and 1: 0.3 with 10 V gives 2.3 and ends at
    // 1, 0.8 with -10 V gives -1.2 and ends at -1, and 0 with 2.5 V gives 0.5.
    const Case cases[] = {
        { 1, -1.0f, 10.0f, 1.0f }, { 1, 0.0f, 10.0f, 1.0f }, { 1, 1.0f, 10.0f, 1.0f },
        { 2, -1.0f, 10.0f, 1.0f }, { 2, 0.3f, 10.0f, 1.0f },
        { 1, 0.0f, 2.5f, 0.5f }, { 2, 0.0f, -2.5f, -0.5f }, { 1, 0.8f, -10.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channel) + " knob " + juce::String (c.knob) + " cv " + juce::String (c.cv));
        set (juce::String (c.channel) + ".pan", c.knob);
        silenceInputs();
        test::fillInput (mixer, in1 + c.channel - 1, 1.0f);
        test::fillInput (mixer, c.channel == 1 ? panCv1 : panCv2, c.cv);
        mixer.process (blockSize);

        const float theta = (c.expectedPan + 1.0f) * quarterPi;
        EXPECT_NEAR (last (outL), defaultThroughput * std::cos (theta), 1.0e-6f);
        EXPECT_NEAR (last (outR), defaultThroughput * std::sin (theta), 1.0e-6f);
    }
}

TEST_F (ConfluxFixture, eachPanControlInputSteersOnlyItsOwnChannel)
{
    for (int channel = 1; channel <= 6; ++channel)
    {
        SCOPED_TRACE (channel);
        silenceInputs();
        test::fillInput (mixer, in1 + channel - 1, 1.0f);
        // A pan input that belongs to another channel carries 10 V, enough to push a centred pan
        // hard right. Equal sides therefore prove that none of it leaked in; channels 3 to 6 face
        // both inputs at 10 V.
        test::fillInput (mixer, panCv1, channel == 1 ? 0.0f : 10.0f);
        test::fillInput (mixer, panCv2, channel == 2 ? 0.0f : 10.0f);
        mixer.process (blockSize);

        EXPECT_NEAR (last (outL), last (outR), 1.0e-6f);
    }
}

TEST_F (ConfluxFixture, theEnvelopeFollowsTheMeanMagnitudeOfBothSidesOverTwentyMilliseconds)
{
    // Channel 1 wholly left at unity throughput: outL = 1, outR = 0, so the follower heads for 0.5
    // and the envelope output for 1.
    set ("1.level", 10.0f);
    set ("1.pan", -1.0f);
    set (".master", 10.0f);

    // Three blocks of 256 make 768 samples, and the short block below brings the total to 960.
    runWith (in1, 1.0f, 3);
    mixer.process (192); // 960 samples: one time constant at 48 kHz

    // Sample 191 is the last one the short block wrote. After one time constant an exponential
    // approach to 1 has covered 1 - 1/e, about 0.632.
    EXPECT_NEAR (mixer.outputs[envOut].buffer[191], 1.0f - std::exp (-1.0f), 2.0e-3f);
}

TEST_F (ConfluxFixture, theEnvelopeOutputStaysWithinZeroToTenHoweverLoudTheMix)
{
    for (int channel = 1; channel <= 6; ++channel)
        set (juce::String (channel) + ".level", 10.0f);
    set (".gain", 10.0f);
    set (".master", 10.0f);

    float highest = 0.0f;
    for (int block = 0; block < 100; ++block)
    {
        // The sign flips every sample, so the signal averages to zero and a follower that did not
        // take magnitudes would barely move.
        for (int port = 0; port < 6; ++port)
            for (int i = 0; i < blockSize; ++i)
                mixer.inputs[(size_t) port].buffer[(size_t) i] = (i % 2 == 0 ? 400.0f : -400.0f);
        mixer.process (blockSize);

        for (float e : mixer.outputs[envOut].buffer)
        {
            ASSERT_GE (e, 0.0f);
            ASSERT_LE (e, 10.0f);
            highest = std::max (highest, e);
        }
    }
    // Reaching exactly 10 shows that the mix really drove the output into its upper limit, so the
    // range checks above were put to the test.
    EXPECT_EQ (highest, 10.0f);

    // Silence lets it fall back without ever dipping below 0.
    silenceInputs();
    // 400 blocks are 102400 samples, over a hundred time constants, so what remains should be far
    // below the limit checked at the end.
    for (int block = 0; block < 400; ++block)
    {
        mixer.process (blockSize);
        for (float e : mixer.outputs[envOut].buffer)
            ASSERT_GE (e, 0.0f);
    }
    EXPECT_LT (last (envOut), 1.0e-3f);
}

TEST_F (ConfluxFixture, theMetersShowTheBlocksPeaksScaledByPointTwoTwo)
{
    set ("1.level", 10.0f);
    set ("1.pan", -1.0f);
    set ("2.level", 5.0f);
    set ("2.pan", -1.0f);
    set ("3.level", 10.0f);
    set ("3.pan", -1.0f);
    set (".master", 5.0f);

    silenceInputs();
    test::fillInput (mixer, in1, 2.0f);
    test::fillInput (mixer, in1 + 1, -1.0f);
    mixer.inputs[2].buffer[17] = 6.0f; // one loud sample pins channel 3's meter at its top
    mixer.process (blockSize);

    // Channel meters take the peak magnitude after the level but before the master: 2 x 1.0 x 0.22
    // = 0.44 and |-1| x 0.5 x 0.22 = 0.11, although the master stands at half. Channel 3 would
    // reach 6 x 0.22 = 1.32 and is held at 1.
    EXPECT_NEAR (mixer.channelLevels[0].load(), 0.44f, 1.0e-6f);
    EXPECT_NEAR (mixer.channelLevels[1].load(), 0.11f, 1.0e-6f);
    EXPECT_EQ (mixer.channelLevels[2].load(), 1.0f);
    EXPECT_EQ (mixer.channelLevels[3].load(), 0.0f);
    // The output meter follows the signed sum, so channel 2 subtracts: at sample 17 it is (2 - 0.5
    // + 6) x 0.5 = 3.75, shown as 0.825.
    EXPECT_NEAR (mixer.outLevels[0].load(), 0.22f * (2.0f - 0.5f + 6.0f) * 0.5f, 1.0e-5f);
    EXPECT_EQ (mixer.outLevels[1].load(), 0.0f);
}

TEST_F (ConfluxFixture, aBlockWritesOnlyTheSamplesAskedForAndNeverPastItsBuffers)
{
    runWith (in1, 1.0f);
    for (auto& port : mixer.outputs)
        std::fill (port.buffer.begin(), port.buffer.end(), 123.0f);

    mixer.process (100);
    // The marker value 123 tells a written sample from an untouched one: index 99 is the last of
    // the hundred, index 100 must keep the marker.
    for (int port = 0; port < 3; ++port)
    {
        EXPECT_NE (mixer.outputs[(size_t) port].buffer[99], 123.0f) << port;
        EXPECT_EQ (mixer.outputs[(size_t) port].buffer[100], 123.0f) << port;
    }

    // Asks for a hundred times more samples than the buffers hold, so the count has to be cut to
    // their size.
    mixer.process (100 * blockSize);
    EXPECT_TRUE (test::allFinite (mixer.outputs[outL].buffer, blockSize));

    // A shorter buffer anywhere limits the whole block.
    mixer.outputs[outR].buffer.assign (64, 0.0f);
    std::fill (mixer.outputs[outL].buffer.begin(), mixer.outputs[outL].buffer.end(), 123.0f);
    mixer.process (blockSize);
    EXPECT_NE (mixer.outputs[outL].buffer[63], 123.0f);
    EXPECT_EQ (mixer.outputs[outL].buffer[64], 123.0f);

    // Without prepare the buffers are empty, and process has to return without touching a sample.
    Conflux unprepared { host.state, "mixB" };
    unprepared.process (blockSize);
    EXPECT_TRUE (unprepared.outputs[outL].buffer.empty());
}

TEST_F (ConfluxFixture, hostileInputsLeaveTheOutputsFiniteAndTheMixerRecovers)
{
    for (int channel = 1; channel <= 6; ++channel)
        set (juce::String (channel) + ".level", 10.0f);
    set (".gain", 10.0f);
    set (".master", 10.0f);

    const auto& hostile = test::hostileValues;

    // The mixer is not prepared again between values, so damage one of them does to its state
    // would show up under the next.
    for (float value : hostile)
    {
        SCOPED_TRACE (value);
        test::fillInputs (mixer, value);

        for (int block = 0; block < 50; ++block)
        {
            mixer.process (blockSize);
            for (int port = 0; port < 3; ++port)
                ASSERT_TRUE (test::allFinite (mixer.outputs[(size_t) port].buffer, blockSize)) << port;
            // Written as one condition that NaN fails as well, since comparisons with NaN are
            // false.
            for (float e : mixer.outputs[envOut].buffer)
                ASSERT_TRUE (e >= 0.0f && e <= 10.0f);
            for (const auto& meter : mixer.channelLevels)
                ASSERT_TRUE (meter.load() >= 0.0f && meter.load() <= 1.0f);
            for (const auto& meter : mixer.outLevels)
                ASSERT_TRUE (meter.load() >= 0.0f && meter.load() <= 1.0f);
        }
    }

    runWith (in1, 0.0f, 300);
    EXPECT_EQ (last (outL), 0.0f);
    EXPECT_LT (last (envOut), 1.0e-3f);

    Conflux fresh { host.state, "mixA" };
    fresh.prepare (sampleRate, blockSize);
    test::fillInput (fresh, in1 + 3, 0.25f);
    fresh.process (blockSize);
    runWith (in1 + 3, 0.25f);

    // The audio must match exactly, so nothing of the hostile input may linger in it. The envelope
    // gets a tolerance because its decaying remainder need not be exactly zero.
    for (int i = 0; i < blockSize; ++i)
    {
        ASSERT_EQ (mixer.outputs[outL].buffer[(size_t) i], fresh.outputs[outL].buffer[(size_t) i]);
        ASSERT_EQ (mixer.outputs[outR].buffer[(size_t) i], fresh.outputs[outR].buffer[(size_t) i]);
        ASSERT_NEAR (mixer.outputs[envOut].buffer[(size_t) i], fresh.outputs[envOut].buffer[(size_t) i], 1.0e-3f);
    }
}

TEST_F (ConfluxFixture, aSilentChannelAddsExactlyNothingWhateverItsPan)
{
    // +0 at a channel's input takes the quick path and -0 the full one: both mixers must agree bit
    // for bit, outputs and meters, with the pans hard to either side and moved by their inputs.
    Conflux twin { host.state, "mixA" };
    twin.prepare (sampleRate, blockSize);
    set ("1.pan", 1.0f);
    set ("3.pan", -1.0f);
    set ("4.pan", 1.0f);

    // Compares bit patterns because == treats +0 and -0 as equal and would hide a difference in
    // sign.
    const auto bits = [] (float v) { return std::bit_cast<std::uint32_t> (v); };
    for (int b = 0; b < 10; ++b)
    {
        for (auto* m : { &mixer, &twin })
        {
            test::fillInputs (*m, m == &mixer ? 0.0f : -0.0f);
            for (int i = 0; i < blockSize; ++i)
            {
                m->inputs[in1 + 4].buffer[(size_t) i] = std::sin ((float) (b * blockSize + i) * 0.02f);
                // A ramp from -5 V to 4.8 V every 50 samples, which sweeps channel 1's pan between
                // the centre and hard right while the channel itself is silent.
                m->inputs[panCv1].buffer[(size_t) i] = (float) (i % 50) * 0.2f - 5.0f;
            }
            m->process (blockSize);
        }

        for (size_t port = 0; port < mixer.outputs.size(); ++port)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (bits (mixer.outputs[port].buffer[(size_t) i]), bits (twin.outputs[port].buffer[(size_t) i])) << port << ", " << i;
        for (size_t c = 0; c < mixer.channelLevels.size(); ++c)
            EXPECT_EQ (bits (mixer.channelLevels[c].load()), bits (twin.channelLevels[c].load())) << c;
        EXPECT_EQ (bits (mixer.outLevels[0].load()), bits (twin.outLevels[0].load()));
    }
}
