#include "panels/ControlFaces.h"
#include "panels/Controls.h"
#include "panels/Theme.h"
#include <cstring>

namespace vexlor
{
namespace
{
// A point at angle a (radians clockwise from twelve o'clock) and distance q from (cx, cy).
juce::Point<float> onDial (float cx, float cy, float a, float q)
{
    return { cx + q * std::sin (a), cy - q * std::cos (a) };
}

juce::Colour pointerColour (juce::Colour cap)
{
    return cap.getPerceivedBrightness() > 0.75f ? juce::Colour (0xff17171a) : juce::Colours::white;
}

constexpr float pointerThickness = 2.4f;
} // namespace

KnobDial::KnobDial (int x, int y, int width, int height)
{
    const auto w = (float) juce::jmax (width - 4, 0);
    const auto h = (float) juce::jmax (height - 4, 0);
    const auto s = juce::jmin (w, h);
    r = s / 2.0f;
    cx = (float) x + 2.0f + (w - s) / 2.0f + r;
    cy = (float) y + 2.0f + (h - s) / 2.0f + r;
}

void KnobDial::drawBeneathCap (juce::Graphics& g, float startAngle, float endAngle) const
{
    const auto sweep = endAngle - startAngle;
    g.setColour (currentTheme.detail);
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = startAngle + (float) i / 10.0f * sweep;
        const auto major = i == 0 || i == 5 || i == 10;
        g.drawLine ({ onDial (cx, cy, a, 0.93f * r), onDial (cx, cy, a, r) }, major ? 1.4f : 1.0f);
    }

    const auto R = capRadius();
    g.setColour (juce::Colours::black.withAlpha (0.07f));
    for (int n = 4; n >= 1; --n)
    {
        const auto grow = 1.1f * (float) n;
        g.fillEllipse (cx - R - grow, cy - R + 1.4f, 2.0f * (R + grow), 2.0f * (R + grow));
    }
    g.setColour (juce::Colours::black.withAlpha (0.42f));
    g.fillEllipse (cx - R, cy - R + 1.6f, 2.0f * R, 2.0f * R);
}

void KnobDial::drawCap (juce::Graphics& g, juce::Colour cap) const
{
    const auto R = capRadius();
    g.setGradientFill ({ cap.brighter (0.25f), cx - 0.5f * R, cy - 0.6f * R, cap.darker (0.2f), cx + 0.6f * R, cy + 0.8f * R, true });
    g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
    g.setColour (cap.darker (0.6f));
    g.drawEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R, 1.0f);

    if (currentGloss > 0.01f)
    {
        g.setGradientFill ({ juce::Colours::white.withAlpha (currentGloss * 0.62f), cx, cy - 0.8f * R,
                             juce::Colours::white.withAlpha (0.0f), cx, cy + 0.1f * R, false });
        g.fillEllipse (cx - 0.74f * R, cy - 0.86f * R, 1.48f * R, 0.78f * R);
        g.setColour (juce::Colours::white.withAlpha (currentGloss * 0.3f));
        g.drawEllipse (cx - R + 0.8f, cy - R + 0.8f, 2.0f * R - 1.6f, 2.0f * R - 1.6f, 0.9f);
    }

    const auto b = bossRadius();
    g.setGradientFill ({ cap.darker (0.35f), cx - 0.5f * b, cy - 0.7f * b, cap.darker (0.55f), cx + 0.4f * b, cy + 0.8f * b, false });
    g.fillEllipse (cx - b, cy - b, 2.0f * b, 2.0f * b);
    g.setColour (cap.darker (0.7f));
    g.drawEllipse (cx - b, cy - b, 2.0f * b, 2.0f * b, 1.0f);
}

void KnobDial::drawPointer (juce::Graphics& g, float angle, juce::Colour cap) const
{
    g.setColour (pointerColour (cap));
    g.drawLine ({ onDial (cx, cy, angle, 0.15f * bossRadius()), onDial (cx, cy, angle, 0.95f * capRadius()) }, pointerThickness);
}

juce::Rectangle<int> KnobDial::capArea() const
{
    // The outline's half width and a pixel of anti-aliasing beyond the cap.
    const auto reach = capRadius() + 1.5f;
    return juce::Rectangle<float> (cx - reach, cy - reach, 2.0f * reach, 2.0f * reach).getSmallestIntegerContainer();
}

juce::Rectangle<int> KnobDial::pointerArea (float angle) const
{
    const auto from = onDial (cx, cy, angle, 0.15f * bossRadius()), to = onDial (cx, cy, angle, 0.95f * capRadius());
    return juce::Rectangle<float> (from, to).expanded (0.5f * pointerThickness + 1.0f).getSmallestIntegerContainer();
}

