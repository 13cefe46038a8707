#include "panels/PanelBase.h"
#include "panels/Theme.h"
#include <array>
#include <map>

namespace vexlor
{
namespace
{
constexpr float cornerSize = 3.0f;
constexpr float faceShading = 0.2f; // the darkness at the face's corners, fading to none at its centre
const juce::String makerName { "TORVANE" };

juce::Font titleFont()
{
    return juce::Font (9.5f, juce::Font::bold).withExtraKerningFactor (0.09f);
}

void drawBrushedLines (juce::Graphics& g, int w, int h)
{
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    for (int x = 6; x < w; x += 2)
        g.drawLine ((float) x, 2.0f, (float) x, (float) (h - 2));

    g.setColour (juce::Colours::black.withAlpha (0.05f));
    for (int x = 7; x < w; x += 4)
        g.drawLine ((float) x, 2.0f, (float) x, (float) (h - 2));
}

void drawHexagonCells (juce::Graphics& g, int w, int h)
{
    constexpr float rowPitch = 22.5f, cellPitch = 25.98f, radius = 15.0f;

    for (int j = -1; rowPitch * (float) j < (float) h + 15.0f; ++j)
    {
        const auto y = rowPitch * (float) j;
        for (auto x = -cellPitch + ((j & 1) != 0 ? cellPitch / 2.0f : 0.0f); x < (float) w + cellPitch; x += cellPitch)
        {
            juce::Path cell;
            for (int k = 0; k < 6; ++k)
            {
                const auto a = juce::degreesToRadians (30.0f + 60.0f * (float) k);
                const juce::Point<float> corner { x + radius * std::cos (a), y + radius * std::sin (a) };
                if (k == 0)
                    cell.startNewSubPath (corner);
                else
                    cell.lineTo (corner);
            }
            cell.closeSubPath();

            g.setColour (juce::Colours::black.withAlpha (0.13f));
            g.strokePath (cell, juce::PathStrokeType (1.6f));
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.strokePath (cell, juce::PathStrokeType (0.7f));
        }
    }
}

void drawHueSweep (juce::Graphics& g, int w, int h)
{
    const auto fw = (float) w;
    for (int i = 0; i < 50; ++i)
    {
        const auto f = 0.02f * (float) i;
        g.setColour (juce::Colour (std::fmod (0.55f * f + 0.52f, 1.0f), 0.55f, 1.0f, 0.1f));
        g.fillRect (f * fw, 0.0f, 0.03f * fw + 1.0f, (float) h);
    }
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    g.drawLine (0.14f * fw, 0.0f, 0.34f * fw, (float) h, 2.4f);
}

void drawCircuitTraces (juce::Graphics& g, int w, int h)
{
    // A fixed seed: every panel of one size shows the same circuit.
    juce::Random random (12513041);
    g.setColour (currentTheme.accent.withAlpha (0.14f));

    for (int yi = 26; yi < h - 18; yi += 34)
    {
        for (int xi = 16; xi < w - 14; xi += 22)
        {
            if (random.nextFloat() > 0.55f)
                continue;

            const auto x = (float) xi, y = (float) yi;
            switch (random.nextInt (4))
            {
                case 0: g.drawLine (x, y, x + 9.0f, y, 1.4f); break;
                case 1: g.drawLine (x + 4.0f, y - 6.0f, x + 4.0f, y + 6.0f, 1.4f); break;
                case 2: g.drawEllipse (x, y - 5.0f, 10.0f, 10.0f, 1.2f); break;
                default:
                    g.drawLine (x, y + 5.0f, x + 5.0f, y - 5.0f, 1.3f);
                    g.drawLine (x + 5.0f, y - 5.0f, x + 10.0f, y + 5.0f, 1.3f);
                    break;
            }
        }
    }
}

void drawGridBands (juce::Graphics& g, int w, int h)
{
    const auto accent = currentTheme.accent;
    const auto fw = (float) w, fh = (float) h;

    for (int y = 58; y < h - 20; y += 96)
    {
        g.setColour (accent.withAlpha (0.1f));
        g.fillRect (4.0f, (float) y - 1.5f, fw - 8.0f, 4.0f);
        g.setColour (accent.withAlpha (0.55f));
        g.fillRect (4.0f, (float) y, fw - 8.0f, 1.0f);
    }
    for (int x = 40; x < w - 20; x += 120)
    {
        g.setColour (accent.withAlpha (0.07f));
        g.fillRect ((float) x - 1.5f, 4.0f, 4.0f, fh - 8.0f);
        g.setColour (accent.withAlpha (0.3f));
        g.fillRect ((float) x, 4.0f, 1.0f, fh - 8.0f);
    }
}

// A section's outline: its edges 1.2 pixels wide on the box's edges, its corners rounded by 4.
constexpr float outlineThickness = 1.2f, outlineCorner = 4.0f;

// A corner of the outline, with its bit of the edges, lies within the square from a pixel outside
// the box's corner to 5 inside it.
constexpr int cornerSquare = 6;

// The four corners of an outline in the colour given (top-left, top-right, bottom-left,
// bottom-right), cut from the outline of a box just large enough to hold them apart; drawn again
// when the colour changes.
const std::array<juce::Image, 4>& outlineCorners (juce::Colour colour) // on the message thread
{
    static std::array<juce::Image, 4> corners;
    static juce::uint32 drawnIn = 0;
    if (corners[0].isNull() || drawnIn != colour.getARGB())
    {
        constexpr int box = 2 * cornerSquare, size = box + 2;
        juce::Image outline (juce::Image::ARGB, size, size, true);
        {
            juce::Graphics g (outline);
            g.setColour (colour);
            g.drawRoundedRectangle (1.0f, 1.0f, (float) box, (float) box, outlineCorner, outlineThickness);
        }
        constexpr int last = size - cornerSquare;
        const juce::Point<int> origins[] = { { 0, 0 }, { last, 0 }, { 0, last }, { last, last } };
        for (size_t i = 0; i < corners.size(); ++i)
            corners[i] = outline.getClippedImage ({ origins[i].x, origins[i].y, cornerSquare, cornerSquare }).createCopy();
        drawnIn = colour.getARGB();
    }
    return corners;
}

// Where a panel's pixels are the screen's, the outline is laid from its corners and four strips,
// which costs a fraction of stroking its path: every section's outline is drawn again when the
// animated finish drifts the detail colour.
void drawOutline (juce::Graphics& g, juce::Rectangle<int> box, juce::Colour colour)
{
    constexpr int inside = cornerSquare - 1;
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || box.getWidth() < 2 * cornerSquare
        || box.getHeight() < 2 * cornerSquare)
    {
        g.setColour (colour);
        g.drawRoundedRectangle (box.toFloat(), outlineCorner, outlineThickness);
        return;
    }

