/*
 * Sorts the factory patches into columns once, in the constructor, then draws them and turns a
 * click back into an index in the factory list. Painting and hit-testing work from the same pitch
 * constants, so the cell drawn under the pointer is the one a click picks. Mouse movement stores
 * only the pointer's position; paint() works out from it which cell to light.
 */
#include "editor/PresetBrowser.h"
#include "engine/FactoryPatches.h"
#include "panels/Theme.h"

PresetBrowser::PresetBrowser (int program, std::function<void (int)> pick)
    : currentProgram (program), onPick (std::move (pick))
{
    // A new column at every change of category, so the columns keep the list's order.
    const auto& patches = vexlor::getFactoryPatches();
    for (int i = 0; i < (int) patches.size(); ++i)
    {
        // Only the last column is compared, so a category that came back later in the list would
        // get a second column under the same title.
        if (columns.empty() || columns.back().category != patches[(size_t) i].category)
            columns.push_back ({ patches[(size_t) i].category, {} });
        columns.back().entries.push_back ({ patches[(size_t) i].name, i });
    }

    size_t longest = 0;
    for (const auto& column : columns)
        longest = std::max (longest, column.entries.size());

    // Three columns with at most 10 entries give 468 by 204 pixels: 3 * 152 + 12 and 10 * 17 + 34.
    setSize ((int) columns.size() * columnPitch + 12, (int) longest * rowPitch + 34);
}

PresetBrowser::~PresetBrowser() = default;

juce::Rectangle<int> PresetBrowser::cellBounds (int column, int row)
{
    return { 8 + columnPitch * column, firstRowY + rowPitch * row, 148, rowPitch };
}

int PresetBrowser::entryAt (juce::Point<int> position) const
{
    // Columns are counted from 2 pixels left of their cells, so a click in the gap between two
    // columns goes to the one on its right.
    if (position.x < 6 || position.y < firstRowY)
        return -1;

    // The check above keeps both differences from going negative, since division rounds towards
    // zero and would put a point just outside into column or row 0. Point (160, 45) gives column
    // 154 / 152 = 1 and row 21 / 17 = 1.
    const auto column = (size_t) ((position.x - 6) / columnPitch);
    const auto row = (size_t) ((position.y - firstRowY) / rowPitch);
    // Columns differ in length, so the space below a short one picks nothing. The column test must
    // come first, as it guards the lookup in the row test.
    if (column >= columns.size() || row >= columns[column].entries.size())
        return -1;

    return columns[column].entries[row].index;
}

void PresetBrowser::mouseMove (const juce::MouseEvent& e)
{
    hover = e.getPosition();
    repaint();
}

void PresetBrowser::mouseExit (const juce::MouseEvent&)
{
    // This point lies left of and above every cell, so nothing lights.
    hover = { -1, -1 };
    repaint();
}

void PresetBrowser::mouseUp (const juce::MouseEvent& e)
{
    const auto index = entryAt (e.getPosition());
    if (index < 0)
        return;

    // The pick reloads the whole patch; the box closes after it, and only while it still exists.
    const juce::Component::SafePointer<PresetBrowser> self (this);
    if (onPick)
        onPick (index);

    if (self != nullptr)
        if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
}

void PresetBrowser::paint (juce::Graphics& g)
{
    const juce::Colour background { 0xff1a1a1f };
    g.fillAll (background);

    const auto accent = vexlor::currentTheme.accent;
    const auto currentFill = accent.withAlpha (0.85f);
    // The fill is translucent, so the name's contrast is judged against the fill blended over the
    // background.
    const auto currentName = vexlor::readableTextOn (background.overlaidWith (currentFill), juce::Colours::white);
    for (int c = 0; c < (int) columns.size(); ++c)
    {
        const auto x = 8 + columnPitch * c;
        g.setColour (vexlor::readableTextOn (background, accent));
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText (columns[(size_t) c].category, x + 4, 5, 140, 16, juce::Justification::centredLeft, true);

        g.setFont (juce::Font (11.0f));
        for (int r = 0; r < (int) columns[(size_t) c].entries.size(); ++r)
        {
            const auto& entry = columns[(size_t) c].entries[(size_t) r];
            const auto cell = cellBounds (c, r);
            const bool current = entry.index == currentProgram;

            if (current)
            {
                g.setColour (currentFill);
                g.fillRect (cell);
            }
            // The lit band is 152 pixels wide, one full pitch from 2 pixels left of the cell,
            // matching entryAt().
            if (hover.x >= x - 2 && hover.x < x + 150 && hover.y >= cell.getY() && hover.y < cell.getBottom())
            {
                g.setColour (juce::Colours::white.withAlpha (0.08f));
                g.fillRect (cell);
            }

            g.setColour (current ? currentName : juce::Colour (0xffd8d6d0));
            g.drawText (entry.name, x + 6, cell.getY(), 136, rowPitch, juce::Justification::centredLeft, true);
        }
    }
}
