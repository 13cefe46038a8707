/*
 * Builds the filter bank's faceplate: knobs and jacks come from tables, while the sixteen band
 * columns are computed from the band number. Sliders, lamps, labels and the module's levels share
 * that number, counted from 0, so one index leads to everything in a column. The constructor
 * creates the sliders and binds them to parameters, resized() and paintContents() lay out the
 * columns, and update() feeds the lamps.
 */
#include "panels/SpectraPanel.h"
#include "modules/SharedTables.h"
#include "modules/Spectra.h"
#include "panels/PanelTables.h"

namespace vexlor
{
namespace
{
const KnobRow spectraKnobs[] {
    { "Q", ".q", { 18, 268, 58, 76 } },
    { "RESPONSE", ".response", { 84, 268, 66, 76 } },
    { "TILT", ".tilt", { 158, 268, 58, 76 } },
    { "LEVEL", ".level", { 224, 268, 58, 76 } },
};

const JackRow spectraJacks[] {
    { "IN", 0, 0, PortKind::audio, { 310, 268 } },
    { "MOD", 1, 0, PortKind::audio, { 350, 268 } },
    { "TILT", 2, 0, PortKind::controlVoltage, { 390, 268 } },
    { "ODD", 0, 1, PortKind::audio, { 310, 318 } },
    { "EVEN", 1, 1, PortKind::audio, { 350, 318 } },
    { "ALL", 2, 1, PortKind::audio, { 390, 318 } },
};

const SectionRow spectraSections[] {
    { { 8, 46, 584, 200 }, "16 BAND FILTER BANK" },
    { { 8, 256, 284, 100 }, "RESPONSE" },
    { { 300, 256, 292, 100 }, "SIGNAL" },
};

// Band b (from 0) stands in a 35-pixel column.
int bandLeft (int b) { return 18 + 35 * b; }
// Leaves a 7-pixel gap between neighbours. The last band, 15, starts at 18 + 35 * 15 = 543 and
// ends at 571, inside the section's right edge at 592.
juce::Rectangle<int> sliderBounds (int b) { return { bandLeft (b), 84, 28, 150 }; }
// An inset of 3 centres the 22-pixel lamp on the 28-pixel slider.
juce::Rectangle<int> lampBounds (int b) { return { bandLeft (b) + 3, 58, 22, 22 }; }
// Wider than the slider by 4 pixels on both sides, which keeps the text centred under it.
juce::Rectangle<int> labelBounds (int b) { return { bandLeft (b) - 4, 236, 36, 8 }; }
} // namespace

SpectraPanel::SpectraPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                            const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("SPECTRA", "SIXTEEN-BAND FILTER BANK", bay)
{
    addKnobs (knobs, state, entry.key, spectraKnobs);

    // Plain sliders: a right button drags them like the left one, and nothing holds them.
    for (int b = 0; b < numBands; ++b)
    {
        auto* slider = bandSliders.add (new juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox));
        // The slider has no text box, so its value shows in a popup while it is dragged, not on
        // hover.
        slider->setPopupDisplayEnabled (true, false, nullptr, 2000);
        // Parameter ids count bands from 1: band 0 uses the suffix ".b1" and band 15 uses ".b16".
        const auto id = entry.key + ".b" + juce::String (b + 1);
        // A band without a parameter keeps its slider but gets no attachment. bandAttachments can
        // then be shorter than bandSliders, so don't index it by band.
        if (state.getParameter (id) != nullptr)
            bandAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, id, *slider));
    }

    addJacks (jacks, host, moduleIndex, spectraJacks);

    showMakerBadge = false;

    showChildren (*this, knobs);
    for (int b = 0; b < numBands; ++b)
        showChildren (*this, *bandSliders[b], bandLamps[(size_t) b]);
    showChildren (*this, jacks);
}

// Members are destroyed in reverse order of declaration, so the attachments go before the sliders
// they refer to. Keep bandAttachments declared after bandSliders.
SpectraPanel::~SpectraPanel() = default;

void SpectraPanel::resized()
{
    place (knobs, spectraKnobs);
    for (int b = 0; b < numBands; ++b)
    {
        bandSliders[b]->setBounds (sliderBounds (b));
        bandLamps[(size_t) b].setBounds (lampBounds (b));
    }
    place (jacks, spectraJacks);
}

juce::String SpectraPanel::bandLabel (float centreHz)
{
    // The test comes before the rounding: 440 gives "440", 999.6 gives "1000" and 1500 gives
    // "1.5k".
    if (centreHz < 1000.0f)
        return juce::String (juce::roundToInt (centreHz));
    // In single precision 2350 / 1000 lies just below 2.35, so that band reads "2.3k".
    return juce::String (centreHz / 1000.0f, 1) + "k";
}

void SpectraPanel::paintContents (juce::Graphics& g)
{
    drawSections (g, spectraSections);

    // The ink is worked out again at every paint, so the labels take up a new finish on the next
    // repaint.
    g.setColour (inkOnFace (currentTheme.legend));
    g.setFont (juce::Font (6.5f));
    for (int b = 0; b < numBands; ++b)
        g.drawText (bandLabel (spectralBandCentres[b]), labelBounds (b), juce::Justification::centred, true);
}

void SpectraPanel::update (const Spectra& module)
{
    for (size_t b = 0; b < numBands; ++b)
        bandLamps[b].follow (module.bandLevels[b].load());
}
} // namespace vexlor
