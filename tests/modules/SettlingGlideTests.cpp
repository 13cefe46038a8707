#include "support/ModuleFixture.h"
#include "support/ModuleInspectors.h"
#include <bit>

// The settings that move a read position (the reverb's size and pre-delay, the delay's time) follow
// their knobs gently when moved. At every sample rate they must also arrive: within a second the
// setting's glide stands exactly on its knob, and once the delay's slower time glide has followed
// it there too, the module sounds exactly as one that was set there from the start and had heard
// the same sound.
namespace
{
using namespace vexlor;

constexpr int blockSize = 256;

struct MovedSetting
{
    const char* name;
    const char* id;
    float from, to; // the whole range of the knob
};

void PrintTo (const MovedSetting& setting, std::ostream* out) { *out << setting.id; }

const MovedSetting movedSettings[] = {
    { "reverbSize", "revA.size", 0.5f, 1.5f },
    { "reverbPreDelay", "revA.pre", 0.0f, 0.25f },
    { "delayTime", "dlyA.timeA", 0.01f, 2.5f },
};

// A reverb or a delay alone on its own parameters, the same noise on both of its audio inputs.
struct Played
{
    test::ParameterHost host;
    std::unique_ptr<Module> module;
    double sampleRate;

    Played (const MovedSetting& setting, float value, double rate) : sampleRate (rate)
    {
        host.set (setting.id, value);
        const auto key = juce::String (setting.id).upToFirstOccurrenceOf (".", false, false);
        if (key.startsWith ("rev"))
            module = std::make_unique<VoidChamber> (host.state, key);
        else
            module = std::make_unique<TimeRift> (host.state, key);
        module->prepare (rate, blockSize);
    }

    // Whole blocks lasting at most `seconds`; returns the first output.
    std::vector<float> play (double seconds, juce::Random& noise)
    {
        std::vector<float> heard;
        for (int block = 0; block < (int) (seconds * sampleRate) / blockSize; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
                module->inputs[0].buffer[(size_t) i] = module->inputs[1].buffer[(size_t) i] = noise.nextFloat() * 2.0f - 1.0f;
            module->process (blockSize);
            heard.insert (heard.end(), module->outputs[0].buffer.begin(), module->outputs[0].buffer.begin() + blockSize);
        }
        return heard;
    }

    bool standsOnItsKnobs (bool smoothedToo) const
    {
        if (auto* reverb = dynamic_cast<const VoidChamber*> (module.get()))
            return VoidChamberInspector::standsOnItsKnobs (*reverb);
        return TimeRiftInspector::standsOnItsKnobs (dynamic_cast<const TimeRift&> (*module), smoothedToo);
    }

    void copySoundTo (Played& other) const
    {
        if (auto* reverb = dynamic_cast<const VoidChamber*> (module.get()))
            VoidChamberInspector::copySound (*reverb, dynamic_cast<VoidChamber&> (*other.module));
        else
            TimeRiftInspector::copySound (dynamic_cast<const TimeRift&> (*module), dynamic_cast<TimeRift&> (*other.module));
    }
};

struct SettlingGlide : ::testing::TestWithParam<std::tuple<MovedSetting, double>> {};
} // namespace

TEST_P (SettlingGlide, aMovedSettingLandsOnItsKnobWithinASecondAndSoundsAsIfSetThere)
{
    const auto& [setting, rate] = GetParam();
    Played moved (setting, setting.from, rate), setThere (setting, setting.to, rate);

    juce::Random noise (5);
    moved.play (0.2, noise);
    moved.host.set (setting.id, setting.to);
    moved.play (1.0, noise);
    EXPECT_TRUE (moved.standsOnItsKnobs (false));

    for (int second = 0; second < 3 && ! moved.standsOnItsKnobs (true); ++second)
        moved.play (1.0, noise);
    ASSERT_TRUE (moved.standsOnItsKnobs (true));

    moved.copySoundTo (setThere);
    juce::Random sameNoise (9), alsoSameNoise (9);
    const auto heard = moved.play (0.1, sameNoise);
    const auto expected = setThere.play (0.1, alsoSameNoise);
    ASSERT_EQ (heard.size(), expected.size());
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ (std::bit_cast<juce::uint32> (heard[i]), std::bit_cast<juce::uint32> (expected[i])) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P (EveryRate, SettlingGlide,
                          ::testing::Combine (::testing::ValuesIn (movedSettings),
                                              ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0)),
                          [] (const auto& test)
                          {
                              return std::string (std::get<0> (test.param).name) + "At" + std::to_string ((int) std::get<1> (test.param));
                          });
