/*
 * Shows the patch folders as a grid of columns and loads, saves or deletes patches from it.
 * refresh reads the folders into categories and files, two lists that run in step, so that
 * files[c] holds the patches of categories[c]; the constructor sizes the box from them. fileAt
 * turns a point into a file with the same pitches and row limit that paint draws by, and serves
 * hovering and clicks alike. Loading and saving are left to the callbacks, while deleting is done
 * here and ends in another refresh.
 */
#include "editor/LibraryBrowser.h"
#include "generators/PatchLibrary.h"
#include "generators/QuickSave.h"
#include "panels/Theme.h"

namespace
{
const juce::Colour background { 0xff1a1a1f };
const juce::Colour nameColour { 0xffd8d6d0 };

// JUCE only trashes into a trash folder that exists, and a fresh account may not have one yet.
void makeSureTheTrashExists()
{
   #if JUCE_LINUX || JUCE_BSD
    if (! juce::File ("~/.Trash").isDirectory())
        juce::File ("~/.local/share/Trash/files").createDirectory();
   #endif
}
} // namespace

LibraryBrowser::LibraryBrowser (LoadCallback load, SaveCallback save, const juce::String& currentPatchName,
                                bool loadWithSavedLook, std::function<void (bool)> lookToggled)
    : onLookToggled (std::move (lookToggled)), onLoad (std::move (load)), onSave (std::move (save))
{
    // Has to come first: the category box, the number of rows and the width are all worked out
    // from what it reads.
    refresh();

    nameEditor.setText (currentPatchName, false);
    nameEditor.setTextToShowWhenEmpty ("patch name", juce::Colour (0xff85838c));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff26262c));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    nameEditor.onReturnKey = [this] { onSaveClicked(); };
    nameEditor.onEscapeKey = [this] { dismissBox(); }; // the field takes the key the box would close on
    addAndMakeVisible (nameEditor);

    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 1);
    const auto userCategory = categories.indexOf (vexlor::userCategory);
    categoryBox.setSelectedId (userCategory >= 0 ? userCategory + 1 : 1, juce::dontSendNotification);
    addAndMakeVisible (categoryBox);

    saveButton.onClick = [this] { onSaveClicked(); };
    addAndMakeVisible (saveButton);

    lookToggle.setToggleState (loadWithSavedLook, juce::dontSendNotification);
    lookToggle.setColour (juce::ToggleButton::textColourId, nameColour);
    lookToggle.setColour (juce::ToggleButton::tickColourId, vexlor::currentTheme.accent);
    lookToggle.onClick = [this]
    {
        if (onLookToggled)
            onLookToggled (lookToggle.getToggleState());
    };
    addAndMakeVisible (lookToggle);

    int mostFiles = 0;
    for (const auto& column : files)
        mostFiles = std::max (mostFiles, column.size());
    // Fixed from here on, as refresh leaves it alone. A longest column of 27 files gives 27 rows,
    // 3 files still give 12, and 60 files give 40.
    rows = categories.isEmpty() ? 12 : juce::jlimit (12, 40, mostFiles);

    // The 76 is the 64 pixels above the first row plus 12 below the last. Four categories and 27
    // rows make 692 by 562; three categories would come to 522 and are widened to 640. The size is
    // set last, as it sets off resized, which places the controls.
    setSize (std::max (640, std::max (1, categories.size()) * columnPitch + 12), rows * rowPitch + 76);
}

LibraryBrowser::~LibraryBrowser() = default;

void LibraryBrowser::refresh()
{
    // The folders are made before they are listed. A failure does not stop the reading: the
    // categories found are still shown, with the reason kept in problem for paint.
    const auto made = vexlor::ensurePatchFolders();
    problem = made.failed() ? "The library's folders cannot be made: " + made.getErrorMessage() + "." : juce::String();
    categories = vexlor::patchFolders();
    files.clear();
    // A folder without patches adds an empty array too, which keeps files as long as categories;
    // paint and fileAt rely on that when they index files by category.
    for (const auto& category : categories)
        files.push_back (vexlor::listPatchFiles (category));
    descriptionCache.clear();
}

