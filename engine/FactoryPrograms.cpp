#include "engine/FactoryPatches.h"
#include "engine/PatchFiles.h"
#include "engine/VexlorProcessor.h"
#include "generators/PatchIdeas.h"

int VexlorProcessor::getNumPrograms()
{
    return (int) vexlor::getFactoryPatches().size();
}

void VexlorProcessor::setCurrentProgram (int index)
{
    if (index != currentProgram)
        loadFactoryPatch (index);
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

    const auto& patch = patches[(size_t) index];
    const vexlor::OutputFade::Hold silence (outputFade);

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
    auto xml = createStateXml();
    if (xml == nullptr)
        return {};

    const auto file = vexlor::writePatchFile (patchesFolder, vexlor::makeRandomPatchName (random), *xml);
    if (file != juce::File())
        parameters.state.setProperty ("patchName", file.getFileNameWithoutExtension(), nullptr);

    return file;
}