    const auto& corners = outlineCorners (colour);
    g.setColour (colour);
    const auto half = outlineThickness / 2.0f;
    const auto x = (float) box.getX(), y = (float) box.getY(), right = (float) box.getRight(), bottom = (float) box.getBottom();
    const auto across = (float) (box.getWidth() - 2 * inside), down = (float) (box.getHeight() - 2 * inside);
    g.fillRect (x + (float) inside, y - half, across, outlineThickness);
    g.fillRect (x + (float) inside, bottom - half, across, outlineThickness);
    g.fillRect (x - half, y + (float) inside, outlineThickness, down);
    g.fillRect (right - half, y + (float) inside, outlineThickness, down);

    g.drawImageAt (corners[0], box.getX() - 1, box.getY() - 1);
    g.drawImageAt (corners[1], box.getRight() - inside, box.getY() - 1);
    g.drawImageAt (corners[2], box.getX() - 1, box.getBottom() - inside);
    g.drawImageAt (corners[3], box.getRight() - inside, box.getBottom() - inside);
}
} // namespace

PanelBase::PanelBase (const juce::String& titleText, const juce::String& subtitleText, const juce::String& bayText)
    : title (titleText), subtitle (subtitleText), bayLabel (bayText)
{
}

PanelBase::~PanelBase() = default;

juce::Rectangle<int> PanelBase::getPresetButtonBounds() const
{
    if (! onPresetButton)
        return {};

    const auto w = getWidth();
    const auto bw = juce::jlimit (58, 104, w / 3);
    return { w - bw - 22, 10, bw, 16 };
}

void PanelBase::paint (juce::Graphics& g)
{
    paintFace (g);
    paintPrinting (g);
}

