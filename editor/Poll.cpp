#include "editor/VexlorEditor.h"
#include "editor/CabinetImage.h"
#include "engine/FactoryPatches.h"
#include "generators/Morpher.h"
#include "generators/QuickSave.h"
#include "modules/AllModules.h"
#include "panels/BridgePanel.h"
#include "panels/BulkheadPanel.h"
#include "panels/ConfluxPanel.h"
#include "panels/ContactPlatePanel.h"
#include "panels/DopplerPanel.h"
#include "panels/FlightComputerPanel.h"
#include "panels/FlightPathPanel.h"
#include "panels/IrisGatePanel.h"
#include "panels/MemoryCorePanel.h"
#include "panels/OrbitPanel.h"
#include "panels/PrismPanel.h"
#include "panels/PulsarPanel.h"
#include "panels/SpectraPanel.h"
#include "panels/Theme.h"
#include "panels/ThrusterArrayPanel.h"
#include "panels/TimeRiftPanel.h"
#include "panels/TranslatorPanel.h"
#include "panels/UncertaintyDrivePanel.h"
#include "panels/VectorFieldPanel.h"
#include "panels/VoidChamberPanel.h"
#include "panels/WarpCorePanel.h"
#include "panels/WaveformReactorPanel.h"

namespace
{
// The panels' preset names are refreshed every half second.
constexpr int presetNameTicks = 15;

const juce::String titleSeparator { "   -   " };

// Gate pulses travel from source to destination in 13.5 ticks, at most 6 on a cable at a time;
// a burst of edges between two ticks starts at most 4, a little apart.
constexpr float pulseStep = 2.0f / 27.0f;
constexpr float pulseSpacing = 0.02f;
constexpr float pulseGone = 1.02f;
constexpr int maxPulsesInFlight = 6;
constexpr int maxNewPulses = 4;

void advancePulses (CableVisual& visual, int edgeCount)
{
    const int newEdges = edgeCount - visual.lastPulseCount;
    for (int i = 0; i < juce::jmin (newEdges, maxNewPulses); ++i)
        if (visual.pulses.size() < maxPulsesInFlight)
            visual.pulses.add (-pulseSpacing * (float) i);

    visual.lastPulseCount = edgeCount;

    for (auto& position : visual.pulses)
        position += pulseStep;
    visual.pulses.removeIf ([] (float position) { return position > pulseGone; });
}

// Each panel follows the instance of its own type with the entry's ordinal.
template <typename Panel, typename Module, int count>
void follow (vexlor::PanelBase& panel, const ModulePoolRefs<Module, count>& pool, int ordinal)
{
    if (juce::isPositiveAndBelow (ordinal, count))
        static_cast<Panel&> (panel).update (*pool.module[(size_t) ordinal]);
}
} // namespace

// The telemetry poll, 30 times a second: everything the audio thread and the rest of the program
// changed since the last tick reaches the screen here, in this order.
void VexlorEditor::timerCallback()
{
    updateHistoryButtons();

    if (quickSaveLabelDeadline > 0.0 && quickSaveLabelDeadline <= juce::Time::getMillisecondCounterHiRes())
    {
        quickSaveButton.setButtonText ("QUICK SAVE");
        quickSaveLabelDeadline = 0.0;
    }

    updatePanelTelemetry();
    updatePresetTitle();

    // Visuals are missing when the cables arrived while the editor was not showing.
    if (cableOverlay.visuals.isEmpty() && isShowing() && ! processor.createCableSnapshot().empty())
        rebuildCableVisuals();

    if (++tickCounter >= presetNameTicks)
    {
        tickCounter = 0;
        refreshPresetNames();
    }

    if (vexlor::currentThemeIndex == vexlor::auroraThemeIndex)
    {
        vexlor::stepAurora();
        repaintDriftingColours();
    }

    if (cableOverlay.animateSignals)
        animateCableSignals();

    if (auto& unread = processor.getMorpher().unreadSlots; ! unread.isEmpty())
    {
        vexlor::showWarning ("Program slot could not be loaded", unread.joinIntoString ("\n"));
        unread.clear();
    }
}

void VexlorEditor::updatePanelTelemetry()
{
    using namespace vexlor;
    auto& p = processor;

    for (auto& entry : moduleEntries)
    {
        auto* panel = entry.panel.get();
        if (panel == nullptr || ! panel->isVisible())
            continue;

        const auto& type = entry.type;
        const int i = entry.ordinal;

        if (type == "midi") static_cast<TranslatorPanel*> (panel)->update (*p.translator);
        else if (type == "out") static_cast<BridgePanel*> (panel)->update (*p.bridge);
        else if (type == "osc") follow<WaveformReactorPanel> (*panel, p.oscillators, i);
        else if (type == "tws") follow<WarpCorePanel> (*panel, p.warpCores, i);
        else if (type == "env") follow<ThrusterArrayPanel> (*panel, p.envelopes, i);
        else if (type == "lpg") follow<IrisGatePanel> (*panel, p.lowPassGates, i);
        else if (type == "flt") follow<PrismPanel> (*panel, p.filters, i);
        else if (type == "spc") follow<SpectraPanel> (*panel, p.spectralBanks, i);
        else if (type == "shf") follow<DopplerPanel> (*panel, p.shifters, i);
        else if (type == "dly") follow<TimeRiftPanel> (*panel, p.delays, i);
        else if (type == "rev") follow<VoidChamberPanel> (*panel, p.reverbs, i);
        else if (type == "mix") follow<ConfluxPanel> (*panel, p.mixers, i);
        else if (type == "mm") follow<BulkheadPanel> (*panel, p.utilities, i);
        else if (type == "sou") follow<UncertaintyDrivePanel> (*panel, p.noiseSources, i);
        else if (type == "pen") follow<PulsarPanel> (*panel, p.clocks, i);
        else if (type == "kbd") follow<ContactPlatePanel> (*panel, p.keyboards, i);
        else if (type == "rtr") follow<VectorFieldPanel> (*panel, p.quadPanners, i);
        else if (type == "loop") follow<MemoryCorePanel> (*panel, p.loopers, i);
        else if (type == "seq") follow<FlightPathPanel> (*panel, p.sequencers, i);
        else if (type == "rot") follow<OrbitPanel> (*panel, p.orbits, i);
    }

    // The sidebar's program computer is not a module entry: it shows the slot "prgA" loaded last.
    if (programComputerPanel != nullptr)
        if (auto* first = processor.programComputers.module[0])
            if (const int slot = first->loadedSlot.load(); slot != programComputerPanel->shownSlot)
            {
                programComputerPanel->shownSlot = slot;
                programComputerPanel->repaint();
            }
}

