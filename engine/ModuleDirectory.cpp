#include "engine/ModuleKeys.h"
#include "engine/VexlorProcessor.h"
#include "generators/Morpher.h"
#include "modules/FlightComputer.h"

void VexlorProcessor::buildModuleDirectory()
{
    directory.names.assign ((size_t) graph.getNumModules(), {});
    directory.indices.clear();
    directory.keyTexts.clear();
    directory.longestKey = 0;

    registerModuleName (vexlor::translatorIndex, "midi");
    registerModuleName (vexlor::bridgeIndex, "out");

    int index = vexlor::translatorIndex + 1;
    for (auto& pool : vexlor::modulePools)
        for (int i = 0; i < pool.instances; ++i)
            registerModuleName (index++, pool.instanceName (i));

    for (auto computer : programComputers.index)
        graph.setAlwaysActive (computer);

    morpher = std::make_unique<Morpher> (*this);
    morpher->startTimerHz (30);
}

void VexlorProcessor::registerModuleName (int index, const juce::String& key)
{
    if (! juce::isPositiveAndBelow (index, (int) directory.names.size()))
        return;

    directory.names[(size_t) index] = key;
    directory.indices[key] = index;
    directory.keyTexts.insert (key.toStdString());
    directory.longestKey = std::max (directory.longestKey, directory.keyTexts.find (key.toRawUTF8())->size());
}

int VexlorProcessor::moduleIndexForName (const juce::String& key) const
{
    const auto found = directory.indices.find (key);
    return found != directory.indices.end() ? found->second : -1;
}

juce::String VexlorProcessor::moduleNameAt (int index) const
{
    return juce::isPositiveAndBelow (index, (int) directory.names.size()) ? directory.names[(size_t) index] : juce::String();
}

juce::String VexlorProcessor::moduleNameForParameter (const juce::String& parameterId) const
{
    // The longest key that is a proper prefix of the id: osc12.coarse belongs to osc12, not osc1.
    // Ids come from files and pasted text too: only as many of their first bytes as the longest
    // key has are looked at, so a line of any length costs no more than a short one.
    const std::string_view id (parameterId.toRawUTF8());
    for (auto length = std::min (id.size(), directory.longestKey + 1); length-- > 1;)
        if (const auto key = directory.keyTexts.find (id.substr (0, length)); key != directory.keyTexts.end())
            return juce::String::fromUTF8 (key->data(), (int) key->size());
    return {};
}

juce::String VexlorProcessor::owningModuleAmong (const juce::String& parameterId, const juce::StringArray& keys) const
{
    // Most ids start with no listed key at all, which spares them the owner's lookup.
    if (std::none_of (keys.begin(), keys.end(), [&parameterId] (const juce::String& key) { return parameterId.startsWith (key); }))
        return {};

    auto owner = moduleNameForParameter (parameterId);
    return keys.contains (owner) ? owner : juce::String();
}

ModuleSettings VexlorProcessor::getModuleParameterValues (const juce::String& key) const
{
    ModuleSettings settings;

    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (moduleNameForParameter (ranged->getParameterID()) == key)
                settings.emplace_back (ranged->getParameterID().substring (key.length()),
                                       ranged->convertFrom0to1 (ranged->getValue()));

    return settings;
}

void VexlorProcessor::setModuleParameterValues (const juce::String& key, const ModuleSettings& settings)
{
    const PatchEdit patchEdit (*this);
    for (auto& [suffix, value] : settings)
    {
        // Suffixes come from preset files and clipboard text: "2.coarse" on osc1 would reach
        // osc12, so a pair applies only when the id it builds belongs to this module.
        const auto id = key + suffix;
        if (! std::isfinite (value) || moduleNameForParameter (id) != key)
            continue;

        if (auto* p = parameters.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
}

void VexlorProcessor::resetModuleParameters (const juce::String& key)
{
    const PatchEdit patchEdit (*this);
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (moduleNameForParameter (ranged->getParameterID()) == key)
                ranged->setValueNotifyingHost (ranged->getDefaultValue());
}

void VexlorProcessor::resetAllParameters()
{
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
}
