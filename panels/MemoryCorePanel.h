#pragma once

#include "editor/VexlorEditor.h"

namespace vexlor
{
class MemoryCore;

// The looper's faceplate, two bays wide: loop length, quantise grid and tempo, the take display
// (play position and number of recorded notes), the transport switches, CLEAR, and the pitch, gate
// and reset inputs beside the pitch, gate and bar outputs.
class MemoryCorePanel : public PanelBase
{
public:
    MemoryCorePanel (juce::AudioProcessorValueTreeState& state, CableHost* host, int moduleIndex,
                     const VexlorEditor::ModuleEntry& entry, const juce::String& bayLabel, MemoryCore* module);
    ~MemoryCorePanel() override;

    void resized() override;
    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;

    // Follows the module's play position, note count and recording switch; called by the poll.
    void update (const MemoryCore& module);

    // Erases the recorded take; the switches stay as they are.
    void clearTake();

    // The line under the take strip: how many notes the take holds, or how to record one.
    juce::String getTakeLine() const;

    // What update repaints: the take strip when the position or the recording switch moved, and
    // the line under it as well when the note count changed.
    static const juce::Rectangle<int> takeStripArea, takeLineArea;

    MemoryCore* const module;
    std::unique_ptr<LabeledKnob> tempoKnob;
    std::unique_ptr<ModeBox> barsBox, quantiseBox;
    std::unique_ptr<SwitchButton> recButton, playButton, overdubButton;
    juce::TextButton clearButton { "CLEAR" };
    juce::OwnedArray<Jack> jacks; // pitch, gate and reset in; pitch, gate and bar out

    // The take display's copies of what the module published.
    float shownPosition = 0.0f; // fraction of the loop
    int shownCount = 0;         // recorded notes
    bool shownRecording = false;
};
} // namespace vexlor
