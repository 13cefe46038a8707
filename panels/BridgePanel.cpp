/*
 * Builds and arranges the output stage's controls, with one set of knobs and a jack per channel
 * above a shared master section. The constructor creates the channel controls that resized later
 * places, using the bounds functions and constants below. Painting adds the captions and boxes
 * around them, while update passes the module's two meter levels to the lamps.
 */
#include "panels/BridgePanel.h"
#include "modules/Bridge.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
// Channel k (from 0) sits one 72-pixel row below channel k - 1.
int channelTop (int k) { return 60 + 72 * k; }

// The last channel, k = 3, starts at 60 + 216 = 276, so its level knob ends at 344, inside the
// INPUTS box that ends at 350.
juce::Rectangle<int> levelBounds (int k) { return { 56, channelTop (k), 60, 68 }; }
juce::Rectangle<int> panBounds (int k) { return { 122, channelTop (k) + 4, 54, 62 }; }
juce::Point<int> jackTopLeft (int k) { return { 14, channelTop (k) + 10 }; }

const juce::Rectangle<int> masterBounds { 106, 364, 68, 62 };
const juce::Rectangle<int> meterLeftBounds { 17, 369, 24, 24 };
const juce::Rectangle<int> meterRightBounds { 41, 369, 24, 24 };
} // namespace

BridgePanel::BridgePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex)
    : PanelBase ("THE BRIDGE", "OUTPUT + MASTER", {}),
      masterKnob (state, "out.master", "MASTER", 0)
{
    for (int k = 0; k < numChannels; ++k)
    {
        // Parameter ids and captions count from 1 but jack indices from 0: k = 0 binds out.lev1
        // and out.pan1 to the channel whose jack is input 0.
        const auto channel = juce::String (k + 1);
        levelKnobs[(size_t) k] = std::make_unique<LabeledKnob> (state, "out.lev" + channel, "LEVEL", 0);
        panKnobs[(size_t) k] = std::make_unique<LabeledKnob> (state, "out.pan" + channel, "PAN", 0);
        inputJacks[(size_t) k] = std::make_unique<Jack> (host, moduleIndex, k, 0, PortKind::audio, channel);
    }

    showMakerBadge = false;

    for (size_t k = 0; k < numChannels; ++k)
        showChildren (*this, levelKnobs[k], panKnobs[k], inputJacks[k]);
    showChildren (*this, masterKnob, meterLeft, meterRight);
}

BridgePanel::~BridgePanel() = default;

void BridgePanel::resized()
{
    for (int k = 0; k < numChannels; ++k)
    {
        levelKnobs[(size_t) k]->setBounds (levelBounds (k));
        panKnobs[(size_t) k]->setBounds (panBounds (k));
        inputJacks[(size_t) k]->setTopLeftPosition (jackTopLeft (k));
    }
    masterKnob.setBounds (masterBounds);
    meterLeft.setBounds (meterLeftBounds);
    meterRight.setBounds (meterRightBounds);
}

void BridgePanel::paintContents (juce::Graphics& g)
{
    drawSection (g, { 8, 46, 284, 304 }, "INPUTS");
    drawSection (g, { 8, 358, 284, 70 }, "OUTPUT");

    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (7.5f));
    // The letters are centred at x = 29 and x = 53, the centres of the two meter lamps, so they
    // have to move along with the meter bounds.
    g.drawText ("L", 22, 390, 14, 9, juce::Justification::centred, true);
    g.drawText ("R", 46, 390, 14, 9, juce::Justification::centred, true);
}

void BridgePanel::update (const Bridge& module)
{
    meterLeft.follow (module.meterLeft.load());
    meterRight.follow (module.meterRight.load());
}
} // namespace vexlor