void LibraryBrowser::resized()
{
    nameEditor.setBounds (8, 8, 180, 22);
    categoryBox.setBounds (194, 8, 140, 22);
    saveButton.setBounds (340, 8, 74, 22);
    lookToggle.setBounds (getWidth() - 180, 8, 172, 22);
}

//==============================================================================
void LibraryBrowser::onSaveClicked()
{
    const auto name = nameEditor.getText();
    if (name.trim().isEmpty())
        return;

    // A save that fails, a name that leaves no file name ("???", "..") among them, keeps the box
    // open with the name as typed, and says why.
    if (onSave)
        if (const auto saved = onSave (categoryBox.getText(), name); saved.failed())
        {
            vexlor::showWarning ("Patch could not be saved", "VEXLOR could not write \"" + name.trim() + "\" to "
                                                                 + vexlor::categoryToSaveTo (categoryBox.getText()) + ": "
                                                                 + saved.getErrorMessage() + ". Your current patch is still open.");
            return;
        }

    nameEditor.clear();
    dismissBox();
}

void LibraryBrowser::dismissBox()
{
    // Outside a call-out there is nothing to close. The box only posts its dismissal, so the
    // browser still exists when this returns to a button's or an editor's callback.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

//==============================================================================
juce::Rectangle<int> LibraryBrowser::cellBounds (int column, int row)
{
    return { 8 + columnPitch * column, firstRowY + rowPitch * row, 166, rowPitch };
}

juce::File LibraryBrowser::fileAt (juce::Point<int> position) const
{
    // Integer division rounds towards zero, so a point just left of or above the grid would
    // otherwise land in column or row 0. The hover position of (-1, -1) ends here as well.
    if (position.x < 6 || position.y < firstRowY)
        return {};

    // Only drawn rows count: a column longer than the rows keeps its later files out of reach.
    const auto column = (position.x - 6) / columnPitch;
    // The point (200, 105) gives column 194 / 170 = 1 and row 41 / 18 = 2.
    const auto row = (position.y - firstRowY) / rowPitch;
    // The column is tested first, because files may only be indexed once it is known to exist.
    if (column >= categories.size() || row >= std::min (rows, files[(size_t) column].size()))
        return {};

    return files[(size_t) column][row];
}

void LibraryBrowser::mouseMove (const juce::MouseEvent& e)
{
    // Only the position is kept; paint works out the file under it, so the highlight still fits
    // after a refresh has changed the lists.
    hover = e.getPosition();
    repaint();
}

void LibraryBrowser::mouseExit (const juce::MouseEvent&)
{
    hover = { -1, -1 };
    repaint();
}

void LibraryBrowser::mouseUp (const juce::MouseEvent& e)
{
    const auto file = fileAt (e.getPosition());
    if (file == juce::File())
        return;

    if (e.mods.isRightButtonDown())
    {
        confirmDelete (file);
        return;
    }

    // The callback may close the box and delete the browser with it, so members are touched
    // afterwards only while this pointer still holds.
    const juce::Component::SafePointer<LibraryBrowser> self (this);
    if (onLoad)
        onLoad (file);
    if (self != nullptr)
        dismissBox();
}

void LibraryBrowser::confirmDelete (const juce::File& file)
{
    juce::PopupMenu menu;
    menu.addItem (1, "Delete \"" + file.getFileNameWithoutExtension() + "\"");

    // On the screen above the box, at the pointer, with the box's look and the pop-ups' size.
    menu.setLookAndFeel (&getLookAndFeel());
    const juce::Component::SafePointer<LibraryBrowser> self (this);
    // The call returns at once and the answer comes later, so the file is captured by value: the
    // caller's own is gone by then. The item's id is 1 because 0 means the menu was dismissed.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMousePosition(),
                        [self, file] (int chosen)
                        {
                            if (chosen != 1 || self == nullptr)
                                return;

                            if (file.existsAsFile())
                            {
                                makeSureTheTrashExists();
                                file.moveToTrash();
                            }
                            self->refresh();
                            self->repaint();
                        });
}

