#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class VectorField;

// The quad panner's faceplate, two bays wide: level, angle, radius, rate and direction with an
// input and its two position inputs for each of four sources, the four speaker outputs, and the
// field where each source is a dot placed by its position and sized by its level.
class VectorFieldPanel : public PanelBase
{
public:
    VectorFieldPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                      const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~VectorFieldPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;

    // Follows the sources the module published; called by the editor's poll.
    void update (const VectorField& module);

    // The dot colours of sources 1 to 4, taken at the first call (the first paint of any quad
    // panner) and kept for the life of the program, whatever finish comes later.
    static const std::array<juce::Colour, 4>& sourceColours();

    // The field, and what update repaints when a source moves: the field grown by the reach of
    // the largest dot at its edge (radius, outline and smoothing), so a dot leaves no trail.
    static const juce::Rectangle<int> fieldArea, sourceRepaintArea;

    static constexpr int numSources = 4;

    std::array<std::unique_ptr<LabeledKnob>, numSources> levelKnobs, angleKnobs, radiusKnobs, rateKnobs;
    std::array<std::unique_ptr<SwitchButton>, numSources> reverseButtons;
    std::array<std::unique_ptr<Jack>, numSources> inputJacks, xJacks, yJacks;
    juce::OwnedArray<Jack> outputJacks; // front left, front right, rear left, rear right

    // What the field shows of each source: its level (0 to 1) and its position (-1 to 1 each way).
    struct SourceDot
    {
        float level = 0.0f, x = 0.0f, y = 0.0f;
    };
    std::array<SourceDot, numSources> sources;
};
} // namespace vexlor
