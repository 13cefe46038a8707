#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One drawn cable: where it runs, its colour and the signal it carries, as the editor last saw it.
struct CableVisual
{
    juce::Point<float> start; // the source (output) socket, in overlay coordinates
    juce::Point<float> end; // the destination (input) socket
    juce::uint32 colour = 0;
    int cableIndex = 0; // position in the graph's cable list; telemetry exists for 0 to 191
    float level = 0.0f;
    float colourMix = 0.0f;
    bool isAudio = false;
    bool isGate = false; // neither flag: control voltage
    int lastPulseCount = 0;
    juce::Array<float> pulses; // positions of travelling gate pulses, 0 at the source
    float scope[64] {};
};

namespace vexlor
{
// The cable layer over the whole cabinet, in content coordinates. It never takes the mouse; the
// editor writes its members and repaints it. Drawing comes with the cable gestures.
class CableOverlay : public juce::Component
{
public:
    CableOverlay() { setInterceptsMouseClicks (false, false); }

    juce::Array<CableVisual> visuals;
    bool dragging = false;
    juce::Point<float> dragStart;
    juce::Point<float> dragEnd;
    juce::uint32 dragColour = 0xffcc8833;
    bool hintShown = false;
    bool hintRemove = false;
    juce::Rectangle<float> hintBox;
    juce::Rectangle<float> dropBay;
    juce::String hintLabel;
    bool animateSignals = false; // FLOW
};
} // namespace vexlor
