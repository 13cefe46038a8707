#include "editor/VexlorEditor.h"

namespace
{
constexpr double minimumZoom = 0.25;
constexpr double maximumZoom = 3.0;

// A zoom read from a state may be anything; what is not a number falls back to 1.
double clampZoom (double z)
{
    return std::isnan (z) ? 1.0 : juce::jlimit (minimumZoom, maximumZoom, z);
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

    if (getWidth() == w && getHeight() == h)
        resized();
    else
        setSize (w, h);
}

double VexlorEditor::getFitZoom() const
{
    auto* display = mainDisplay();
    if (display == nullptr)
        return 1.0;

    const auto frame = frameAllowance (*this);
    const auto area = display->userArea;
    return std::min ((double) (area.getHeight() - frame.getTopAndBottom()) / designHeight,
                     (double) (area.getWidth() - frame.getLeftAndRight()) / designWidth);
}

juce::ResizableWindow* VexlorEditor::getResizableWindow() const
{
    return dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent());
}
