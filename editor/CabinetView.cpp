#include "editor/VexlorEditor.h"
#include "editor/BayGeometry.h"
#include "editor/ShelfTile.h"
#include "engine/ModuleKeys.h"
#include "generators/ModulePresets.h"
#include "modules/AllModules.h"
#include "panels/BlankPanel.h"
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

using namespace vexlor;
using namespace vexlor::bayGeometry;

namespace
{
constexpr int maxBays = 24;
constexpr int minimumDesignWidth = 1544;
constexpr int programComputerHeight = 660;

// The rackable modules, in the order of the shelf. The program computer is not among them: its
// one panel lives in the sidebar.
struct CatalogueRow
{
    const char* code;
    const char* title;
    const char* subtitle;
    int instances;
    int width;
};

constexpr CatalogueRow moduleCatalogue[] = {
    { "midi", "TRANSLATOR", "MIDI TO CONTROL VOLTAGE", 1, 1 },
    { "kbd", "CONTACT PLATE", "CAPACITIVE TOUCH KEYS", 12, 2 },
    { "osc", "WAVEFORM REACTOR", "DUAL FOLDING OSCILLATOR", 24, 1 },
    { "env", "THRUSTER ARRAY", "FOUR INDEPENDENT ENVELOPES", 24, 1 },
    { "lpg", "IRIS GATE", "FOUR OPTOCOUPLER GATES", 24, 1 },
    { "flt", "PRISM", "TRIPLE MORPHING FILTER", 24, 1 },
    { "seq", "FLIGHT PATH", "16-STAGE SEQUENCER", 12, 2 },
    { "rot", "ORBIT", "TWELVE-STAGE CIRCULAR SEQUENCER", 12, 2 },
    { "spc", "SPECTRA", "SIXTEEN-BAND FILTER BANK", 12, 2 },
    { "dly", "TIME RIFT", "DELAY", 24, 1 },
    { "rev", "VOID CHAMBER", "REVERB", 24, 1 },
    { "sou", "UNCERTAINTY DRIVE", "NOISE + RANDOM VOLTAGES", 24, 1 },
    { "pen", "PULSAR", "CLOCK + RATCHET", 24, 1 },
    { "mm", "UTILITY BAY", "FOUR SWAPPABLE BAYS", 24, 1 },
    { "mix", "CONFLUX", "MIXER + PREAMP", 24, 1 },
    { "rtr", "VECTOR FIELD", "QUAD SPATIAL ROUTER", 12, 2 },
    { "loop", "MEMORY CORE", "LOOP RECORDER", 12, 2 },
    { "tws", "WARP CORE", "WAVEFOLDING OSCILLATOR", 24, 1 },
    { "shf", "DOPPLER", "FREQUENCY SHIFTER", 24, 1 },
    { "out", "THE BRIDGE", "OUTPUT + MASTER", 1, 1 },
};

juce::String instanceKey (const juce::String& code, int instance)
{
    for (auto& pool : modulePools)
        if (code == pool.typeCode)
            return pool.instanceName (instance);
    return code; // the single translator and bridge
}

// Most panels take the same arguments; three also take their module.
template <typename Panel>
std::unique_ptr<PanelBase> makePanel (juce::AudioProcessorValueTreeState& state, CableHost* host,
                                      const VexlorEditor::ModuleEntry& entry, const juce::String& bay)
{
    return std::make_unique<Panel> (state, host, entry.moduleIndex, entry, bay);
}

std::unique_ptr<PanelBase> makePanelForType (VexlorProcessor& processor, CableHost* host,
                                             const VexlorEditor::ModuleEntry& entry)
{
    auto& state = processor.getParameterState();
    const auto& type = entry.type;
    const auto bay = instanceLetter (entry.ordinal);
    const auto i = (size_t) entry.ordinal;

    if (type == "midi") return std::make_unique<TranslatorPanel> (host, entry.moduleIndex);
    if (type == "out") return std::make_unique<BridgePanel> (state, host, entry.moduleIndex);
    if (type == "env") return std::make_unique<ThrusterArrayPanel> (state, host, entry.moduleIndex, entry, processor.envelopes.module[i], bay);
    if (type == "loop") return std::make_unique<MemoryCorePanel> (state, host, entry.moduleIndex, entry, bay, processor.loopers.module[i]);
    if (type == "kbd") return std::make_unique<ContactPlatePanel> (state, host, entry.moduleIndex, entry, bay, processor.keyboards.module[i]);
    if (type == "osc") return makePanel<WaveformReactorPanel> (state, host, entry, bay);
    if (type == "lpg") return makePanel<IrisGatePanel> (state, host, entry, bay);
    if (type == "flt") return makePanel<PrismPanel> (state, host, entry, bay);
    if (type == "dly") return makePanel<TimeRiftPanel> (state, host, entry, bay);
    if (type == "rev") return makePanel<VoidChamberPanel> (state, host, entry, bay);
    if (type == "sou") return makePanel<UncertaintyDrivePanel> (state, host, entry, bay);
    if (type == "pen") return makePanel<PulsarPanel> (state, host, entry, bay);
    if (type == "mm") return makePanel<BulkheadPanel> (state, host, entry, bay);
    if (type == "mix") return makePanel<ConfluxPanel> (state, host, entry, bay);
    if (type == "rtr") return makePanel<VectorFieldPanel> (state, host, entry, bay);
    if (type == "tws") return makePanel<WarpCorePanel> (state, host, entry, bay);
    if (type == "shf") return makePanel<DopplerPanel> (state, host, entry, bay);
    if (type == "rot") return makePanel<OrbitPanel> (state, host, entry, bay);
    if (type == "spc") return makePanel<SpectraPanel> (state, host, entry, bay);
    if (type == "seq") return makePanel<FlightPathPanel> (state, host, entry, bay);
    return nullptr;
}
} // namespace

