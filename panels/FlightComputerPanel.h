#pragma once

#include "panels/Controls.h"
#include "panels/PanelBase.h"
#include <functional>

namespace vexlor
{
class FlightComputer;

// The faceplate of the program computer "prgA", shown in the editor's sidebar, never in a bay:
// its clock and order, the eight program slots as round buttons with the loaded one lit, and the
// advance input and change output. A click on a slot goes to the editor, which offers the slot's
// patches.
class FlightComputerPanel : public PanelBase
{
public:
    FlightComputerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                         const juce::String& moduleKey, FlightComputer* module, const juce::String& bayLabel);
    ~FlightComputerPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;
    void mouseDown (const juce::MouseEvent& e) override;

    // A click on a program slot, with the slot's index; set by the editor.
    std::function<void (int slot)> slotCallback;

    // The loaded slot the panel shows, -1 before the editor's poll has written one.
    int shownSlot = -1;

    static constexpr int slotCount = 8;

    // The square that holds slot i's circle: two rows of four.
    static juce::Rectangle<float> slotSquare (int i);

    // The slot drawn lit: the module's loaded slot, limited to the eight there are.
    int litSlot() const;

    juce::OwnedArray<LabeledKnob> knobs; // RATE, SLOTS, MORPH
    std::unique_ptr<ModeBox> orderBox;
    std::unique_ptr<SwitchButton> runButton;
    juce::OwnedArray<Jack> jacks;        // ADV, CHG

private:
    FlightComputer* const module;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlightComputerPanel)
};
} // namespace vexlor
