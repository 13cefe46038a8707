#pragma once

#include "panels/Controls.h"
#include "panels/PanelBase.h"
#include <functional>

namespace vexlor
{
class FlightComputer;

// The faceplate of the program computer "prgA", shown in the editor's sidebar, never in a bay.
// Until its controls and slots are built it shows the base's face and header only.
class FlightComputerPanel : public PanelBase
{
public:
    FlightComputerPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                         const juce::String& moduleKey, FlightComputer* module, const juce::String& bayLabel);

    // A click on a program slot, with the slot's index; set by the editor.
    std::function<void (int slot)> slotCallback;

    // The loaded slot the panel shows, -1 before the editor's poll has written one.
    int shownSlot = -1;
};
} // namespace vexlor