//==============================================================================
void VexlorEditor::buildModuleEntries()
{
    int count = 0;
    for (auto& row : moduleCatalogue)
        count += row.instances;
    moduleEntries.reserve ((size_t) count);

    for (auto& row : moduleCatalogue)
    {
        for (int i = 0; i < row.instances; ++i)
        {
            ModuleEntry entry;
            entry.key = instanceKey (row.code, i);
            entry.type = row.code;
            entry.title = row.title;
            entry.subtitle = row.subtitle;
            entry.ordinal = i;
            entry.width = row.width;
            entry.moduleIndex = processor.moduleIndexForName (entry.key);

            keyMap[entry.key] = (int) moduleEntries.size();
            moduleEntries.push_back (std::move (entry));
        }
    }
}

VexlorEditor::ModuleEntry* VexlorEditor::findEntry (const juce::String& key)
{
    auto found = keyMap.find (key);
    return found != keyMap.end() ? &moduleEntries[(size_t) found->second] : nullptr;
}

PanelBase* VexlorEditor::createPanelForModule (ModuleEntry& entry)
{
    if (entry.panel != nullptr)
        return entry.panel.get();

    entry.panel = makePanelForType (processor, this, entry);
    auto* panel = entry.panel.get();
    if (panel == nullptr)
        return nullptr;

    const auto key = entry.key;
    const auto title = entry.title;
    panel->onModuleDrag = [this, key, title] (PanelBase*, int phase, juce::Point<int> screenPosition)
    {
        handleModuleDrag (key, title, phase, screenPosition);
    };
    // Only a type with factory presets gets a preset button.
    if (! modulePresets (entry.type).empty())
        panel->onPresetButton = [this, key, type = entry.type] (PanelBase* p) { showModulePresetMenu (key, type, p); };
    panel->onContextMenu = [this, key, title] (PanelBase* p) { showPanelContextMenu (key, title, p); };

    content.addChildComponent (panel);
    panel->toBack();

    refreshJacks();
    return panel;
}

