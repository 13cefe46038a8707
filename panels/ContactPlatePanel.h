#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class ContactPlate;

// The faceplate of the touch keyboard (type code "kbd"): fifteen hexagonal pads played with the
// mouse, the height of the touch within the pads giving the pressure. The panel writes each touch
// straight into its module.
class ContactPlatePanel : public PanelBase
{
public:
    ContactPlatePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                       const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel, ContactPlate* module);
    ~ContactPlatePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Follows the module's gate lamp; called by the editor's poll.
    void update (const ContactPlate& module);

    // A touch at a point of the panel: a press, or a drag (pressed false) that only changes the
    // pressure while it stays on the touched pad. Points outside the pads are ignored.
    void touchAt (juce::Point<float> position, bool pressed);

    static constexpr int padCount = 15;

    int getTouchedPad() const noexcept { return touchedPad; }

    SemitoneStepper transposeStepper;
    std::unique_ptr<LabeledKnob> glideKnob;
    juce::OwnedArray<Jack> jacks; // PITCH, PULSE, PRESS
    Led gateLamp;                 // the keyboard's gateLamp: lit while a pad is touched

private:
    void releaseTouch();

    ContactPlate* const module;
    int touchedPad = -1;      // -1 while no pad is touched
    bool pressInHeader = false; // the gesture belongs to the panel base: a drag of the panel or its menus

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContactPlatePanel)
};
} // namespace vexlor
