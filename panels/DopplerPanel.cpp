#include "panels/DopplerPanel.h"
#include "modules/Doppler.h"
#include "panels/PanelTables.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
const JackSpec dopplerJacks[] {
    { "IN", 0, 0, PortKind::audio, { 120, 300 } },
    { "CV", 1, 0, PortKind::controlVoltage, { 160, 300 } },
    { "UP", 0, 1, PortKind::audio, { 120, 372 } },
    { "DOWN", 1, 1, PortKind::audio, { 164, 372 } },
    { "RING", 2, 1, PortKind::audio, { 208, 372 } },
};

const juce::Rectangle<int> shiftBounds { 50, 70, 200, 190 };
const juce::Rectangle<int> mixBounds { 24, 292, 70, 90 };
const juce::Rectangle<int> levelLampBounds { 250, 306, 24, 24 };
} // namespace

DopplerPanel::DopplerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                            const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("DOPPLER", "FREQUENCY SHIFTER", bay),
      shiftKnob (state, entry.key + ".shift", "SHIFT", 0),
      mixKnob (state, entry.key + ".mix", "MIX", 0)
{
    addJacks (jacks, host, moduleIndex, dopplerJacks);

    showMakerBadge = false;

    addAndMakeVisible (shiftKnob);
    addAndMakeVisible (mixKnob);
    for (auto* jack : jacks)
        addAndMakeVisible (jack);
    addAndMakeVisible (levelLamp);
}

DopplerPanel::~DopplerPanel() = default;

void DopplerPanel::resized()
{
    shiftKnob.setBounds (shiftBounds);
    mixKnob.setBounds (mixBounds);
    placeJacks (jacks, dopplerJacks);
    levelLamp.setBounds (levelLampBounds);
}

void DopplerPanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 232 }, "SHIFT  (HZ, ALL PARTIALS)");
    drawSection (g, { 8, 286, 284, 142 }, "SIGNAL");

    g.setColour (currentTheme.legend);
    g.setFont (juce::Font (7.5f));
    g.drawText ("SSB OUT", 124, 360, 130, 9, juce::Justification::centredLeft, true);
}

void DopplerPanel::update (const Doppler& module)
{
    levelLamp.follow (module.shiftLevel.load());
}
} // namespace vexlor