void PanelBase::paintFace (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto& t = currentTheme;

    g.setGradientFill ({ t.faceTop, 0.0f, 0.0f, t.faceBottom, 0.0f, h, false });
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    drawFaceImage (g);

    g.setGradientFill ({ juce::Colours::transparentBlack, w / 2.0f, h / 2.0f,
                         juce::Colours::black.withAlpha (faceShading), 0.0f, h, true });
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, cornerSize);

    // A repaint of a lamp or a knob lies inside the outline and below the highlight: their strokes
    // would draw nothing there.
    const auto clip = g.getClipBounds();
    if (! getLocalBounds().reduced (4).contains (clip))
    {
        g.setColour (t.outline);
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), cornerSize, 1.0f);

        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (3.0f, 1.5f, w - 3.0f, 1.5f, 1.0f);
    }

    drawScrew (g, 11.0f, 11.0f);
    drawScrew (g, w - 11.0f, 11.0f);
    drawScrew (g, 11.0f, h - 11.0f);
    drawScrew (g, w - 11.0f, h - 11.0f);

    if (title.isNotEmpty())
    {
        drawTitleLine (g);

        // The badge lies at the foot, apart from the preset button, which the printing draws.
        if (showMakerBadge)
        {
            g.setColour (inkOnFace (t.legend));
            g.setFont (withKerning (juce::Font (6.5f), 0.12f));
            g.drawText (makerName, 0, getHeight() - 13, getWidth(), 8, juce::Justification::centred, true);
        }
    }
}

namespace
{
// The panel whose printing is being painted: its section boxes are written down as they are drawn.
PanelBase* printingPanel = nullptr;
} // namespace

void PanelBase::paintPrinting (juce::Graphics& g)
{
    if (title.isNotEmpty())
        drawPresetButton (g);

    // A painting of the whole panel draws every box; one of a part draws those it meets.
    if (g.getClipBounds().contains (getLocalBounds()))
        sections.clear();
    const juce::ScopedValueSetter<PanelBase*> printing (printingPanel, this);
    paintContents (g);
}

void PanelBase::addDriftingAreas (juce::RectangleList<int>& areas, unsigned colours) const
{
    if ((colours & drift::detail) == 0)
        return;

    // Half the outline's width and a pixel of anti-aliasing around the button. A box's outline
    // (drawSection) inks the pixel on either side of its edges; its corners, rounded by 4 pixels,
    // come no nearer the box's middle than 2 pixels in from both edges.
    if (const auto button = getPresetButtonBounds(); ! button.isEmpty())
        areas.add (button.expanded (2));
    for (const auto& box : sections)
        areas.add (outlineBand (box, 1, 2));
}

juce::RectangleList<int> PanelBase::outlineBand (juce::Rectangle<int> box, int outward, int inward)
{
    juce::RectangleList<int> band (box.expanded (outward));
    band.subtract (box.reduced (inward));
    return band;
}

void PanelBase::drawFaceImage (juce::Graphics& g)
{
    const auto& face = getFaceImage();

    // The renderer sizes its work for an image to the whole image, whatever the clip: where the
    // panel's pixels are the screen's, only the part being painted is copied. Scaled, the image is
    // resampled whole, so that a repaint of a part samples it as a repaint of all does.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawImageAt (face, 0, 0);
        return;
    }

    const auto part = g.getClipBounds().getIntersection (face.getBounds());
    if (! part.isEmpty())
        g.drawImage (face, part.getX(), part.getY(), part.getWidth(), part.getHeight(), part.getX(), part.getY(),
                     part.getWidth(), part.getHeight());
}

int PanelBase::getTitleWidth() const
{
    const auto preset = getPresetButtonBounds();
    return juce::jmax (24, preset.isEmpty() ? getWidth() - 44 : preset.getX() - 30);
}

juce::String PanelBase::getTitleLine() const
{
    const auto bay = bayLabel.isNotEmpty() ? "  " + bayLabel : juce::String();
    const auto line = title + "    " + subtitle + bay;
    if ((int) std::ceil (titleFont().getStringWidthFloat (line)) > getTitleWidth())
        return title + bay;
    return line;
}

