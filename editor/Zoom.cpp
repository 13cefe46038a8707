#include "editor/VexlorEditor.h"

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

// The frame around the window, as its peer reports it, or a typical title bar and border.
juce::BorderSize<int> frameAllowance (const juce::Component& editor)
{
    if (auto* peer = editor.getTopLevelComponent()->getPeer())
        if (auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return { 30, 4, 4, 4 };
}

const juce::Displays::Display* mainDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
}
} // namespace

void VexlorEditor::setZoom (double z)
{
    settings().setProperty ("zoom", clampZoom (z), nullptr);
    applyZoom();
}

void VexlorEditor::applyZoom()
{
    zoom = clampZoom (settings().getProperty ("zoom", 1.0));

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
        resized();
    else
        setSize (w, h);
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
        // The window takes its full-screen size a moment later; the fit follows it then, unless
        // the editor or the full screen has gone in between.
        juce::Component::SafePointer<VexlorEditor> editor (this);
        juce::Timer::callAfterDelay (60, [editor]
        {
            if (editor == nullptr)
                return;
            if (auto* w = editor->getResizableWindow(); w != nullptr && w->isFullScreen())
                editor->setZoom (editor->getFitZoom());
        });
    }
    else if (savedZoom > 0.0)
    {
        setZoom (savedZoom);
        savedZoom = 0.0;
    }

    fullButton.setButtonText (window->isFullScreen() ? "WINDOW" : "FULL");
    resized();
}

bool VexlorEditor::keyPressed (const juce::KeyPress& key)
{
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
