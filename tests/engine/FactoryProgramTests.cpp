/*
 * Checks the factory programs from two sides: first how the processor lists, loads, refuses, saves
 * and restores them, then how each one sounds. The loading tests run on the fixture's processor
 * and compare parameter values, the rack, the cables and the saved state with what a program
 * should leave behind. The sound tests give every program index a processor of its own, render
 * three seconds block by block, and judge the peak and the RMS levels. Both halves use the program
 * number as an index into getFactoryPatches(), so reordering that list breaks the expected values
 * here.
 */
#include "engine/FactoryPatches.h"
#include "support/ProcessorFixture.h"

using namespace vexlor;
using test::ProcessorFixture;

namespace
{
// One expected parameter after a load: the value is in the parameter's own units, not the
// normalised 0 to 1 form.
struct LoadedValue
{
    int program;
    const char* id;
    float value;
};

// The id must exist: JUCE returns a null pointer for an unknown one, and it is dereferenced here
// unchecked.
float plainValue (VexlorProcessor& processor, const juce::String& id)
{
    return processor.getParameterState().getRawParameterValue (id)->load();
}

// The tolerance is relative above 1 and absolute below it: a value of 1000 may be off by 0.1, one
// of 0.376695 by 0.0001.
void expectLoaded (VexlorProcessor& processor, const LoadedValue& expected)
{
    // A plain value goes through the normalised form, which loses a little on skewed ranges.
    EXPECT_NEAR (plainValue (processor, expected.id), expected.value, 1.0e-4f * juce::jmax (1.0f, std::abs (expected.value)))
        << "program " << expected.program << " " << expected.id;
}
} // namespace

TEST_F (ProcessorFixture, theFactoryPatchesAreTheProgramsNamedByCategoryAndName)
{
    EXPECT_EQ (processor->getNumPrograms(), 112);
    EXPECT_EQ (processor->getProgramName (0), "Melodic / Prime Emitter");
    EXPECT_EQ (processor->getProgramName (19), "Sequences / Gyro Wheel");
    EXPECT_EQ (processor->getProgramName (111), "Spectral / Star Spectrum");
    // The indices just outside 0 to 111 on either side give an empty name.
    EXPECT_EQ (processor->getProgramName (-1), "");
    EXPECT_EQ (processor->getProgramName (112), "");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
}

TEST_F (ProcessorFixture, everyFactorySettingNamesAParameterOfTheCatalogue)
{
    for (const auto& patch : getFactoryPatches())
        for (const auto& [id, value] : patch.settings)
            EXPECT_NE (processor->getParameterState().getParameter (id), nullptr) << patch.name << ": " << id;
}

TEST_F (ProcessorFixture, loadingAProgramAppliesItsSettingsInOrderAndClampsToTheRange)
{
    // Rows of one program must stay together, since the loop below loads only when the number
    // changes from one row to the next.
    const LoadedValue table[] = {
        { 0, "revA.decay", 3.1106f },        { 0, "osc1.timbre", 2.5f },         { 1, "envA1.decay", 0.55f },
        { 1, "revA.damp", 1000.0f },         { 1, "osc1.moddest", 2.0f },        { 1, "osc1.order", 1.0f },
        { 11, "revA.damp", 1000.0f },        { 12, "revA.size", 1.5f },          { 16, "seqA.s1", 4.04762f },
        { 16, "seqA.steps", 8.0f },          { 16, "dlyA.divA", 4.0f },          { 16, "dlyA.sync", 1.0f },
        { 16, "out.lev3", 0.0f },            { 16, "out.lev2", 4.5f },           { 19, "seqA.run", 0.0f },
        { 19, "rotA.run", 1.0f },            { 19, "rotA.steps", 12.0f },        { 19, "rotA.scale", 15.0f },
        { 39, "rotA.steps", 10.0f },         { 39, "osc1.timbre", 2.6f },        { 48, "penA.set", 3.0f },
        { 48, "penA.limit", 4.0f },          { 48, "dlyA.timeA", 0.376695f },    { 48, "osc2.transpose", 12.0f },
        { 56, "dlyA.fb", 0.0f },             { 64, "revA.decay", 10.0f },        { 64, "revA.size", 1.4762f },
        { 64, "osc1.coarse", 65.41f },       { 74, "osc1.coarse", 32.7f },       { 81, "dlyA.fb", 0.85f },
        { 90, "dlyA.fb", 1.02f },            { 96, "spcA.b4", 10.0f },           { 96, "spcA.b2", 6.0f },
        { 96, "out.pan1", -0.6f },           { 111, "envA1.mode", 2.0f },        { 111, "spcA.response", 6.5f },
    };

    // No row has program -1, so the first row always loads.
    int loaded = -1;
    for (const auto& expected : table)
    {
        if (expected.program != loaded)
        {
            processor->loadFactoryPatch (expected.program);
            loaded = expected.program;
            EXPECT_EQ (processor->getCurrentProgram(), loaded);

            // The patch's layout picks the template, which gives the module names as one
            // comma-separated string and the number of cables.
            const auto layout = getFactoryPatches()[(size_t) loaded].layout;
            EXPECT_EQ (processor->getCabinetModuleNames().joinIntoString (","), templates::layoutTemplates[layout].cabinet);
            EXPECT_EQ (processor->createCableSnapshot().size(), templates::layoutTemplates[layout].cables.size());
        }
        expectLoaded (*processor, expected);
    }
}