void PanelBase::drawTitleLine (juce::Graphics& g)
{
    g.setColour (inkOnFace (currentTheme.text));
    g.setFont (titleFont());
    g.drawText (getTitleLine(), 22, 12, getTitleWidth(), 12, juce::Justification::centredLeft, true);
}

void PanelBase::drawPresetButton (juce::Graphics& g)
{
    const auto button = getPresetButtonBounds();
    if (button.isEmpty())
        return;

    const auto& t = currentTheme;
    const auto ink = inkOnFace (presetName == "Custom" ? t.legend : t.text, t.detail.withAlpha (presetHover ? 0.2f : 0.1f));

    // Scaled, it is drawn afresh, so that it stays as sharp as the rest.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        paintPresetButton (g, button, t.detail, ink);
        return;
    }

    // A pixel of anti-aliasing around it.
    const auto area = button.expanded (1);
    auto& picture = presetPicture;
    if (const std::tuple drawnFor { button.getWidth(), presetHover, presetName, ink.getARGB(), t.legend.getARGB() };
        drawnFor != picture.drawnFor || ! picture.drawing.isValid())
    {
        picture.drawnFor = drawnFor;
        picture.drawing = TintedPair (ColourPair (area.getWidth(), area.getHeight(), [&] (juce::Graphics& pg, juce::Colour detail)
        {
            pg.setOrigin (-area.getPosition());
            paintPresetButton (pg, button, detail, ink);
        }));
    }
    g.drawImageAt (picture.drawing.in (t.detail), area.getX(), area.getY());
}

void PanelBase::paintPresetButton (juce::Graphics& g, juce::Rectangle<int> button, juce::Colour detail, juce::Colour ink) const
{
    const auto bx = (float) button.getX(), bw = (float) button.getWidth();

    g.setColour (detail.withAlpha (presetHover ? 0.2f : 0.1f));
    g.fillRoundedRectangle (button.toFloat(), 2.5f);
    g.setColour (detail.withAlpha (presetHover ? 0.85f : 0.55f));
    g.drawRoundedRectangle (bx + 0.5f, 10.5f, bw - 1.0f, 15.0f, 2.5f, 0.8f);

    g.setColour (ink);
    g.setFont (withKerning (juce::Font (7.2f), 0.05f));
    g.drawFittedText (presetName.toUpperCase(), button.getX() + 6, 10, juce::jmax (button.getWidth() - 19, 0), 16,
                      juce::Justification::centredLeft, 1);

    const auto ax = bx + bw - 7.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 3.0f, 16.5f, ax + 3.0f, 16.5f, ax, 20.2f);
    g.setColour (currentTheme.legend);
    g.fillPath (arrow);
}

void PanelBase::paintContents (juce::Graphics&) {}

const juce::Image& PanelBase::getFaceImage()
{
    const auto w = getWidth(), h = getHeight();
    if (faceImage.isValid() && faceStamp == themeChangeCounter && faceImage.getWidth() == w
        && faceImage.getHeight() == h)
        return faceImage;

    faceStamp = themeChangeCounter;
    faceImage = juce::Image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true);
    juce::Graphics g (faceImage);
    drawFaceTexture (g, w, h);
    return faceImage;
}

void PanelBase::drawFaceTexture (juce::Graphics& g, int w, int h)
{
    switch (currentTextureKind)
    {
        case 1: drawHexagonCells (g, w, h); break;
        case 2: drawHueSweep (g, w, h); break;
        case 3: drawCircuitTraces (g, w, h); break;
        case 4: drawGridBands (g, w, h); break;
        default: drawBrushedLines (g, w, h); break;
    }
}

void PanelBase::mouseMove (const juce::MouseEvent& e)
{
    const auto hover = getPresetButtonBounds().contains (e.getPosition());
    if (hover != presetHover)
    {
        presetHover = hover;
        repaint();
    }
}

void PanelBase::mouseExit (const juce::MouseEvent&)
{
    if (presetHover)
    {
        presetHover = false;
        repaint();
    }
}

void PanelBase::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    const auto rightButton = e.mods.isRightButtonDown();

    if (position.y >= headerHeight)
    {
        if (rightButton && onContextMenu)
            onContextMenu (this);
        return;
    }

    if (getPresetButtonBounds().contains (position) || rightButton)
    {
        if (onPresetButton)
            onPresetButton (this);
        return;
    }

    if (onModuleDrag)
    {
        dragging = true;
        onModuleDrag (this, 0, e.getScreenPosition());
    }
}

