#include "panels/VectorFieldPanel.h"
#include "modules/VectorField.h"
#include "panels/Theme.h"

namespace vexlor
{
namespace
{
using Knobs = std::array<std::unique_ptr<LabeledKnob>, VectorFieldPanel::numSources>;
using Jacks = std::array<std::unique_ptr<Jack>, VectorFieldPanel::numSources>;

// Channel c (from 0) sits one row below channel c - 1; bounds are channel 1's.
constexpr int rowPitch = 84;

struct ChannelKnob
{
    Knobs VectorFieldPanel::*knobs;
    const char* suffix;
    const char* caption;
    juce::Rectangle<int> bounds;
};

const ChannelKnob channelKnobs[] {
    { &VectorFieldPanel::levelKnobs, ".level", "LEVEL", { 12, 50, 50, 56 } },
    { &VectorFieldPanel::angleKnobs, ".angle", "ANGLE", { 64, 52, 46, 52 } },
    { &VectorFieldPanel::radiusKnobs, ".radius", "RADIUS", { 112, 52, 46, 52 } },
    { &VectorFieldPanel::rateKnobs, ".rate", "RATE", { 160, 52, 46, 52 } },
};

const char* const reverseSuffix = ".dir";
const juce::Rectangle<int> firstReverseButton { 210, 64, 38, 20 };

// Channel c's jack of a row is input firstPort + c.
struct ChannelJack
{
    Jacks VectorFieldPanel::*jacks;
    int firstPort;
    PortKind kind;
    const char* caption;
    juce::Point<int> topLeft;
};

const ChannelJack channelJacks[] {
    { &VectorFieldPanel::inputJacks, 0, PortKind::audio, "IN", { 254, 48 } },
    { &VectorFieldPanel::xJacks, 4, PortKind::controlVoltage, "X", { 254, 88 } },
    { &VectorFieldPanel::yJacks, 8, PortKind::controlVoltage, "Y", { 292, 88 } },
};

// Output j, two to a row.
const char* const outputCaptions[] { "FRONT L", "FRONT R", "REAR L", "REAR R" };
juce::Point<int> outputTopLeft (int j) { return { j % 2 == 0 ? 340 : 386, 60 * (j / 2 + 5) }; }

// The largest dot (level 1) has radius 9; its outline reaches 0.6 further and smoothing one pixel.
constexpr int dotReach = 11;
} // namespace

const juce::Rectangle<int> VectorFieldPanel::fieldArea { 350, 60, 222, 210 };
const juce::Rectangle<int> VectorFieldPanel::sourceRepaintArea = fieldArea.expanded (dotReach);

VectorFieldPanel::VectorFieldPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                                    const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
    : PanelBase ("VECTOR FIELD", "QUAD SPATIAL ROUTER", bay)
{
    for (int c = 0; c < numSources; ++c)
    {
        const auto channel = entry.key + juce::String (c + 1);
        for (const auto& spec : channelKnobs)
            (this->*spec.knobs)[(size_t) c] = std::make_unique<LabeledKnob> (state, channel + spec.suffix, spec.caption, 0);

        auto& reverse = reverseButtons[(size_t) c];
        reverse = std::make_unique<juce::TextButton> ("REV");
        reverse->setClickingTogglesState (true);
        reverseAttachments[(size_t) c] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, channel + reverseSuffix, *reverse);

        for (const auto& spec : channelJacks)
            (this->*spec.jacks)[(size_t) c] = std::make_unique<Jack> (host, moduleIndex, spec.firstPort + c, 0, spec.kind, spec.caption);
    }
    for (int j = 0; j < numSources; ++j)
        outputJacks[(size_t) j] = std::make_unique<Jack> (host, moduleIndex, j, 1, PortKind::audio, outputCaptions[j]);

    showMakerBadge = false;