//==============================================================================
void VexlorEditor::rebuildCabinet()
{
    const int bays = juce::jlimit (4, maxBays, processor.getCabinetSize());
    const int left = cabinetLeft();
    const auto names = processor.getCabinetModuleNames();

    for (auto& entry : moduleEntries)
        if (entry.panel != nullptr)
            entry.panel->setVisible (false);
    for (auto* blank : blankPanels)
        blank->setVisible (false);

    std::vector<bool> taken ((size_t) bays, false);
    const auto isFree = [&] (int first, int width)
    {
        for (int b = first; b < first + width; ++b)
            if (taken[(size_t) b])
                return false;
        return true;
    };

    juce::StringArray unracked;
    for (const auto& [key, bay] : processor.getCabinetLayout())
    {
        auto* entry = findEntry (key);
        if (entry == nullptr)
            continue;

        // A cabinet stored smaller than the smallest shown one parks its homeless modules on one
        // bay; only the first of them gets it.
        if (bay < 0 || bay + entry->width > bays || ! isFree (bay, entry->width))
        {
            unracked.add (key);
            continue;
        }

        if (auto* panel = createPanelForModule (*entry))
        {
            panel->setBounds (bayBounds (left, bay, entry->width));
            panel->setVisible (true);
        }
        for (int b = bay; b < bay + entry->width; ++b)
            taken[(size_t) b] = true;
    }

    int blank = 0;
    for (int k = 0; k < bays; ++k)
    {
        if (! taken[(size_t) k])
        {
            blankPanels[blank]->setBounds (bayBounds (left, k, 1));
            blankPanels[blank]->setVisible (true);
            ++blank;
        }
    }

    designWidth = std::max (minimumDesignWidth, std::min (bays, 6) * bayWidth + left + (sidebarOpen ? 330 : 38));
    const int rows = (bays + 5) / 6;
    cabinetHeight = rows * rowPitch + firstRowTop;
    content.rows = rows;
    content.drawerEdge = shelfOpen ? 186 : 26;

    const int tiles = rebuildShelfTiles (names, unracked);

    // One row of bays is shorter than the program computer's panel: the open sidebar keeps its
    // full height and the content grows to hold it.
    int sidebarHeight = std::max (40, cabinetHeight - 74);
    if (sidebarOpen)
        sidebarHeight = std::max (sidebarHeight, programComputerHeight);
    designHeight = std::max (cabinetHeight + 14, 66 + sidebarHeight + 22);

    shelfList.setSize (shelfOpen ? 170 : 10, std::max (1, tiles * 98));
    shelfViewport.setBounds (4, 66, shelfOpen ? 178 : 18, std::max (40, designHeight - 74));
    shelfViewport.setVisible (shelfOpen);
    modulesButton.setBounds (4, 42, shelfOpen ? 178 : 18, 20);

    const int sidebarX = designWidth - (sidebarOpen ? 318 : 26);
    computerButton.setBounds (sidebarX, 42, sidebarOpen ? 310 : 18, 20);
    computerButton.setButtonText (sidebarOpen ? juce::String ("COMPUTER") : juce::String::charToString (0x25c2));
    sidebar.setBounds (sidebarX, 66, sidebarOpen ? 310 : 18, sidebarHeight);
    sidebar.setVisible (sidebarOpen);
    if (programComputerPanel != nullptr)
    {
        programComputerPanel->setBounds (0, 0, 300, std::min (sidebar.getHeight(), programComputerHeight));
        programComputerPanel->setVisible (sidebarOpen);
    }
    modulesButton.setButtonText (shelfOpen ? "MODULES" : "?");

    content.setBounds (0, 0, designWidth, designHeight);
    cableOverlay.setBounds (0, 0, designWidth, designHeight);
    cableOverlay.toFront (false);

    applyZoom();

    refreshJacks();
    rebuildCableVisuals();
}

//==============================================================================
namespace
{
const char* const helpHints[] = { "drag a module out of the drawer",
                                  "jack to jack to patch (cables stack)",
                                  "right-click a jack: unpatch" };

juce::Font helpFont() { return juce::Font (10.0f, juce::Font::plain); }
} // namespace

void VexlorEditor::Content::paint (juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    const auto caseBackground = currentTheme.caseBackground;
    const auto caseText = currentTheme.caseText;

    const auto caseTop = caseBackground.brighter (0.08f), caseBottom = caseBackground.darker (0.25f);
    g.setGradientFill (juce::ColourGradient (caseTop, 0.0f, 0.0f, caseBottom, 0.0f, (float) height, false));
    g.fillAll();

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    for (int i = 1; i < rows; ++i)
        g.fillRect (0, 478 + (i - 1) * rowPitch, width, 3);

    const auto drawerShade = juce::Colours::black.withAlpha (0.3f);
    g.setColour (drawerShade);
    g.fillRect (0, 36, drawerEdge, height - 36);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRect (drawerEdge - 1, 36, 1, height - 36);

    if (drawerEdge < 60)
    {
        g.setColour (readableTextOn ({ caseTop.overlaidWith (drawerShade), caseBottom.overlaidWith (drawerShade) },
                                     caseText.withAlpha (0.5f)));
        g.setFont (withKerning (juce::Font (8.5f, juce::Font::plain), 0.2f));
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, (float) drawerEdge * 0.5f, 200.0f));
        g.drawText ("MODULES", (int) ((float) drawerEdge * 0.5f) - 80, 192, 160, 14, juce::Justification::centred, true);
    }

    // The toolbar's row lies at the top of the case, where it is lightest.
    g.setColour (readableTextOn (caseTop, caseText));
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText ("VEXLOR", 14, 8, 340, 22, juce::Justification::left, true);

    const auto help = helpLine();
    if (help.text.isNotEmpty())
    {
        g.setColour (readableTextOn (caseTop, caseText.withAlpha (0.65f)));
        g.setFont (helpFont());
        g.drawText (help.text, help.area, juce::Justification::right, true);
    }
}

VexlorEditor::Content::HelpLine VexlorEditor::Content::helpLine() const
{
    const int left = std::max (getWidth() - 664, toolbarRight + 12);
    const juce::Rectangle<int> area (left, 12, std::max (0, getWidth() - 14 - left), 16);

    juce::String text;
    for (auto* hint : helpHints)
    {
        const auto longer = text.isEmpty() ? juce::String (hint) : text + "   -   " + hint;
        if (helpFont().getStringWidthFloat (longer) > (float) area.getWidth())
            break;
        text = longer;
    }
    return { text, area };
}