void PanelBase::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging && onModuleDrag)
        onModuleDrag (this, 1, e.getScreenPosition());
}

void PanelBase::mouseUp (const juce::MouseEvent& e)
{
    if (dragging && onModuleDrag)
    {
        dragging = false;
        onModuleDrag (this, 2, e.getScreenPosition());
    }
}

void PanelBase::drawSection (juce::Graphics& g, juce::Rectangle<int> box, const juce::String& caption)
{
    if (printingPanel != nullptr && std::find (printingPanel->sections.begin(), printingPanel->sections.end(), box)
                                        == printingPanel->sections.end())
        printingPanel->sections.push_back (box);

    // The outline and its rounded corners lie within two pixels of the box's edge: an area
    // wholly inside or outside that band does not need it drawn.
    const auto clip = g.getClipBounds();
    if (box.expanded (2).intersects (clip) && ! box.reduced (2).contains (clip))
        drawOutline (g, box, currentTheme.detail);

    if (caption.isEmpty())
        return;

    const juce::Rectangle<int> tab { box.getX() + 10, box.getY() - 5, 5 * caption.length() + 12, 10 };
    const auto fill = currentTheme.faceMid, ink = readableTextOn (fill, currentTheme.text);
    const auto drawTab = [&] (juce::Graphics& tg, juce::Rectangle<int> area)
    {
        tg.setColour (fill);
        tg.fillRect (area);
        tg.setColour (ink);
        tg.setFont (juce::Font (8.0f, juce::Font::bold));
        tg.drawText (caption, area, juce::Justification::centred, true);
    };

    // Scaled, or on a see-through face, it is drawn afresh. Otherwise it is an opaque picture,
    // drawn once for its caption and colours and copied whenever the outline under it is drawn
    // again, as the animated finish does with every change of the detail colour.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || ! fill.isOpaque())
    {
        drawTab (g, tab);
        return;
    }
    static std::map<std::tuple<juce::String, int, juce::uint32, juce::uint32>, juce::Image> tabs; // on the message thread
    const std::tuple key { caption, tab.getWidth(), fill.getARGB(), ink.getARGB() };
    auto found = tabs.find (key);
    if (found == tabs.end())
    {
        if (tabs.size() >= 256)
            tabs.clear();
        juce::Image picture (juce::Image::ARGB, tab.getWidth(), tab.getHeight(), false);
        {
            juce::Graphics tg (picture);
            drawTab (tg, tab.withZeroOrigin());
        }
        found = tabs.emplace (key, picture).first;
    }
    g.drawImageAt (found->second, tab.getX(), tab.getY());
}

juce::Colour inkOnFace (juce::Colour preferred, juce::Colour tint)
{
    const auto& t = currentTheme;
    const auto foot = t.faceBottom.overlaidWith (juce::Colours::black.withAlpha (faceShading));
    return readableTextOn ({ t.faceTop.overlaidWith (tint), foot.overlaidWith (tint) }, preferred);
}

juce::Font withKerning (juce::Font font, float factor)
{
    return font.withExtraKerningFactor (factor);
}

void drawScrew (juce::Graphics& g, float x, float y)
{
    if (! g.clipRegionIntersects (juce::Rectangle<float> (x - 6.0f, y - 6.0f, 12.0f, 12.0f).getSmallestIntegerContainer()))
        return;

    g.setColour (juce::Colour (0xffc3c2bd));
    g.fillEllipse (x - 4.0f, y - 4.0f, 8.0f, 8.0f);
    g.setColour (juce::Colour (0xff6f6f6a));
    g.drawEllipse (x - 4.0f, y - 4.0f, 8.0f, 8.0f, 1.0f);
    g.setColour (juce::Colour (0xff55555a));
    g.drawLine (x - 2.6f, y - 1.2f, x + 2.6f, y + 1.2f, 1.2f);
}

void strokeHexagon (juce::Graphics& g, float centreX, float centreY, float radius)
{
    juce::Path hexagon;
    hexagon.addPolygon ({ centreX, centreY }, 6, radius, 0.0f);
    g.strokePath (hexagon, juce::PathStrokeType (2.2f));
}
} // namespace vexlor