TEST_F (ProcessorFixture, loadingAProgramFirstResetsWhatThePreviousPatchSet)
{
    processor->loadFactoryPatch (8); // Plasma Lance: higher order, timbre 8.5
    setParameter ("mixB.master", 1.0f);
    processor->loadFactoryPatch (6); // Alloy Horn: timbre 6.2 only

    // Program 6 leaves the order alone, so 0 here can only come from the reset; without it the
    // order of program 8 would carry over.
    EXPECT_FLOAT_EQ (parameterValue ("osc1.order"), 0.0f);
    EXPECT_NEAR (parameterValue ("osc1.timbre"), 6.2f, 1.0e-5f);
    EXPECT_FLOAT_EQ (parameterValue ("mixB.master"), 7.0f) << "every parameter, racked or not";
}

TEST_F (ProcessorFixture, anIndexOutsideTheListLoadsNothing)
{
    processor->loadFactoryPatch (20);
    // An edit on top of program 20, so that even a reload of the same program would show in the
    // state.
    setParameter ("osc1.timbre", 9.0f);
    // The whole state is compared as text, which covers the parameters along with whatever else is
    // saved.
    const auto before = processor->createStateXml()->toString();

    for (int index : { -1, 112, 1000 })
    {
        processor->loadFactoryPatch (index);
        processor->setCurrentProgram (index);
    }

    EXPECT_EQ (processor->getCurrentProgram(), 20);
    EXPECT_EQ (processor->createStateXml()->toString(), before);
}

TEST_F (ProcessorFixture, onlySettingTheCurrentProgramAgainSkipsTheLoad)
{
    // 9 serves as a marker: it survives if nothing was loaded and gives way to program 0's own 2.5
    // if something was.
    setParameter ("osc1.timbre", 9.0f);
    processor->setCurrentProgram (0);
    EXPECT_FLOAT_EQ (parameterValue ("osc1.timbre"), 9.0f) << "program 0 is already current";

    processor->loadFactoryPatch (0);
    EXPECT_FLOAT_EQ (parameterValue ("osc1.timbre"), 2.5f) << "a direct load always loads";

    // Counting starts after the direct load above, so one note of each kind belongs to the change
    // to program 64 alone.
    int cabinetNotes = 0, cableNotes = 0;
    processor->onCabinetChanged = [&] { ++cabinetNotes; };
    processor->onCablesChanged = [&] { ++cableNotes; };
    processor->setCurrentProgram (64);
    EXPECT_EQ (processor->getCurrentProgram(), 64);
    EXPECT_NEAR (parameterValue ("revA.decay"), 10.0f, 1.0e-4f);
    EXPECT_EQ (cabinetNotes, 1);
    EXPECT_EQ (cableNotes, 1);
}

TEST_F (ProcessorFixture, aFactoryLoadDropsThePatchNameAndIsSavedAsThePreset)
{
    auto& state = processor->getParameterState().state;
    state.setProperty ("patchName", "Velvet Pendulum", nullptr);
    state.setProperty ("patchIdea", "Quad Spatial  -  sparse", nullptr);
    state.setProperty ("theme", 3, nullptr);

    processor->loadFactoryPatch (111);
    EXPECT_FALSE (state.hasProperty ("patchName"));
    EXPECT_FALSE (state.hasProperty ("patchIdea"));
    EXPECT_EQ ((int) state.getProperty ("theme"), 3) << "the editor's settings stay";

    const auto xml = processor->createStateXml();
    // The default of -1 makes a missing attribute fail the test.
    EXPECT_EQ (xml->getIntAttribute ("preset", -1), 111);

    // A new processor starts at program 0, so 111 can only come from the XML.
    VexlorProcessor restored;
    EXPECT_TRUE (restored.applyStateXml (*xml));
    EXPECT_EQ (restored.getCurrentProgram(), 111) << "the last program survives a reload";
}

