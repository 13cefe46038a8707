#pragma once

#include "engine/PatchFiles.h"
#include "generators/GlobalSettings.h"
#include "generators/PatchLibrary.h"
#include "support/ProcessorFixture.h"
#include "support/TemporaryHome.h"

namespace vexlor::test
{
// A processor with a patch library and global settings of its own in a temporary home.
struct LibraryFixture : ProcessorFixture
{
    TemporaryHome temporaryHome;
    juce::File patches = getPatchesFolder();
    juce::PropertySet settings;

    LibraryFixture() { useGlobalSettings (&settings); }
    ~LibraryFixture() override { useGlobalSettings (nullptr); }

    juce::ValueTree state() { return processor->getParameterState().state; }

    // The whole state as text, for comparing before and after.
    static juce::String stateText (VexlorProcessor& p) { return p.createStateXml()->toString(); }

    // A patch file of the running state, written straight into a category.
    juce::File writePatch (const juce::String& category, const juce::String& name)
    {
        const auto file = patches.getChildFile (category).getChildFile (name + ".k500v");
        file.getParentDirectory().createDirectory();
        processor->createStateXml()->writeTo (file);
        return file;
    }
};
} // namespace vexlor::test
