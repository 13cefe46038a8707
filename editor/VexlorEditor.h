#pragma once

#include "engine/VexlorProcessor.h"
#include "panels/CableOverlay.h"
#include "panels/Controls.h"
#include "panels/PanelBase.h"
#include "panels/VexlorLookAndFeel.h"
#include <map>

namespace vexlor
{
class BlankPanel;
class FlightComputerPanel;
class ShelfTile;
struct ModulePreset;
} // namespace vexlor

// The plug-in's editor: the toolbar, the cabinet of panels with the module shelf and the
// program-computer sidebar, the cable layer, the telemetry poll and the zoom. Everything draws
// into one content component at a design size and is shown scaled by the zoom inside a viewport.
// Message thread only.
//
// The members and declarations are grouped by concern; each concern's definitions live in a
// source file of its own (named in the section's heading).
class VexlorEditor : public juce::AudioProcessorEditor,
                     public vexlor::CableHost,
                     private juce::Timer
{
public:
    explicit VexlorEditor (VexlorProcessor& owner);
    ~VexlorEditor() override;

    //==============================================================================
    // Window and construction (VexlorEditor.cpp)
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    // Re-reads the held knobs and "animOn" from the state and brings the animator and the
    // ANIMATE button in line with them.
    void syncAnimationState();
    void onHeldKnobsChanged();

    // Every change of finish goes through here: the finish's colours reach the look-and-feel and,
    // through a look-and-feel change sent down the content's tree, every widget already built
    // (a combo box copies its text colour into its label only then) and every cached face.
    void applyFinish (int finish);

    //==============================================================================
    // Cabinet view (CabinetView.cpp)

    // One rackable module instance; built once, in catalogue order. The entry owns the panel,
    // which is created the first time the module is racked.
    struct ModuleEntry
    {
        juce::String key;
        juce::String type;
        juce::String title;
        juce::String subtitle;
        int ordinal = 0;
        int width = 1;
        int moduleIndex = -1;
        std::unique_ptr<vexlor::PanelBase> panel;
    };

    // The zoomed drawing surface: the case behind the bays, the drawer shading and the case texts.
    class Content : public juce::Component
    {
    public:
        // Its case covers all of it, opaque in every finish: painting what lies behind it, JUCE
        // then passes it by instead of looking through the hundreds of controls on it for opaque
        // ones, as it would on every repaint.
        Content() { setOpaque (true); }

        void paint (juce::Graphics& g) override;

        // The help line right of the toolbar: as many of its hints as fit, none where not even the
        // first does.
        struct HelpLine
        {
            juce::String text;
            juce::Rectangle<int> area;
        };
        HelpLine helpLine() const;

        int rows = 0;
        int drawerEdge = 186; // where the drawer's shading ends
        int toolbarRight = 0; // the right edge of the last toolbar button
    };

    void buildModuleEntries();
    vexlor::PanelBase* createPanelForModule (ModuleEntry& entry);
    void rebuildCabinet();
    ModuleEntry* findEntry (const juce::String& key);

    const std::vector<ModuleEntry>& getModuleEntries() const noexcept { return moduleEntries; }
    int getDesignWidth() const noexcept { return designWidth; }
    int getDesignHeight() const noexcept { return designHeight; }
    int getCabinetHeight() const noexcept { return cabinetHeight; }
    int cabinetLeft() const noexcept { return shelfOpen ? 198 : 38; }
    Content& getContent() noexcept { return content; }

    //==============================================================================
    // Toolbar (Toolbar.cpp)

    // A toolbar button that runs its own function on a right press instead of clicking.
    class DiceButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;
        void mouseDown (const juce::MouseEvent& event) override;

        std::function<void()> onRightClick;
    };

    // The history arrows' enabled states and tooltips, from the undo history.
    void updateHistoryButtons();

    // One step back (-1) or forward (+1) through the undo history, taking the restored finish along.
    void stepHistory (int delta);

    // After a patch and its look replaced the running one (a history step, a library load): the
    // history arrows, the cables in the look's colours and the whole content.
    void showReplacedPatch();

    // The dice roll behind RANDOM: a finish and a cable colour set when the options ask for them,
    // then a fresh random patch, all drawn from the system generator.
    void rollRandomPatch();

    // QUICK SAVE: saves the running patch under a new name and shows the outcome on the button.
    void quickSavePatch();

    void onFlowClicked();

    //==============================================================================
    // Zoom, fit and full screen (Zoom.cpp)
    static constexpr double zoomStep = 1.15; // one press of "-" or "+"

    void setZoom (double z);
    void applyZoom();
    double getFitZoom() const;
    double getZoom() const noexcept { return zoom; }

    // The fit rule for one display (none: 1.0): the largest zoom at which a content of the given
    // size, with the window's frame around it, fits the display's user area. Not clamped.
    static double fitZoomFor (const juce::Displays::Display* display, juce::BorderSize<int> frame,
                              int contentWidth, int contentHeight);

    // Full screen needs a resizable window around the editor; elsewhere it does nothing.
    void setFullScreen (bool on);
    void toggleFullScreen(); // on when there is no resizable window to ask

    // F11, or Ctrl+F with any other modifiers, toggles full screen; not from a text field.
    bool keyPressed (const juce::KeyPress& key) override;

    // The window the editor sits in, when it is a resizable one (full screen needs it).
    juce::ResizableWindow* getResizableWindow() const;

    // Moves that window, frame and all, back onto the display it mostly lies on, unless it is full
    // screen. FIT, a zoom that resized the window and the stand-alone application's first showing
    // of it run this.
    void keepWindowOnItsDisplay();

    //==============================================================================
    // Cable gestures and visuals (CableGestures.cpp)
    void beginCableDrag (vexlor::Jack* jack) override;
    void dragCableTo (juce::Point<int> screenPosition) override;
    void endCableDrag (juce::Point<int> screenPosition) override;
    void jackRightClicked (vexlor::Jack* jack) override;
    void rebuildCableVisuals();

    // Collects every jack under the content again, hidden panels' too.
    void refreshJacks();
    const juce::Array<vexlor::Jack*>& getJacks() const noexcept { return jacks; }

    // The first jack in the list with these indices and direction, or null.
    vexlor::Jack* findJack (int moduleIndex, int jackIndex, int isOutput) const;
    // The first showing jack of that direction whose screen bounds hold the point, or null.
    vexlor::Jack* findJackAt (juce::Point<int> screenPosition, int isOutput) const;

    vexlor::CableOverlay& getCableOverlay() noexcept { return cableOverlay; }

    // Repaints an area of the cable layer where only the signals, the dragged cable or the drop
    // hint changed: the picture of the cabinet beneath them stays valid.
    void repaintCableMotion (juce::Rectangle<int> area);

    //==============================================================================
    // Module shelf and module drag (ModuleShelf.cpp)

    // One step of a module drag from a shelf tile or a panel's header: phase 0 starts it, 1 moves
    // it, 2 drops it. The drag text names what is dragged: "type:" and a type code for a type tile,
    // else the module's key. Only callbacks with the drag text of the drag in progress count.
    void handleModuleDrag (const juce::String& text, const juce::String& title, int phase, juce::Point<int> screenPosition);

    // The bay a module dropped at this point in content pixels would aim for, or -1.
    int slotAt (juce::Point<float> contentPoint) const;

    // Replaces the shelf's tiles for the cabinet's modules and the unracked ones; returns the count.
    int rebuildShelfTiles (const juce::StringArray& cabinetNames, const juce::StringArray& unracked);

