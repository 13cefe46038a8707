#pragma once

#include "panels/Controls.h"
#include "panels/PanelBase.h"

namespace vexlor
{
class Translator;

// The MIDI translator's faceplate: its pitch, pulse and velocity outputs and the gate lamp.
class TranslatorPanel : public PanelBase
{
public:
    TranslatorPanel (CableHost* host, int moduleIndex);
    ~TranslatorPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;

    // Follows the module's published lamps; called by the editor's poll.
    void update (const Translator& module);

    juce::OwnedArray<Jack> jacks;
    Led gateLamp; // the translator's gateLamp: lit while a note is held
};
} // namespace vexlor
