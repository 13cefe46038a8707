#pragma once

#include "panels/Controls.h"

namespace vexlor::test
{
// A cable host that writes down every gesture that reaches it, in order.
struct RecordingCableHost : CableHost
{
    juce::StringArray calls;             // "begin LABEL", "drag", "end", "right LABEL"
    std::vector<Jack*> begun;            // the jacks drags began from
    std::vector<juce::Point<int>> points; // the screen points of drags and ends

    void beginCableDrag (Jack* jack) override
    {
        calls.add ("begin " + jack->label);
        begun.push_back (jack);
    }
    void dragCableTo (juce::Point<int> p) override
    {
        calls.add ("drag");
        points.push_back (p);
    }
    void endCableDrag (juce::Point<int> p) override
    {
        calls.add ("end");
        points.push_back (p);
    }
    void jackRightClicked (Jack* jack) override { calls.add ("right " + jack->label); }
};
} // namespace vexlor::test
