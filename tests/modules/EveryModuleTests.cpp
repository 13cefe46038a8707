#include "modules/AllModules.h"
#include "support/ModuleFixture.h"
#include "support/ProcessorFixture.h"

// Every module type, whatever its knobs and whatever reaches its inputs, keeps its outputs finite
// and goes on working once sane signals return.
using namespace vexlor;

namespace
{
constexpr int blockSize = 256;

const char* const oneOfEachType[] = { "osc1", "twsA", "envA", "lpgA", "fltA", "spcA", "shfA", "dlyA", "revA", "mixA",
                                      "rtrA", "mmA",  "souA", "penA", "seq",  "rotA", "loopA", "prgA", "kbd",  "out" };

struct EveryModule : test::ProcessorFixture, ::testing::WithParamInterface<const char*>
{
    Module* module = nullptr;

    void SetUp() override
    {
        prepare (48000.0, blockSize);
        module = processor->getGraph().getModule (index (GetParam()));
        ASSERT_NE (module, nullptr);
    }

    // Every parameter of the module at its lowest, its highest or a random point of its range.
    void setKnobs (int setting, juce::Random& random)
    {
        for (auto& [suffix, value] : processor->getModuleParameterValues (GetParam()))
        {
            auto* p = processor->getParameterState().getParameter (GetParam() + suffix);
            p->setValueNotifyingHost (setting == 0 ? 0.0f : setting == 1 ? 1.0f : random.nextFloat());
        }
    }

    bool outputsFinite() const
    {
        for (auto& port : module->outputs)
            if (! test::allFinite (port.buffer, blockSize))
                return false;
        return true;
    }
};
} // namespace

TEST_P (EveryModule, staysFiniteUnderExtremeKnobsAndHostileInputsAndRecovers)
{
    juce::Random random (99);
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f, std::numeric_limits<float>::max() };

    for (int setting = 0; setting < 4; ++setting)
    {
        setKnobs (setting, random);

        for (float x : hostile)
        {
            for (int block = 0; block < 20; ++block)
            {
                test::fillInputs (*module, x);
                module->process (blockSize);
                ASSERT_TRUE (outputsFinite()) << "setting " << setting << ", input " << x;
            }
        }

        // Sane signals again: a gate that rises and falls, at a plain level.
        for (int block = 0; block < 40; ++block)
        {
            test::fillInputs (*module, block % 4 < 2 ? 5.0f : 0.0f);
            module->process (blockSize);
            ASSERT_TRUE (outputsFinite()) << "setting " << setting << " after the hostile input";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (OneOfEachType, EveryModule, ::testing::ValuesIn (oneOfEachType),
                          [] (const auto& test) { return std::string (test.param); });

// Whatever path a value that is no number could take to a module's knobs, no module reads a table
// at it: each knob's live value is set to NaN behind its parameter's back, and the module runs
// (the sanitizer build checks every conversion of a NaN to an index).
TEST_P (EveryModule, aKnobThatIsNoNumberReachesNoTable)
{
    for (auto& [suffix, value] : processor->getModuleParameterValues (GetParam()))
        processor->getParameterState().getRawParameterValue (GetParam() + suffix)->store (std::numeric_limits<float>::quiet_NaN());

    for (int block = 0; block < 8; ++block)
    {
        test::fillInputs (*module, block % 4 < 2 ? 5.0f : 0.0f);
        module->process (blockSize);
    }
}
