#pragma once

#include "panels/FlightPathPanel.h"

namespace vexlor
{
class Orbit;

// The faceplate of the circular sequencer (type code "rot"): the track's controls down the left
// edge and its twelve stages on a ring, stage 1 at the top and the rest clockwise, each knob with
// its lamp outside it.
class OrbitPanel : public PanelBase
{
public:
    OrbitPanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel);
    ~OrbitPanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;

    // Follows the stage the module is playing; called by the editor's poll.
    void update (const Orbit& module);

    static constexpr int stageCount = 12;

    // Where stage k (from 0) sits on a ring of the given radius around the ring's centre.
    static juce::Point<int> onRing (int k, float radius);

    FlightPathPanel::Row track;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbitPanel)
};
} // namespace vexlor
