#include "engine/FactoryPatches.h"
#include "engine/PatchFiles.h"
#include "engine/VexlorProcessor.h"
#include "generators/PatchIdeas.h"

int VexlorProcessor::getNumPrograms()
{
    return (int) vexlor::getFactoryPatches().size();
}

int VexlorProcessor::getCurrentProgram()
{
    // A host may ask from any thread, its audio thread too: no lock.
    const int asked = pendingProgram.load();
    return asked >= 0 ? asked : currentProgram.load();
}

void VexlorProcessor::setCurrentProgram (int index)
{
    // The program it already plays is left alone, without a fade; loading another fades the output
    // before it takes the patch lock.
    if (isMessageThreadOrAlone())
    {
        if (index != currentProgram.load())
            loadFactoryPatch (index);
        return;
    }

    // Another thread, the host's audio thread too: the message thread loads it, after any state
    // handed over before it. No lock, so that an edit under way never holds up the caller.
    if (! juce::isPositiveAndBelow (index, getNumPrograms()))
        return;
    pendingProgram = index;
    triggerAsyncUpdate();
}

const juce::String VexlorProcessor::getProgramName (int index)
{
    const auto& patches = vexlor::getFactoryPatches();
    if (! juce::isPositiveAndBelow (index, (int) patches.size()))
        return {};

    const auto& patch = patches[(size_t) index];
    return patch.category + " / " + patch.name;
}

void VexlorProcessor::loadFactoryPatch (int index)
{
    const auto& patches = vexlor::getFactoryPatches();
    if (! juce::isPositiveAndBelow (index, (int) patches.size()))
        return;

    const vexlor::OutputFade::Hold silence (outputFade);
    const PatchEdit patchEdit (*this);
    const auto& patch = patches[(size_t) index];

    resetAllParameters();

    // The range clamps a stored value beyond its ends; an id the catalogue does not know is skipped.
    for (const auto& [id, value] : patch.settings)
        if (auto* parameter = parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));

    connectTemplateCables (patch.layout);
    applyCabinetTemplate (patch.layout);
    currentProgram = index;

    // The title falls back to the factory name once the patch no longer carries one of its own.
    parameters.state.removeProperty ("patchName", nullptr);
    parameters.state.removeProperty ("patchIdea", nullptr);
}

juce::File VexlorProcessor::savePatch (juce::Random& random, const juce::File& patchesFolder)
{
    const PatchEdit patchEdit (*this);
    auto xml = createStateXml();
    if (xml == nullptr)
        return {};

    const auto file = vexlor::writePatchFile (patchesFolder, vexlor::makeRandomPatchName (random), *xml);
    if (file != juce::File())
        parameters.state.setProperty ("patchName", file.getFileNameWithoutExtension(), nullptr);

    return file;
}