void VexlorEditor::updatePresetTitle()
{
    const auto state = settings();
    const auto name = state.getProperty ("patchName").toString();
    juce::String text;

    if (name.isNotEmpty())
    {
        const auto idea = state.getProperty ("patchIdea").toString();
        text = idea.isNotEmpty() ? name + titleSeparator + idea : name;
    }
    else
    {
        const auto& programs = vexlor::getFactoryPatches();
        const int program = processor.getCurrentProgram();
        if (juce::isPositiveAndBelow (program, (int) programs.size()))
            text = programs[(size_t) program].name + titleSeparator + programs[(size_t) program].category;
    }

    if (text.isNotEmpty() && text != presetNameButton.getButtonText())
    {
        presetNameButton.setButtonText (text);
        presetNameButton.setTooltip (text);
    }
}

void VexlorEditor::animateCableSignals()
{
    auto& telemetry = processor.getGraph().telemetry;
    juce::RectangleList<int> moving;

    for (auto& visual : cableOverlay.visuals)
    {
        const int i = visual.cableIndex;
        if (! juce::isPositiveAndBelow (i, vexlor::CableTelemetry::slots))
            continue;

        const auto slot = (size_t) i;
        const float reachBefore = vexlor::CableOverlay::signalReach (visual);
        const float level = telemetry.peak[slot].load (std::memory_order_relaxed);
        bool moved = level != visual.level;
        visual.level = level;

        // The audio thread rewrites the values at the end of every host buffer, each on its own: a
        // trace that mixes two buffers lasts one frame.
        if (visual.isAudio)
        {
            const float colourMix = telemetry.activity[slot].load (std::memory_order_relaxed);
            moved = moved || colourMix != visual.colourMix;
            visual.colourMix = colourMix;
            for (size_t k = 0; k < vexlor::CableTelemetry::scopePoints; ++k)
            {
                const float point = telemetry.scope[slot][k].load (std::memory_order_relaxed);
                moved = moved || point != visual.scope[k];
                visual.scope[k] = point;
            }
        }
        else if (visual.isGate)
        {
            // Travelling pulses move on every tick; the level does not show on a gate cable.
            const bool travelled = ! visual.pulses.isEmpty();
            advancePulses (visual, telemetry.edgeCount[slot].load (std::memory_order_relaxed));
            moved = travelled || ! visual.pulses.isEmpty();
        }

        // Only a signal that moved is drawn again, where it showed until now and where it shows.
        if (moved)
            cableOverlay.addSignalArea (moving, visual, std::max (reachBefore, vexlor::CableOverlay::signalReach (visual)));
    }

    repaintSignalAreas (moving);
}

void VexlorEditor::repaintSignalAreas (const juce::RectangleList<int>& areas)
{
    // Where signals move over much of the cabinet, one repaint of the whole layer costs less
    // than the many pieces.
    juce::int64 pixels = 0;
    for (const auto& area : areas)
        pixels += (juce::int64) area.getWidth() * area.getHeight();
    if (3 * pixels > (juce::int64) cableOverlay.getWidth() * cableOverlay.getHeight())
        repaintCableMotion (cableOverlay.getLocalBounds());
    else
        for (const auto& area : areas)
            repaintCableMotion (area);
}

void VexlorEditor::repaintDriftingColours()
{
    using namespace vexlor;
    const auto colours = drift::Colours::current();
    const auto changed = colours.changedSince (shownDrift);
    if (changed == 0)
        return;
    shownDrift = colours;

    // Beneath the cables: the panels' printing and the controls that draw with the colours.
    if (auto* picture = dynamic_cast<CabinetImage*> (zoomHolder.getCachedComponentImage()))
        picture->repaintDrift (changed);
    else
        content.repaint();

    // The audio signals on the cables, the drop hint of a module drag.
    if ((changed & (drift::signalA | drift::signalB)) != 0 && cableOverlay.animateSignals)
    {
        juce::RectangleList<int> signals;
        for (const auto& visual : cableOverlay.visuals)
            if (visual.isAudio)
                cableOverlay.addSignalArea (signals, visual, CableOverlay::signalReach (visual));
        repaintSignalAreas (signals);
    }
    if ((changed & drift::accent) != 0 && cableOverlay.hintShown)
        repaintCableMotion (cableOverlay.dropBay.getSmallestIntegerContainer().expanded (3));

    // The call-outs, whose browsers and options mark their choices in the accent colour.
    if ((changed & drift::accent) != 0)
    {
        for (auto* child : content.getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                repaintCableMotion (child->getBounds());
        for (auto* child : getChildren())
            if (dynamic_cast<juce::CallOutBox*> (child) != nullptr)
                child->repaint();
    }
}
