#pragma once

#include "panels/HeldKnobs.h"
#include "support/ProcessorFixture.h"

namespace vexlor::test
{
// A processor for the generators' tests: the state tree, the cabinet and the patch as text.
struct GeneratorFixture : ProcessorFixture
{
    void SetUp() override { resetHeldKnobs (true, {}); }
    void TearDown() override { resetHeldKnobs (true, {}); }

    juce::ValueTree state() { return processor->getParameterState().state; }
    juce::String property (const char* key) { return state().getProperty (key).toString(); }
    juce::String stateXml() { return processor->createStateXml()->toString(); }

    juce::StringArray rackedKeys() { return processor->getCabinetModuleNames(); }

    // What a patch is made of, without the options stored beside it: the cabinet, the cables, every
    // parameter value, the name and the idea line.
    static juce::String patchContent (VexlorProcessor& p)
    {
        p.writeCablesToState();
        const auto tree = p.getParameterState().state;
        juce::String text = tree.getChildWithName ("CABINET").toXmlString() + tree.getChildWithName ("CABLES").toXmlString()
                            + tree.getProperty ("patchName").toString() + "|" + tree.getProperty ("patchIdea").toString() + "|";
        for (auto* parameter : p.getParameters())
            text << juce::String (parameter->getValue(), 9) << ",";
        return text;
    }

    juce::String patchContent() { return patchContent (*processor); }

    float value (const juce::String& id) { return processor->getParameterState().getParameter (id)->convertFrom0to1 (normalised (id)); }
    float normalised (const juce::String& id) { return processor->getParameterState().getParameter (id)->getValue(); }

    bool isCabled (const char* from, int output, const char* to, int input)
    {
        const Cable cable { index (from), output, index (to), input };
        const auto cables = processor->createCableSnapshot();
        return std::find (cables.begin(), cables.end(), cable) != cables.end();
    }

    int cablesInto (const char* to, int input)
    {
        const auto cables = processor->createCableSnapshot();
        return (int) std::count_if (cables.begin(), cables.end(), [&] (const Cable& c)
                                    { return c.destinationModule == index (to) && c.destinationPort == input; });
    }

    int cablesOutOf (const char* from)
    {
        const auto cables = processor->createCableSnapshot();
        return (int) std::count_if (cables.begin(), cables.end(), [&] (const Cable& c) { return c.sourceModule == index (from); });
    }

    // The first seed from 0 up whose generator's first draw of nextInt (range) is the value.
    static int seedWhoseFirstDrawIs (int range, int value)
    {
        for (int seed = 0;; ++seed)
            if (juce::Random ((juce::int64) seed).nextInt (range) == value)
                return seed;
    }
};
} // namespace vexlor::test