//==============================================================================
// The part beneath the cap changes only with the detail colour, the cap only with its own: a
// face is the one laid over the other.
const juce::Image& ControlFaces::knobFace (int width, int height, float startAngle, float endAngle, juce::Colour cap)
{
    const auto detail = currentTheme.detail.getARGB();
    const juce::Rectangle<int> size (juce::jmax (width, 1), juce::jmax (height, 1));
    const auto& face = find (faces, 96, { width, height, startAngle, endAngle, cap.getARGB(), detail, currentGloss }, size,
                             [&] (Picture& picture)
    {
        const auto& beneath = find (beneathCaps, 96, { width, height, startAngle, endAngle, detail }, size, [&] (Picture& under)
        {
            under.image.clear (under.image.getBounds());
            juce::Graphics g (under.image);
            KnobDial (0, 0, width, height).drawBeneathCap (g, startAngle, endAngle);
        }).image;
        const auto& pair = capPair (width, height, currentGloss);

        // The cap in its colour, premultiplied, over what lies beneath it, within the cap's square.
        const auto capArea = KnobDial (0, 0, width, height).capArea().getIntersection (size);
        const juce::Image::BitmapData dark (pair.dark, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData light (pair.light, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData under (beneath, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (picture.image, juce::Image::BitmapData::writeOnly);
        const juce::uint32 red = cap.getRed(), green = cap.getGreen(), blue = cap.getBlue();
        const auto div255 = [] (juce::uint32 x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
        for (int y = 0; y < out.height; ++y)
        {
            const auto* u = reinterpret_cast<const juce::PixelARGB*> (under.getLinePointer (y));
            auto* o = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
            std::memcpy (o, u, (size_t) out.width * sizeof (juce::PixelARGB));
            if (y < capArea.getY() || y >= capArea.getBottom())
                continue;

            const auto* d = reinterpret_cast<const juce::PixelARGB*> (dark.getLinePointer (y));
            const auto* l = reinterpret_cast<const juce::PixelARGB*> (light.getLinePointer (y));
            for (int x = capArea.getX(); x < capArea.getRight(); ++x)
            {
                const juce::uint32 alpha = d[x].getAlpha(), keep = 255 - alpha;
                const auto mix = [&] (juce::uint32 darkValue, juce::uint32 lightValue, juce::uint32 colour, juce::uint32 underValue)
                {
                    return (juce::uint8) juce::jmin (255u, div255 (darkValue * (255 - colour) + lightValue * colour)
                                                               + div255 (underValue * keep));
                };
                o[x].setARGB ((juce::uint8) juce::jmin (255u, alpha + div255 (u[x].getAlpha() * keep)),
                              mix (d[x].getRed(), l[x].getRed(), red, u[x].getRed()),
                              mix (d[x].getGreen(), l[x].getGreen(), green, u[x].getGreen()),
                              mix (d[x].getBlue(), l[x].getBlue(), blue, u[x].getBlue()));
            }
        }
    });
    return face.image;
}

const ControlFaces::CapPair& ControlFaces::capPair (int width, int height, float gloss)
{
    auto& pair = capPairs[{ width, height, gloss }];
    if (! pair.dark.isValid())
    {
        const KnobDial dial (0, 0, width, height);
        for (auto [image, colour] : { std::pair { &pair.dark, juce::Colours::black }, std::pair { &pair.light, juce::Colours::white } })
        {
            *image = juce::Image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true);
            juce::Graphics g (*image);
            dial.drawCap (g, colour);
        }
    }
    return pair;
}

const juce::Image& ControlFaces::knobPointer (int width, int height, float angle, juce::Colour cap, juce::Point<int>& origin)
{
    const KnobDial dial (0, 0, width, height);
    const auto dark = pointerColour (cap) != juce::Colours::white;
    const auto area = dial.pointerArea (angle);
    auto& pointer = find (pointers, 512, { width, height, angle, dark }, area.withZeroOrigin(), [&] (Picture& picture)
    {
        picture.image.clear (picture.image.getBounds());
        picture.origin = area.getPosition();
        juce::Graphics g (picture.image);
        g.setOrigin (-area.getPosition());
        dial.drawPointer (g, angle, cap);
    });
    origin = pointer.origin;
    return pointer.image;
}

const juce::Image& ControlFaces::jackSocket (int width, int signalKind, bool isOutput, juce::Colour colour)
{
    const juce::Rectangle<int> size (juce::jmax (width, 1), Jack::socketHeight);
    return find (sockets, 16, { width, signalKind, isOutput, colour.getARGB() }, size, [&] (Picture& picture)
    {
        picture.image.clear (picture.image.getBounds());
        juce::Graphics g (picture.image);
        drawJackSocket (g, (float) width / 2.0f, signalKind, isOutput, colour);
    }).image;
}

template <typename Key>
ControlFaces::Picture& ControlFaces::find (Pictures<Key>& kept, size_t capacity, const Key& key, juce::Rectangle<int> size,
                                           const std::function<void (Picture&)>& draw)
{
    auto found = kept.find (key);
    if (found == kept.end())
    {
        // The image of what makes way serves again where it has the size.
        Picture picture;
        if (kept.size() >= capacity)
        {
            const auto oldest = std::min_element (kept.begin(), kept.end(), [] (const auto& a, const auto& b)
                                                  { return a.second.lastUse < b.second.lastUse; });
            if (oldest->second.image.getBounds() == size)
                picture.image = std::move (oldest->second.image);
            kept.erase (oldest);
        }
        if (! picture.image.isValid())
            picture.image = juce::Image (juce::Image::ARGB, juce::jmax (size.getWidth(), 1), juce::jmax (size.getHeight(), 1), false);

        draw (picture);
        found = kept.emplace (key, std::move (picture)).first;
    }

    found->second.lastUse = ++uses;
    return found->second;
}
} // namespace vexlor
