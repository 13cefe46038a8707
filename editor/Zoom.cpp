#include "editor/VexlorEditor.h"
#include "engine/OutsideNumbers.h"

namespace
{
constexpr double minimumZoom = 0.25;
constexpr double maximumZoom = 3.0;

// A zoom read from a state may be anything; what is not a finite number falls back to 1, so
// that no infinity reaches the rounding of the zoomed size.
double clampZoom (double z)
{
    return std::isfinite (z) ? juce::jlimit (minimumZoom, maximumZoom, z) : 1.0;
}

// Everything between the editor and the screen: the frame the window's peer reports (a typical
// title bar and border where it reports none, or before there is a window), plus whatever the
// top-level window itself draws around the editor, as the stand-alone wrapper's own title bar,
// Options button and border.
juce::BorderSize<int> frameAllowance (const juce::Component& editor)
{
    const juce::BorderSize<int> typicalFrame { 30, 4, 4, 4 };
    const auto* window = editor.getTopLevelComponent();
    const auto* peer = window->getPeer();
    if (peer == nullptr)
        return typicalFrame;

    const auto inside = window->getLocalArea (&editor, editor.getLocalBounds());
    const juce::BorderSize<int> drawnByTheWindow { inside.getY(), inside.getX(), window->getHeight() - inside.getBottom(),
                                                   window->getWidth() - inside.getRight() };
    const auto reported = peer->getFrameSizeIfPresent();
    return (reported ? *reported : typicalFrame).addedTo (drawnByTheWindow);
}

// A window that grew with the zoom may reach past the edge of its display: it moves back onto it,
// frame and all.
void keepOnItsDisplay (juce::Component& window)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;

    const auto reported = peer->getFrameSizeIfPresent();
    const auto outer = (reported ? *reported : juce::BorderSize<int>()).addedTo (window.getBounds());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (outer);
    if (display == nullptr)
        return;

    const auto placed = outer.constrainedWithin (display->userArea);
    if (placed != outer)
        window.setTopLeftPosition (window.getPosition() + (placed.getPosition() - outer.getPosition()));
}

const juce::Displays::Display* mainDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
}
} // namespace

void VexlorEditor::setZoom (double z)
{
    processor.setStateProperty ("zoom", clampZoom (z));
    applyZoom();
}

void VexlorEditor::applyZoom()
{
    zoom = clampZoom (vexlor::outside::storedNumber (settings().getProperty ("zoom", 1.0)));

    content.setTransform (juce::AffineTransform::scale ((float) zoom));
    content.setTopLeftPosition (0, 0);
    zoomHolder.setSize ((int) std::lround (designWidth * zoom), (int) std::lround (designHeight * zoom));

    int w = zoomHolder.getWidth();
    int h = zoomHolder.getHeight();
    if (auto* display = mainDisplay())
    {
        const auto frame = frameAllowance (*this);
        w = std::min (w, display->userArea.getWidth() - frame.getLeftAndRight());
        h = std::min (h, display->userArea.getHeight() - frame.getTopAndBottom());
    }

    setResizeLimits (std::min (w, 320), std::min (h, 200), 7680, 4320);
    if (auto* limits = getConstrainer())
        limits->setFixedAspectRatio (0.0);

    // A full-screen window has the screen's size, and any resize of it from inside ends its full
    // screen: there the editor keeps the size the window gives it.
    auto* window = getResizableWindow();
    if ((window != nullptr && window->isFullScreen()) || (getWidth() == w && getHeight() == h))
    {
        resized();
        return;
    }

    setSize (w, h);
    keepWindowOnItsDisplay();
}

void VexlorEditor::keepWindowOnItsDisplay()
{
    if (auto* window = getResizableWindow(); window != nullptr && ! window->isFullScreen())
        keepOnItsDisplay (*window);
}

double VexlorEditor::getFitZoom() const
{
    return fitZoomFor (mainDisplay(), frameAllowance (*this), designWidth, designHeight);
}

double VexlorEditor::fitZoomFor (const juce::Displays::Display* display, juce::BorderSize<int> frame,
                                 int contentWidth, int contentHeight)
{
    if (display == nullptr)
        return 1.0;

    const auto area = display->userArea;
    return std::min ((double) (area.getHeight() - frame.getTopAndBottom()) / contentHeight,
                     (double) (area.getWidth() - frame.getLeftAndRight()) / contentWidth);
}

juce::ResizableWindow* VexlorEditor::getResizableWindow() const
{
    return dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent());
}

void VexlorEditor::setFullScreen (bool on)
{
    auto* window = getResizableWindow();
    if (window == nullptr)
        return;

    window->setFullScreen (on);

    if (on)
    {
        savedZoom = zoom;
        // The window may take its full-screen size a moment later; the fit follows it then.
        fullScreenFit.startTimer (60);
    }
    else
    {
        fullScreenFit.stopTimer();
        if (savedZoom > 0.0)
        {
            setZoom (savedZoom);
            savedZoom = 0.0;
        }
    }

    fullButton.setButtonText (window->isFullScreen() ? "WINDOW" : "FULL");
    resized();
}

bool VexlorEditor::keyPressed (const juce::KeyPress& key)
{
    // Keys typed into a text field that the field leaves are no shortcuts of the editor's.
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return false;

    const auto mods = key.getModifiers();
    const bool f11 = key.getKeyCode() == juce::KeyPress::F11Key
                     && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    // X11 reports Ctrl+F as the lower-case letter, Ctrl+Shift+F as the capital.
    const bool ctrlF = mods.isCtrlDown() && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()) == 'F';
    if (! (f11 || ctrlF))
        return false;

    toggleFullScreen();
    return true;
}

void VexlorEditor::toggleFullScreen()
{
    auto* window = getResizableWindow();
    setFullScreen (window == nullptr || ! window->isFullScreen());
}

void VexlorEditor::FullScreenFit::timerCallback()
{
    stopTimer();
    if (auto* window = editor.getResizableWindow(); window != nullptr && window->isFullScreen())
        editor.setZoom (editor.getFitZoom());
}