private:
    // A tile whose drag is in progress outlives the rebuilds that replace the shelf's tiles, out of
    // the shelf, so that the drag still ends in its drop.
    std::unique_ptr<vexlor::ShelfTile> tileInDrag;

public:

    //==============================================================================
    // Menus (Menus.cpp: the toolbar's and the panels' menus; PresetMenu.cpp: the module preset menu)
    void showSlotMenu (int slot);
    void showSystemMenu();
    void showThemeMenu();
    void showModulePresetMenu (const juce::String& key, const juce::String& type, vexlor::PanelBase* panel);
    void showPanelContextMenu (const juce::String& key, const juce::String& title, vexlor::PanelBase* panel);

    //==============================================================================
    // Browsers and option call-outs (Browsers.cpp)

    // Each opens its browser or call-out in a box on the screen, pointing at its toolbar button;
    // the box owns what it shows, and the opener returns at once.
    void showPresetBrowser();
    void showLibraryBrowser();
    void showRandomOptions();
    void showRepatchOptions();
    void showReknobOptions();
    void showAnimateOptions();

    // The library's load: the file's patch as one undoable step, with the look the global
    // setting asks for. A file that holds no patch changes nothing.
    void onLibraryFileChosen (const juce::File& file);

    //==============================================================================
    // Module presets (PresetMenu.cpp)

    // Brings the racked panels' preset names up to date; the poll calls it every half second.
    void refreshPresetNames();

    // What the module preset menu does; every change of knobs ends with refreshPresetNames.
    juce::String presetNameFor (const juce::String& key, const juce::String& type);
    void applyFactoryModulePreset (const juce::String& key, const vexlor::ModulePreset& preset);
    void applyUserModulePreset (const juce::String& key, const juce::String& type, const juce::String& name);
    void deleteUserModulePreset (const juce::String& type, const juce::String& name);
    void copyModuleToClipboard (const juce::String& key, const juce::String& type);
    void applyModulePresetText (const juce::String& key, const juce::String& text);
    void resetModule (const juce::String& key);

    // The dialog that saves a module's knobs as a user preset of its type. Its Save writes the file
    // and stays open while the name leaves no file name or the write fails (saying why); its
    // result reaches the editor only while both still exist.
    void askSavePreset (const juce::String& key, const juce::String& type);
    void onSavePresetDialogResult (int result, juce::AlertWindow* dialog);
    juce::AlertWindow* getSavePresetDialog() const noexcept { return savePresetDialog.get(); }