//==============================================================================
juce::String LibraryBrowser::describe (const juce::File& file)
{
    // paint asks for this after each mouse move over a file, so the file is read once and its text
    // kept until the next refresh.
    const auto path = file.getFullPathName();
    if (const auto cached = descriptionCache.find (path); cached != descriptionCache.end())
        return cached->second;

    juce::String text;

    if (const auto root = vexlor::readPatchFileRoot (file))
        if (const auto idea = root->getStringAttribute ("patchIdea"); idea.isNotEmpty())
        {
            const auto name = root->getStringAttribute ("patchName");
            text = name.isNotEmpty() ? name + " - " + idea : idea;
        }

    // Reached by a file that could not be read and by one without a patchIdea, even if it has a
    // patchName. The result is cached like any other.
    if (text.isEmpty())
        text = "saved " + file.getLastModificationTime().toString (true, false);

    descriptionCache[path] = text;
    return text;
}

void LibraryBrowser::paint (juce::Graphics& g)
{
    const auto hovered = fileAt (hover);
    hoverText = hovered != juce::File() ? describe (hovered) : juce::String();

    g.fillAll (background);
    g.setColour (juce::Colour (0xff2a2a31));
    g.fillRect (0, 34, getWidth(), 1);

    g.setColour (juce::Colour (0xff8f8d96));
    g.setFont (juce::Font (10.0f));
    // Why the library cannot be shown in full takes the hint's place; without a single category
    // the hint line is too short for it, and it takes the first row instead.
    const bool problemInTheRow = categories.isEmpty();
    // The hovered file's text comes first, then the problem, then the hint. The line ends 12
    // pixels before the look switch: a width of 640 leaves it 24 pixels, 1032 leaves 416.
    g.drawText (hoverText.isNotEmpty()                          ? hoverText
                : problem.isNotEmpty() && ! problemInTheRow ? problem
                                                            : juce::String ("click a patch to LOAD   -   right-click deletes"),
                424, 8, std::max (getWidth() - 616, 24), 22, juce::Justification::centredLeft, true);

    if (problemInTheRow)
    {
        g.setColour (nameColour);
        g.setFont (juce::Font (11.0f));
        g.drawText (problem, 14, firstRowY, getWidth() - 28, rowPitch, juce::Justification::centredLeft, true);
    }

    const auto accent = vexlor::currentTheme.accent;
    for (int c = 0; c < categories.size(); ++c)
    {
        const auto x = columnPitch * c;
        g.setColour (vexlor::readableTextOn (background, accent));
        g.setFont (juce::Font (11.0f, juce::Font::bold));
        g.drawText (categories[c], 12 + x, 40, 158, 18, juce::Justification::centredLeft, true);

        const auto& column = files[(size_t) c];
        g.setFont (juce::Font (11.0f));
        if (column.isEmpty())
        {
            g.setColour (juce::Colour (0xff6a6870));
            g.drawText ("(empty)", 14 + x, firstRowY, 154, rowPitch, juce::Justification::centredLeft, true);
        }

        for (int r = 0; r < std::min (rows, column.size()); ++r)
        {
            const auto cell = cellBounds (c, r);
            const bool isHovered = column[r] == hovered;

            if (isHovered)
            {
                g.setColour (juce::Colours::white.withAlpha (0.1f));
                g.fillRect (cell);
            }

            g.setColour (nameColour);
            g.setFont (juce::Font (11.0f));
            g.drawText (column[r].getFileNameWithoutExtension(), 14 + x, cell.getY(), 154, rowPitch,
                        juce::Justification::centredLeft, true);

            if (isHovered)
            {
                // Drawn after the name because it lies over its right end: in column 0 the badge
                // runs from 134 to 172, the name's area from 14 to 168.
                const juce::Rectangle<float> badge ((float) (134 + x), (float) cell.getY() + 2.0f, 38.0f, 14.0f);
                g.setColour (accent);
                g.fillRoundedRectangle (badge, 3.0f);
                g.setColour (vexlor::readableTextOn (accent, juce::Colours::white));
                g.setFont (juce::Font (9.0f, juce::Font::bold));
                g.drawText ("LOAD", badge, juce::Justification::centred);
            }
        }
    }
}
