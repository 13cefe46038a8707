#include "panels/Drift.h"
#include "panels/Controls.h"
#include "panels/ControlFaces.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"

namespace vexlor::drift
{
Colours Colours::current()
{
    const auto& t = currentTheme;
    return { { t.knobCap.getARGB(), t.accent.getARGB(), t.jackCvColour.getARGB(), t.detail.getARGB(),
               t.gateColour.getARGB(), t.signalColourA.getARGB(), t.signalColourB.getARGB() } };
}

unsigned Colours::changedSince (const Colours& shown) const noexcept
{
    unsigned changed = 0;
    for (size_t i = 0; i < argb.size(); ++i)
        if (argb[i] != shown.argb[i])
            changed |= 1u << i;
    return changed;
}

namespace
{
// The drifting colour of a knob's cap, as knobCapColour picks it; roles 1 to 3 stand still.
unsigned ofCap (int capRole)
{
    if (capRole == 4)
        return gate;
    return capRole >= 1 && capRole <= 3 ? 0u : knobCap;
}
} // namespace

bool mayShow (const juce::Component& component)
{
    if (dynamic_cast<const PanelBase*> (&component) != nullptr)
        return true;
    if (auto* slider = dynamic_cast<const juce::Slider*> (&component))
        return slider->isRotary();
    if (auto* jack = dynamic_cast<const Jack*> (&component))
        return jack->signalKind != 1;
    return false;
}

juce::RectangleList<int> areasOf (const juce::Component& component, unsigned colours)
{
    juce::RectangleList<int> areas;

    if (auto* panel = dynamic_cast<const PanelBase*> (&component))
    {
        panel->addDriftingAreas (areas, colours);
    }
    else if (auto* slider = dynamic_cast<const juce::Slider*> (&component); slider != nullptr && slider->isRotary())
    {
        // The scale reaches the knob's box; the cap, its outline and its pointer lie within its square.
        if ((colours & detail) != 0)
            areas.add (slider->getLocalBounds());
        else if ((colours & ofCap (slider->getProperties().getWithDefault ("caprole", 0))) != 0)
            areas.add (KnobDial (0, 0, slider->getWidth(), slider->getHeight()).capArea());
    }
    else if (auto* jack = dynamic_cast<const Jack*> (&component))
    {
        // The socket's ring, 20 pixels across, with half the input's outline and a pixel beyond.
        const auto kind = jack->signalKind == 2 ? gate : jack->signalKind == 0 ? jackCv : 0u;
        if ((colours & kind) != 0)
            areas.add (juce::Rectangle<float> (25.0f, 25.0f)
                           .withCentre (jack->getSocketPoint().toFloat())
                           .getSmallestIntegerContainer()
                           .getIntersection (jack->getLocalBounds()));
    }

    areas.clipTo (component.getLocalBounds());
    return areas;
}
} // namespace vexlor::drift