private:
    // A pop-up menu whose items run actions: each item takes the next result id, and the chosen
    // item's action runs once the menu has closed, only while the editor still exists.
    struct ActionMenu
    {
        juce::PopupMenu menu;
        std::vector<std::function<void()>> actions;

        void add (const juce::String& text, bool enabled, bool ticked, std::function<void()> action);
        void add (juce::PopupMenu& subMenu, const juce::String& text, bool enabled, bool ticked, std::function<void()> action);
    };
    void showActionMenu (ActionMenu menu, const juce::PopupMenu::Options& options);

    // Shows a browser or call-out in a box on the screen, pointing at the button, at the size of
    // pop-ups (popUpScale), no larger than fits the display.
    void showCallOut (std::unique_ptr<juce::Component> shown, const juce::Component& button);

    // Pop-ups that hold text follow the cabinet's zoom only above 1: below, they keep the size
    // they have at zoom 1, so that their text stays legible on a small screen.
    double popUpScale() const noexcept { return std::max (zoom, 1.0); }
    //==============================================================================
    // Telemetry poll (Poll.cpp)
public:
    // One tick of the 30 Hz poll; public so that a test can step the poll without waiting for it.
    void timerCallback() override;

private:
    // Brings the visible panels' lamps and displays and the sidebar's slot up to the modules.
    void updatePanelTelemetry();

    // The preset-name button: the patch's name (and how it came about), or the factory program's.
    void updatePresetTitle();

    // Level, activity, scope and travelling pulses of every drawn cable that has telemetry.
    void animateCableSignals();

    // After a step of the animated finish: repaints what shows the drifting colours that changed
    // since the window last showed them, and nothing when none did.
    void repaintDriftingColours();
    void repaintSignalAreas (const juce::RectangleList<int>& areas);
    vexlor::drift::Colours shownDrift; // as the window shows them

    //==============================================================================
    // Construction steps (VexlorEditor.cpp)
    void buildToolbar();
    juce::ValueTree settings() const { return processor.getParameterState().state; }

    // Members, in construction order.
    std::vector<ModuleEntry> moduleEntries;
    std::map<juce::String, int> keyMap;

    VexlorProcessor& processor;
    vexlor::VexlorLookAndFeel lookAndFeel;
    Content content;

    // Cabinet: the empty-bay faces, the shelf drawer and the sidebar.
    juce::OwnedArray<vexlor::BlankPanel> blankPanels;
    juce::OwnedArray<vexlor::ShelfTile> shelfTiles;
    juce::Viewport shelfViewport;
    juce::Component shelfList;
    juce::TextButton modulesButton;
    bool shelfOpen = true;
    juce::Component sidebar;
    juce::TextButton computerButton;
    std::unique_ptr<vexlor::FlightComputerPanel> programComputerPanel;
    bool sidebarOpen = false;

    vexlor::CableOverlay cableOverlay;

    // Toolbar; buildToolbar adds the buttons to the content in the toolbar's own order.
    juce::TextButton presetNameButton;
    juce::TextButton systemButton { "SYSTEM" };
    juce::TextButton previousProgramButton { "<" };
    juce::TextButton nextProgramButton { ">" };
    juce::TextButton libraryButton { "LIBRARY" };
    juce::TextButton quickSaveButton { "QUICK SAVE" };
    juce::TextButton historyBackButton;
    juce::TextButton historyForwardButton;
    double quickSaveLabelDeadline = 0.0; // milliseconds of getMillisecondCounterHiRes, 0 when none
    juce::TextButton flowButton { "FLOW" };
    juce::TextButton themeButton { "THEME" };
    DiceButton randomButton { "RANDOM" };
    DiceButton repatchButton { "REPATCH" };
    DiceButton reknobButton { "REKNOB" };
    DiceButton animateButton { "ANIMATE" };
    juce::TextButton zoomOutButton { "-" };
    juce::TextButton zoomInButton { "+" };
    juce::TextButton fitButton { "FIT" };
    juce::TextButton fullButton { "FULL" };

    double savedZoom = 0.0; // the zoom to restore on leaving full screen, 0 when none

    // The fit that follows entering full screen, a moment later, while the window is still full
    // screen; it goes with the editor.
    struct FullScreenFit : juce::Timer
    {
        explicit FullScreenFit (VexlorEditor& owner) : editor (owner) {}
        void timerCallback() override;
        VexlorEditor& editor;
    } fullScreenFit { *this };

    int tickCounter = 0;

    // Cable gestures.
    juce::Array<vexlor::Jack*> jacks;
    vexlor::Jack* draggedJack = nullptr;
    juce::String dragText; // the module drag in progress, empty when none

    // Geometry and zoom.
    int designWidth = 1824;
    int designHeight = 936;
    int cabinetHeight = 0;
    double zoom = 1.0;
    juce::Viewport outerViewport;
    juce::Component zoomHolder;

    // Shows the tooltips of the editor and of its call-outs on the screen, above both, at the
    // pop-ups' size: JUCE would draw a tip at the scale of the component it is about.
    struct Tooltips : juce::TooltipWindow
    {
        Tooltips() : juce::TooltipWindow (nullptr) {}
        float getDesktopScaleFactor() const override
        {
            return std::max (juce::TooltipWindow::getDesktopScaleFactor(), juce::Desktop::getInstance().getGlobalScaleFactor());
        }
    } tooltipWindow;

    // The call-out boxes open on the screen; they close with the editor.
    std::vector<juce::Component::SafePointer<juce::CallOutBox>> openCallOuts;

    // Menus: the open preset-save dialog, if any; it goes before the look-and-feel it draws with.
    std::unique_ptr<juce::AlertWindow> savePresetDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VexlorEditor)
};

// Cable gestures (CableGestures.cpp): audio joins only audio; control voltages and gates mix freely.
bool cableKindsCompatible (int kindA, int kindB);
