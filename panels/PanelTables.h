#pragma once

#include "engine/Module.h"
#include "panels/Controls.h"
#include "panels/PanelBase.h"
#include "panels/Theme.h"
#include <array>
#include <iterator>
#include <memory>

// A panel lists its controls and its printing as tables in its own pixel coordinates, one row per
// control: what it is bound to and where it sits. These build the controls from the rows, make
// them the panel's children and put them where the rows say.
namespace vexlor
{
// Knobs, mode boxes and switches name their parameter by the suffix that follows a prefix: the
// instance key, or the key and a channel number.
struct KnobRow
{
    const char* caption;
    const char* suffix;
    juce::Rectangle<int> bounds;
    int capRole = 0;
};

struct ModeBoxRow
{
    const char* suffix;
    juce::StringArray items; // the display names of the parameter's choices, in its order
    juce::Rectangle<int> bounds;
};

struct SwitchRow
{
    const char* text;
    const char* suffix;
    juce::Rectangle<int> bounds;
};

struct JackRow
{
    const char* caption;
    int port; // the index in the module's input list or its output list
    int isOutput;
    PortKind kind;
    juce::Point<int> topLeft;
};

// A captioned section box, and a legend printed in the finish's legend colour.
struct SectionRow
{
    juce::Rectangle<int> box;
    const char* caption;
};

struct LegendRow
{
    const char* text;
    juce::Rectangle<int> box;
    float fontHeight;
    juce::Justification justification = juce::Justification::centredLeft;
};

//==============================================================================
std::unique_ptr<LabeledKnob> makeKnob (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                       const KnobRow& row);
std::unique_ptr<ModeBox> makeModeBox (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                      const ModeBoxRow& row);
std::unique_ptr<SwitchButton> makeSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& prefix,
                                          const SwitchRow& row);
// portOffset moves the port along, for a jack repeated per channel.
std::unique_ptr<Jack> makeJack (CableHost* host, int moduleIndex, const JackRow& row, int portOffset = 0);

// Every row of a table, in table order, appended to a list.
template <typename Table>
void addKnobs (juce::OwnedArray<LabeledKnob>& knobs, juce::AudioProcessorValueTreeState& state,
               const juce::String& prefix, const Table& table)
{
    for (const KnobRow& row : table)
        knobs.add (makeKnob (state, prefix, row).release());
}

template <typename Table>
void addModeBoxes (juce::OwnedArray<ModeBox>& boxes, juce::AudioProcessorValueTreeState& state,
                   const juce::String& prefix, const Table& table)
{
    for (const ModeBoxRow& row : table)
        boxes.add (makeModeBox (state, prefix, row).release());
}

template <typename Table>
void addJacks (juce::OwnedArray<Jack>& jacks, CableHost* host, int moduleIndex, const Table& table, int portOffset = 0)
{
    for (const JackRow& row : table)
        jacks.add (makeJack (host, moduleIndex, row, portOffset).release());
}

//==============================================================================
// Where a row puts its control; a jack keeps its own size.
inline juce::Rectangle<int> boundsOf (juce::Rectangle<int> bounds) { return bounds; }
inline juce::Rectangle<int> boundsOf (const KnobRow& row) { return row.bounds; }
inline juce::Rectangle<int> boundsOf (const ModeBoxRow& row) { return row.bounds; }
inline juce::Rectangle<int> boundsOf (const SwitchRow& row) { return row.bounds; }
inline juce::Rectangle<int> boundsOf (const JackRow& row)
{
    return { row.topLeft.x, row.topLeft.y, Jack::width, Jack::height };
}

// The control a list holds, however it holds it.
template <typename Control> Control& controlOf (Control& control) { return control; }
template <typename Control> Control& controlOf (Control* control) { return *control; }
template <typename Control> Control& controlOf (std::unique_ptr<Control>& control) { return *control; }

// Puts the list's control i where row i of the table says, moved by the offset (a channel's band).
template <typename Controls, typename Table>
void place (Controls& controls, const Table& table, juce::Point<int> offset = {})
{
    auto row = std::begin (table);
    for (auto& control : controls)
        controlOf (control).setBounds (boundsOf (*row++) + offset);
}

// Puts channel c's control of a list held per channel where the row says, bandPitch × c further
// down: the row gives the first channel's place.
template <typename Controls, typename Row>
void placeInBands (Controls& perChannel, const Row& row, int bandPitch)
{
    int band = 0;
    for (auto& control : perChannel)
        controlOf (control).setBounds (boundsOf (row).translated (0, bandPitch * band++));
}

//==============================================================================
// Makes each child, or each child of a list, a visible child of the panel, in the order given.
inline void showChild (juce::Component& panel, juce::Component& child) { panel.addAndMakeVisible (child); }

template <typename Control>
void showChild (juce::Component& panel, const std::unique_ptr<Control>& child) { panel.addAndMakeVisible (*child); }

template <typename Control>
void showChild (juce::Component& panel, juce::OwnedArray<Control>& children)
{
    for (auto* child : children)
        panel.addAndMakeVisible (child);
}

template <typename Control, size_t count>
void showChild (juce::Component& panel, std::array<Control, count>& children)
{
    for (auto& child : children)
        showChild (panel, child);
}

template <typename... Children>
void showChildren (juce::Component& panel, Children&... children)
{
    (showChild (panel, children), ...);
}

//==============================================================================
template <typename Table>
void drawSections (juce::Graphics& g, const Table& table)
{
    for (const SectionRow& row : table)
        PanelBase::drawSection (g, row.box, row.caption);
}

template <typename Table>
void printLegends (juce::Graphics& g, const Table& table)
{
    g.setColour (inkOnFace (currentTheme.legend));
    for (const LegendRow& row : table)
    {
        g.setFont (juce::Font (row.fontHeight));
        g.drawText (row.text, row.box, row.justification, true);
    }
}
} // namespace vexlor
