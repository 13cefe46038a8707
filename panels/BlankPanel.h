#pragma once

#include "panels/PanelBase.h"

namespace vexlor
{
// The face of an empty bay: no header, two hexagons in the accent colour.
class BlankPanel : public PanelBase
{
public:
    BlankPanel();
    ~BlankPanel() override;

    void paintContents (juce::Graphics& g) override;
    void addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const override;
};
} // namespace vexlor