    for (size_t c = 0; c < numSources; ++c)
    {
        for (const auto& spec : channelKnobs)
            addAndMakeVisible (*(this->*spec.knobs)[c]);
        addAndMakeVisible (*reverseButtons[c]);
        for (const auto& spec : channelJacks)
            addAndMakeVisible (*(this->*spec.jacks)[c]);
    }
    for (auto& jack : outputJacks)
        addAndMakeVisible (*jack);
}

VectorFieldPanel::~VectorFieldPanel() = default;

void VectorFieldPanel::resized()
{
    for (int c = 0; c < numSources; ++c)
    {
        const auto row = rowPitch * c;
        for (const auto& spec : channelKnobs)
            (this->*spec.knobs)[(size_t) c]->setBounds (spec.bounds.translated (0, row));
        reverseButtons[(size_t) c]->setBounds (firstReverseButton.translated (0, row));
        for (const auto& spec : channelJacks)
            (this->*spec.jacks)[(size_t) c]->setTopLeftPosition (spec.topLeft.translated (0, row));
    }
    for (int j = 0; j < numSources; ++j)
        outputJacks[(size_t) j]->setTopLeftPosition (outputTopLeft (j));
}

const std::array<juce::Colour, 4>& VectorFieldPanel::sourceColours()
{
    static const std::array<juce::Colour, 4> colours { currentTheme.capColour1, currentTheme.accent,
                                                       juce::Colour (0xff5f9e6e), juce::Colour (0xffd0802e) };
    return colours;
}

void VectorFieldPanel::paintContents (juce::Graphics& g)
{
    for (int k = 1; k <= numSources; ++k)
        drawSection (g, { 8, 46 + rowPitch * (k - 1), 322, 80 }, "CH " + juce::String (k));
    drawSection (g, { 338, 290, 246, 138 }, "QUAD OUTPUTS");
    drawSection (g, { 344, 54, 234, 222 }, "SPATIAL FIELD");

    const auto field = fieldArea.toFloat();
    const auto centre = field.getCentre();
    g.setColour (currentTheme.detail.withAlpha (0.5f));
    g.drawRect (field, 1.0f);
    g.drawLine (centre.x, field.getY(), centre.x, field.getBottom(), 0.6f);
    g.drawLine (field.getX(), centre.y, field.getRight(), centre.y, 0.6f);
    g.setFont (juce::Font (6.5f));
    g.drawText ("FL", 352, 62, 20, 8, juce::Justification::left, true);
    g.drawText ("FR", 550, 62, 20, 8, juce::Justification::right, true);
    g.drawText ("RL", 352, 260, 20, 8, juce::Justification::left, true);
    g.drawText ("RR", 550, 260, 20, 8, juce::Justification::right, true);

    const auto& colours = sourceColours();
    g.setFont (juce::Font (7.0f, juce::Font::bold));
    for (size_t i = 0; i < numSources; ++i)
    {
        const auto& source = sources[i];
        const auto cx = source.x * field.getWidth() * 0.5f + centre.x;
        const auto cy = centre.y - source.y * field.getHeight() * 0.5f;
        const auto r = source.level * 5.0f + 4.0f;
        const juce::Rectangle<float> dot { cx - r, cy - r, 2.0f * r, 2.0f * r };

        g.setColour (colours[i].withAlpha (juce::jlimit (0.0f, 1.0f, source.level * 0.7f + 0.25f)));
        g.fillEllipse (dot);
        g.setColour (colours[i]);
        g.drawEllipse (dot, 1.2f);
        g.drawText (juce::String (i + 1), (int) cx - 6, (int) cy - 4, 12, 8, juce::Justification::centred, true);
    }
}

void VectorFieldPanel::update (const VectorField& module)
{
    for (size_t c = 0; c < numSources; ++c)
    {
        const SourceDot now { module.sourceLevels[c].load(), module.sourceX[c].load(), module.sourceY[c].load() };
        auto& shown = sources[c];
        if (std::abs (now.level - shown.level) > 0.02f || std::abs (now.x - shown.x) > 0.01f
            || std::abs (now.y - shown.y) > 0.01f)
        {
            shown = now;
            repaint (sourceRepaintArea);
        }
    }
}
} // namespace vexlor
