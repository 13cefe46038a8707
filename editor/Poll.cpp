#include "editor/VexlorEditor.h"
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
#include "panels/ThrusterArrayPanel.h"
#include "panels/TimeRiftPanel.h"
#include "panels/TranslatorPanel.h"
#include "panels/UncertaintyDrivePanel.h"
#include "panels/VectorFieldPanel.h"
#include "panels/VoidChamberPanel.h"
#include "panels/WarpCorePanel.h"
#include "panels/WaveformReactorPanel.h"

// The telemetry poll: lamps, displays, the preset title and the cable animation come here.
void VexlorEditor::timerCallback()
{
    updatePanelTelemetry();
}

namespace
{
// Each panel follows the instance of its own type with the entry's ordinal.
template <typename Panel, typename Module, int count>
void follow (vexlor::PanelBase& panel, const ModulePoolRefs<Module, count>& pool, int ordinal)
{
    if (juce::isPositiveAndBelow (ordinal, count))
        static_cast<Panel&> (panel).update (*pool.module[(size_t) ordinal]);
}
} // namespace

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