TEST_F (ProcessorFixture, loopRecordingsAndTheCabinetSizeSurviveAFactoryLoad)
{
    std::vector<LoopEvent> recording { { 0, 0.2f, true }, { 24000, 0.5f, false } };
    processor->loopers.module[2]->replaceEvents (recording);
    processor->setCabinetSize (30);
    const auto recorded = processor->loopers.module[2]->serialiseEvents();
    // Two empty strings would compare equal below and prove nothing, so the test stops here if
    // there is no recording.
    ASSERT_TRUE (recorded.isNotEmpty());

    processor->loadFactoryPatch (48);

    EXPECT_EQ (processor->loopers.module[2]->serialiseEvents(), recorded);
    EXPECT_EQ (processor->getCabinetSize(), 30);
}

//==============================================================================
// Every factory patch, rendered through the processor as a host would run it.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double renderSeconds = 3.0;

// An arpeggio: a note every quarter second, held for a fifth of a second.
void addPhrase (juce::MidiBuffer& midi, int blockStart, int samples)
{
    const int notes[] = { 48, 55, 60, 63, 67, 72, 67, 63 };
    const int step = (int) (sampleRate * 0.25);
    const int held = (int) (sampleRate * 0.2);

    for (int t = blockStart; t < blockStart + samples; ++t)
    {
        const int note = notes[(t / step) % 8];
        if (t % step == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), t - blockStart);
        else if (t % step == held)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), t - blockStart);
    }
}

// The flag starts true and can only be cleared, so one bad sample anywhere in the render is
// enough.
struct Render
{
    bool finite = true;
    float peak = 0.0f;
    double rms = 0.0;
    double lastSecondRms = 0.0;
};

Render renderProgram (int program, bool playPhrase)
{
    VexlorProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.loadFactoryPatch (program);

    const int total = (int) (renderSeconds * sampleRate);
    // The last second starts at sample 96000 of 144000.
    const int lastSecond = total - (int) sampleRate;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    Render result;
    double sum = 0.0, lastSum = 0.0;

    for (int start = 0; start < total; start += blockSize)
    {
        // The buffer is reused, so the events of the block before must go first.
        midi.clear();
        if (playPhrase)
            addPhrase (midi, start, blockSize);
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = buffer.getSample (ch, i);
                // Needs its own check, because a NaN compares false and would leave the peak
                // unchanged.
                result.finite = result.finite && std::isfinite (x);
                result.peak = juce::jmax (result.peak, std::abs (x));
                sum += (double) x * x;
                if (start + i >= lastSecond)
                    lastSum += (double) x * x;
            }
        }
    }

    // The loop renders whole blocks: 144000 samples take 282 of them, or 144384 samples. Both
    // means divide by what was really summed, over two channels.
    const int rendered = (total + blockSize - 1) / blockSize * blockSize;
    result.rms = std::sqrt (sum / (2.0 * rendered));
    result.lastSecondRms = std::sqrt (lastSum / (2.0 * (rendered - lastSecond)));
    return result;
}

class FactoryPatchSound : public ::testing::TestWithParam<int> {};

// Gives names such as 000_Melodic_PrimeEmitter. GoogleTest accepts only letters, digits and
// underscores, so a category must not contain spaces; the number keeps names unique.
juce::String testNameOf (int program)
{
    const auto& patch = getFactoryPatches()[(size_t) program];
    return juce::String (program).paddedLeft ('0', 3) + "_" + patch.category + "_" + patch.name.removeCharacters (" ");
}
} // namespace

TEST_P (FactoryPatchSound, soundsFiniteBoundedAndAudibleToTheEnd)
{
    const int program = GetParam();
    const auto& patch = getFactoryPatches()[(size_t) program];

    // Only the keyboard voices (layouts 0 and 5) wait for notes; sequences, rhythms, drones and
    // effects play themselves, so they get no MIDI at all.
    const bool playPhrase = patch.layout == 0 || patch.layout == 5;
    const auto render = renderProgram (program, playPhrase);

    EXPECT_TRUE (render.finite);
    EXPECT_LT (render.peak, 0.99f) << "pinned at the output's limit: something ran away";
    EXPECT_GT (render.rms, 3.0e-3) << "silent";
    // A patch that starts loud and dies away can pass the level over the whole render, but not
    // this one.
    EXPECT_GT (render.lastSecondRms, 3.0e-3) << "fell silent before the end";
}

// The range excludes its end, giving 0 to 111; it must follow the number of programs when patches
// are added or removed.
INSTANTIATE_TEST_SUITE_P (EveryProgram, FactoryPatchSound, ::testing::Range (0, 112),
                          [] (const auto& program) { return testNameOf (program.param).toStdString(); });
