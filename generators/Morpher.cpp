#include "generators/Morpher.h"
#include "engine/FactoryPatches.h"
#include "engine/OutsideNumbers.h"
#include "generators/PatchLibrary.h"
#include "generators/ProgramSlots.h"
#include "modules/FlightComputer.h"

using namespace vexlor;

namespace
{
VexlorProcessor::Morpher::ParameterValues currentValues (VexlorProcessor& processor, bool programComputers)
{
    VexlorProcessor::Morpher::ParameterValues values;

    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr || ranged->getParameterID().startsWith ("prg") != programComputers)
            continue;

        // Only continuous knobs glide; the program computers keep every setting of their own.
        if (programComputers || dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr)
            values.emplace_back (ranged, ranged->getValue());
    }

    return values;
}

void setValues (const VexlorProcessor::Morpher::ParameterValues& values)
{
    for (const auto& [parameter, value] : values)
        parameter->setValueNotifyingHost (value);
}
} // namespace

VexlorProcessor::Morpher::Morpher (VexlorProcessor& owner) : processor (owner) {}

VexlorProcessor::Morpher::~Morpher()
{
    stopTimer();
}

void VexlorProcessor::Morpher::loadSlot (int slot)
{
    // The new cables come in under a fade; the knobs then glide on their own time.
    const OutputFade::Hold silence (processor.outputFade);
    const PatchEdit patchEdit (processor);
    starts.clear();
    targets.clear();

    const int factoryCount = (int) getFactoryPatches().size();
    if (factoryCount == 0)
        return;

    const int s = juce::jlimit (0, programSlotCount - 1, slot);
    auto text = processor.getParameterState().state.getProperty (programSlotKey (s)).toString();

    if (text.isEmpty())
    {
        // The seed is the slot x 977 + roll x 40503, in 64 bits so that it never wraps.
        const auto files = listAllPatchFiles();
        ++counter;
        juce::Random random ((juce::int64) slot * 977 + (juce::int64) counter * 40503);
        const int k = random.nextInt (factoryCount + files.size());

        text = k < factoryCount ? "f:" + juce::String (k) : "l:" + files[k - factoryCount].getFullPathName();
        storeProgramSlot (processor, s, text);
    }

    starts = currentValues (processor, false);
    const auto programComputerSettings = currentValues (processor, true);

    if (text.startsWith ("l:"))
    {
        const auto path = text.substring (2);
        if (! loadLibrarySlot (s, juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File()))
        {
            starts.clear();
            morphing = false;
            return;
        }
    }
    else
    {
        processor.loadFactoryPatch (juce::jlimit (0, factoryCount - 1, outside::readInteger (text.substring (2))));
    }

    setValues (programComputerSettings);

    targets.clear();
    for (const auto& [parameter, value] : starts)
        targets.emplace_back (parameter, parameter->getValue());

    const auto* morphParameter = processor.getParameterState().getRawParameterValue ("prgA.morph");
    const double seconds = morphParameter != nullptr ? morphParameter->load() : 0.0;

    morphing = seconds > 0.02;
    if (morphing)
    {
        setValues (starts);
        elapsed = 0.0;
        morphTime = seconds;
    }
}

bool VexlorProcessor::Morpher::loadLibrarySlot (int slot, const juce::File& file)
{
    // A slot entry travels with shared patches: only a patch file of the player's own library is
    // opened. One that is gone, refused or unreadable empties the slot, the patch stays, and the
    // player is told once.
    std::unique_ptr<juce::XmlElement> xml;
    if (const auto read = readPatchFile (file, xml); read.failed())
    {
        const auto name = file.getFileNameWithoutExtension();
        unreadSlots.add ("Slot " + juce::String (slot + 1) + " holds \"" + (name.isNotEmpty() ? name : file.getFullPathName())
                         + "\", which could not be read: " + read.getErrorMessage() + ". It rolls a fresh patch on its next visit.");
        storeProgramSlot (processor, slot, {});
        return false;
    }

    // The slot table is the player's, not the loaded patch's: a slot just rolled must survive.
    std::vector<juce::var> slotTable;
    for (int i = 0; i < programSlotCount; ++i)
        slotTable.push_back (processor.getParameterState().state.getProperty (programSlotKey (i)));

    processor.applyStateXml (*xml);

    for (int i = 0; i < programSlotCount; ++i)
    {
        if (slotTable[(size_t) i].isVoid())
            processor.removeStateProperty (programSlotKey (i));
        else
            processor.setStateProperty (programSlotKey (i), slotTable[(size_t) i]);
    }
    return true;
}

void VexlorProcessor::Morpher::timerCallback()
{
    // A slot change is looked for before the patch lock is taken, because loading the slot fades
    // the output first. Edits run on this thread alone, so the module cannot go meanwhile.
    auto* first = processor.programComputers.module[0];
    if (first == nullptr)
        return;

    if (const int changes = first->changeCount.load(); changes != lastCounter)
    {
        lastCounter = changes;
        const int slot = first->activeSlot.load();
        first->loadedSlot.store (slot);
        loadSlot (slot);
        return;
    }

    const PatchEdit patchEdit (processor);
    if (! morphing)
        return;

    elapsed += 1.0 / ticksPerSecond;
    const double c = juce::jlimit (0.0, 1.0, elapsed / juce::jmax (morphTime, 0.001));
    const float curve = (float) ((3.0 - 2.0 * c) * c * c);

    for (size_t i = 0; i < juce::jmin (starts.size(), targets.size()); ++i)
    {
        auto* parameter = starts[i].first;
        const float value = starts[i].second + (targets[i].second - starts[i].second) * curve;
        if (std::abs (parameter->getValue() - value) > 0.0005f)
            parameter->setValueNotifyingHost (value);
    }

    if (c >= 1.0)
        morphing = false;
}
