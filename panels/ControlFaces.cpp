/*
 * Draws rotary knobs and jack sockets and keeps their pixels, so that painting a control is mostly
 * copying an image. A request goes through find, which returns the picture kept under its key or
 * has it drawn and stored, dropping the longest unused when the store is full. Drawings that
 * depend on one colour are rendered once in black and once in white and then tinted by arithmetic,
 * so a new colour needs no new vector drawing. A knob's face is its tinted cap blended over its
 * tinted scale and shadow. Detail colour and gloss come from globals, so the face's key carries
 * both.
 */
#include "panels/ControlFaces.h"
#include "panels/Controls.h"
#include "panels/Theme.h"
#include <algorithm>
#include <cstring>
#include <vector>
#if defined (__SSE2__)
 #include <emmintrin.h>
#endif

namespace vexlor
{
namespace
{
// A point at angle a (radians clockwise from twelve o'clock) and distance q from (cx, cy).
juce::Point<float> onDial (float cx, float cy, float a, float q)
{
    // The cosine is subtracted because y grows downwards: a = 0 gives (cx, cy - q), straight up,
    // and a quarter turn gives (cx + q, cy), to the right.
    return { cx + q * std::sin (a), cy - q * std::cos (a) };
}

// Has two possible results, which lets knobPointer key its pictures by dark or light instead of by
// the cap's full colour.
juce::Colour pointerColour (juce::Colour cap)
{
    return cap.getPerceivedBrightness() > 0.75f ? juce::Colour (0xff17171a) : juce::Colours::white;
}

// Shared by drawPointer and pointerArea, so that the area grows with the stroke; a width set in
// one place alone would clip the pointer.
constexpr float pointerThickness = 2.4f;
} // namespace

KnobDial::KnobDial (int x, int y, int width, int height)
{
    // A 60 by 50 box leaves 56 by 46, so s = 46, r = 23 and the centre is (2 + 5 + 23, 2 + 0 + 23)
    // = (30, 25). A box under 4 pixels gets radius 0, not a negative one.
    const auto w = (float) juce::jmax (width - 4, 0);
    const auto h = (float) juce::jmax (height - 4, 0);
    const auto s = juce::jmin (w, h);
    r = s / 2.0f;
    cx = (float) x + 2.0f + (w - s) / 2.0f + r;
    cy = (float) y + 2.0f + (h - s) / 2.0f + r;
}

void KnobDial::drawBeneathCap (juce::Graphics& g, float startAngle, float endAngle, juce::Colour scale) const
{
    const auto sweep = endAngle - startAngle;
    g.setColour (scale);
    // Eleven ticks, both ends included, with the first, middle and last drawn heavier. They reach
    // inwards from r to 0.93 r, clear of the cap at 0.8 r.
    for (int i = 0; i <= 10; ++i)
    {
        const auto a = startAngle + (float) i / 10.0f * sweep;
        const auto major = i == 0 || i == 5 || i == 10;
        g.drawLine ({ onDial (cx, cy, a, 0.93f * r), onDial (cx, cy, a, r) }, major ? 1.4f : 1.0f);
    }

    const auto R = capRadius();
    g.setColour (juce::Colours::black.withAlpha (0.07f));
    // Four faint discs laid over each other, the widest first, so the shadow darkens towards the
    // cap. Their top edge stays at cy - R + 1.4 while they widen, so the growth goes sideways and
    // down: at n = 4 the disc is 4.4 wider on either side and reaches 10.2 below the cap.
    for (int n = 4; n >= 1; --n)
    {
        const auto grow = 1.1f * (float) n;
        g.fillEllipse (cx - R - grow, cy - R + 1.4f, 2.0f * (R + grow), 2.0f * (R + grow));
    }
    // A denser disc of the cap's own size, 1.6 lower, of which a thin crescent shows below the cap
    // once that is laid on top.
    g.setColour (juce::Colours::black.withAlpha (0.42f));
    g.fillEllipse (cx - R, cy - R + 1.6f, 2.0f * R, 2.0f * R);
}

void KnobDial::drawCap (juce::Graphics& g, juce::Colour cap) const
{
    const auto R = capRadius();
    // The cap's shades come from brighter and darker alone, which keeps them linear in the cap
    // colour. ColourPair relies on that: a shade chosen by a threshold on the colour would tint
    // wrongly.
    g.setGradientFill ({ cap.brighter (0.25f), cx - 0.5f * R, cy - 0.6f * R, cap.darker (0.2f), cx + 0.6f * R, cy + 0.8f * R, true });
    g.fillEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R);
    g.setColour (cap.darker (0.6f));
    g.drawEllipse (cx - R, cy - R, 2.0f * R, 2.0f * R, 1.0f);

    // The gloss is read from the global, not passed in, and is white whatever the cap colour. It
    // is therefore equal in the black and the white drawing and comes through tinting unchanged.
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
    // The line starts just off the centre and stops at 0.95 of the cap's radius, inside its
    // outline. pointerArea repeats these two end points and has to change with them.
    g.drawLine ({ onDial (cx, cy, angle, 0.15f * bossRadius()), onDial (cx, cy, angle, 0.95f * capRadius()) }, pointerThickness);
}

juce::Rectangle<int> KnobDial::capArea() const
{
    // The outline's half width and a pixel of anti-aliasing beyond the cap.
    const auto reach = capRadius() + 1.5f;
    // Rounding outwards keeps partly covered edge pixels inside the area; knobFace blends the cap
    // within this area and nowhere else.
    return juce::Rectangle<float> (cx - reach, cy - reach, 2.0f * reach, 2.0f * reach).getSmallestIntegerContainer();
}

juce::Rectangle<int> KnobDial::pointerArea (float angle) const
{
    const auto from = onDial (cx, cy, angle, 0.15f * bossRadius()), to = onDial (cx, cy, angle, 0.95f * capRadius());
    // The two ends are opposite corners in whichever order the angle puts them. An upright pointer
    // gives a box of no width, which the margin of 1.2 + 1 pixels on each side turns into a usable
    // one.
    return juce::Rectangle<float> (from, to).expanded (0.5f * pointerThickness + 1.0f).getSmallestIntegerContainer();
}

//==============================================================================
// The part beneath the cap changes only with the detail colour, the cap only with its own: a
// face is the one laid over the other.
const juce::Image& ControlFaces::knobFace (int width, int height, float startAngle, float endAngle, juce::Colour cap)
{
    // Taken at the time of the call, so a change of the theme's detail colour leads to another key
    // and a fresh face instead of a stale one.
    const auto detail = currentTheme.detail.getARGB();
    const juce::Rectangle<int> size (juce::jmax (width, 1), juce::jmax (height, 1));
    // The inner find works on beneathCaps, another map than faces, so its evictions cannot disturb
    // the lookup in progress here.
    const auto& face = find (faces, 96, { width, height, startAngle, endAngle, cap.getARGB(), detail, currentGloss }, size,
                             [&] (Picture& picture)
    {
        const auto& beneath = find (beneathCaps, 96, { width, height, startAngle, endAngle, detail }, size, [&] (Picture& under)
        {
            beneathPair (width, height, startAngle, endAngle).tint (currentTheme.detail, under.image);
        }).image;

        // The cap in its colour over what lies beneath it, within the cap's square.
        const auto capArea = KnobDial (0, 0, width, height).capArea().getIntersection (size);
        // The area follows from width and height alone, so it is the same on each call for this
        // pair, as TintedPair::in requires. The clipping matters for tiny boxes: one 2 pixels wide
        // has a cap area 4 wide, which would run off the image.
        const auto& capImage = capPair (width, height, currentGloss).in (cap, capArea);
        const juce::Image::BitmapData under (beneath, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData capPixels (capImage, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (picture.image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < out.height; ++y)
        {
            // The whole row is overwritten before the cap is blended in, so an image taken over
            // from an evicted picture needs no clearing.
            std::memcpy (out.getLinePointer (y), under.getLinePointer (y), (size_t) out.width * sizeof (juce::PixelARGB));
            if (y >= capArea.getY() && y < capArea.getBottom())
                blendRow (reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (capArea.getX(), y)),
                          reinterpret_cast<const juce::PixelARGB*> (capPixels.getPixelPointer (capArea.getX(), y)), capArea.getWidth());
        }
    });
    return face.image;
}

TintedPair& ControlFaces::capPair (int width, int height, float gloss)
{
    // operator[] adds an empty pair for a new key, and isValid tells that it still has to be
    // drawn. The gloss given must equal currentGloss, because drawCap reads the global while the
    // key stores the argument.
    auto& caps = capPairs[{ width, height, gloss }];
    if (! caps.isValid())
        caps = TintedPair (ColourPair (width, height, [dial = KnobDial (0, 0, width, height)] (juce::Graphics& g, juce::Colour colour)
                                       { dial.drawCap (g, colour); }));
    return caps;
}

const ColourPair& ControlFaces::beneathPair (int width, int height, float startAngle, float endAngle)
{
    // Capturing the angles by reference is fine because ColourPair runs the drawing inside its
    // constructor and does not keep it. The shadow is black in both images, so the tint changes
    // the scale alone.
    auto& pair = beneathPairs[{ width, height, startAngle, endAngle }];
    if (! pair.dark.isValid())
        pair = ColourPair (width, height, [&, dial = KnobDial (0, 0, width, height)] (juce::Graphics& g, juce::Colour colour)
                           { dial.drawBeneathCap (g, startAngle, endAngle, colour); });
    return pair;
}

// Four pixels at a time where the processor can: each pair of channels as 16-bit lanes, scaled
// by 256 minus the alpha over them, shifted down 8, added and held to 255, as PixelARGB::blend
// does within 32 bits.
void blendRow (juce::PixelARGB* to, const juce::PixelARGB* beneath, const juce::PixelARGB* from, int count)
{
    // Shared by both loops: for a count of 10 the first handles pixels 0 to 7 and the second takes
    // 8 and 9. Without SSE2 the second does the whole row.
    int x = 0;
   #if defined (__SSE2__)
    const auto lowBytes = _mm_set1_epi32 (0x00ff00ff), limit = _mm_set1_epi16 (255), full = _mm_set1_epi32 (256);
    const auto nothing = _mm_setzero_si128(), opaque = _mm_set1_epi32 ((int) 0xff000000);
    for (; x + 4 <= count; x += 4)
    {
        // Four pixels of nothing leave those beneath as they are, four opaque ones replace them:
        // the sparse strokes of cables, the clear corners and the solid cap of a knob's face cost
        // a test.
        const auto source = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + x));
        // The mask has one bit per byte, so 0xffff means that all four pixels are zero in alpha
        // and colour alike.
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (source, nothing)) == 0xffff)
        {
            // Blending in place has nothing to do here, but with a separate row beneath its pixels
            // still have to reach the output.
            if (to != beneath)
                _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + x), _mm_loadu_si128 (reinterpret_cast<const __m128i*> (beneath + x)));
            continue;
        }
        if (_mm_movemask_epi8 (_mm_cmpeq_epi32 (_mm_and_si128 (source, opaque), opaque)) == 0xffff)
        {
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + x), source);
            continue;
        }
        const auto target = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (beneath + x));
        // Runs from 256 for a clear pixel to 1 for an opaque one, then is copied into both 16-bit
        // halves so that one multiplication scales two channels.
        const auto alpha = _mm_sub_epi32 (full, _mm_srli_epi32 (source, 24));
        const auto scale = _mm_or_si128 (alpha, _mm_slli_epi32 (alpha, 16));
        const auto blendLanes = [&] (__m128i over, __m128i under)
        {
            // With 100 at alpha 128 over 200: the scale is 128, 200 * 128 >> 8 = 100, and the sum
            // is 200. The largest product, 255 * 256 = 65280, still fits an unsigned lane, hence
            // the logical shift; the sum is at most 510, so the signed minimum holds.
            return _mm_min_epi16 (_mm_add_epi16 (over, _mm_srli_epi16 (_mm_mullo_epi16 (under, scale), 8)), limit);
        };
        const auto blueRed = blendLanes (_mm_and_si128 (source, lowBytes), _mm_and_si128 (target, lowBytes));
        const auto greenAlpha = blendLanes (_mm_and_si128 (_mm_srli_epi32 (source, 8), lowBytes),
                                            _mm_and_si128 (_mm_srli_epi32 (target, 8), lowBytes));
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (to + x), _mm_or_si128 (blueRed, _mm_slli_epi32 (greenAlpha, 8)));
    }
   #endif
    for (; x < count; ++x)
    {
        // Blended in a copy, so that a separate row beneath stays untouched.
        auto pixel = beneath[x];
        pixel.blend (from[x]);
        to[x] = pixel;
    }
}

ColourPair::ColourPair (int width, int height, const std::function<void (juce::Graphics&, juce::Colour)>& drawing)
{
    // The drawing runs twice and must do the same both times apart from its colour, or the two
    // images no longer match pixel for pixel. Both start cleared, since the strokes are blended
    // onto what is there.
    for (auto [image, colour] : { std::pair { &dark, juce::Colours::black }, std::pair { &light, juce::Colours::white } })
    {
        *image = juce::Image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true);
        juce::Graphics g (*image);
        drawing (g, colour);
    }
}

void ColourPair::tint (juce::Colour colour, juce::Image& into) const
{
    tint (colour, into, dark.getBounds());
}

void ColourPair::tint (juce::Colour colour, juce::Image& into, juce::Rectangle<int> area) const
{
    // A new image is left uncleared, so pixels outside the area are undefined; a caller that tints
    // an area must read no further than that area.
    if (into.getBounds() != dark.getBounds() || into.getFormat() != juce::Image::ARGB)
        into = juce::Image (juce::Image::ARGB, dark.getWidth(), dark.getHeight(), false);
    area = area.getIntersection (dark.getBounds());
    if (area.isEmpty())
        return;

    // The area has been clipped to the image by now, which these views of the pixels need.
    const juce::Image::BitmapData d (dark, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    const juce::Image::BitmapData l (light, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    juce::Image::BitmapData out (into, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
    const juce::uint32 red = colour.getRed(), green = colour.getGreen(), blue = colour.getBlue();
   #if defined (__SSE2__)
    // Four pixels at a time, each pair of channels as 16-bit lanes; the alpha, the same in both,
    // comes through as it is, blended with nothing of the white one.
    const auto lanes = [] (juce::uint32 high, juce::uint32 low) { return _mm_set1_epi32 ((int) ((high << 16) | low)); };
    const auto lowBytes = lanes (0xff, 0xff), half = _mm_set1_epi16 (128);
    // Weights of the white image, with those of the black one below; each pair adds up to 255.
    // Alpha gets 0 and 255, so it is taken from the black image.
    const auto blueRed = lanes (red, blue), greenAlpha = lanes (0, green);
    const auto blueRedLeft = lanes (255 - red, 255 - blue), greenAlphaLeft = lanes (255, 255 - green);
    const auto mix = [&] (__m128i darkLanes, __m128i lightLanes, __m128i left, __m128i right)
    {
        // The same sum as channel. Dark 20 and light 220 at colour 51: 20 * 204 + 220 * 51 + 128 =
        // 15428, plus 15428 >> 8 = 60 gives 15488, and >> 8 gives 60. With weights adding up to
        // 255 the total peaks at 65407, so the 16-bit lanes do not overflow.
        const auto t = _mm_add_epi16 (_mm_add_epi16 (_mm_mullo_epi16 (darkLanes, left), _mm_mullo_epi16 (lightLanes, right)), half);
        return _mm_srli_epi16 (_mm_add_epi16 (t, _mm_srli_epi16 (t, 8)), 8);
    };
   #endif
    for (int y = 0; y < out.height; ++y)
    {
        // The rows of the black drawing, the white drawing and the result, in that order.
        const auto* from = reinterpret_cast<const juce::PixelARGB*> (d.getLinePointer (y));
        const auto* to = reinterpret_cast<const juce::PixelARGB*> (l.getLinePointer (y));
        auto* o = reinterpret_cast<juce::PixelARGB*> (out.getLinePointer (y));
        int x = 0;
       #if defined (__SSE2__)
        for (; x + 4 <= out.width; x += 4)
        {
            const auto darkPixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (from + x));
            const auto lightPixels = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (to + x));
            const auto even = mix (_mm_and_si128 (darkPixels, lowBytes), _mm_and_si128 (lightPixels, lowBytes), blueRedLeft, blueRed);
            const auto odd = mix (_mm_and_si128 (_mm_srli_epi32 (darkPixels, 8), lowBytes),
                                  _mm_and_si128 (_mm_srli_epi32 (lightPixels, 8), lowBytes), greenAlphaLeft, greenAlpha);
            _mm_storeu_si128 (reinterpret_cast<__m128i*> (o + x), _mm_or_si128 (even, _mm_slli_epi32 (odd, 8)));
        }
       #endif
        // The last pixels of a row, up to three with SSE2. The values are premultiplied already
        // and are stored as they are.
        for (; x < out.width; ++x)
            o[x].setARGB (from[x].getAlpha(), (juce::uint8) channel (from[x].getRed(), to[x].getRed(), red),
                          (juce::uint8) channel (from[x].getGreen(), to[x].getGreen(), green),
                          (juce::uint8) channel (from[x].getBlue(), to[x].getBlue(), blue));
    }
}

const juce::Image& TintedPair::in (juce::Colour colour, juce::Rectangle<int> area)
{
    // Validity is tested apart from the colour because tintedWith starts at 0, which is also the
    // value of transparent black. The area is not compared: another area with the same colour
    // would get the earlier pixels.
    if (! tinted.isValid() || tintedWith != colour.getARGB())
    {
        pair.tint (colour, tinted, area);
        tintedWith = colour.getARGB();
    }
    return tinted;
}

const juce::Image& ControlFaces::knobPointer (int width, int height, float angle, juce::Colour cap, juce::Point<int>& origin)
{
    const KnobDial dial (0, 0, width, height);
    const auto dark = pointerColour (cap) != juce::Colours::white;
    const auto area = dial.pointerArea (angle);
    // The image is just as large as the pointer's area, and its place in the box is kept as the
    // origin. Angles are compared exactly, so each new position of a turning knob adds a picture
    // until 512 are kept.
    auto& pointer = find (pointers, 512, { width, height, angle, dark }, area.withZeroOrigin(), [&] (Picture& picture)
    {
        // Unlike the other pictures, this one does not overwrite each pixel, so remains of a
        // reused image would show around the pointer.
        picture.image.clear (picture.image.getBounds());
        picture.origin = area.getPosition();
        juce::Graphics g (picture.image);
        // Moves the area's corner to the image's: with an area at (20, 5), box point (20, 5) lands
        // on (0, 0).
        g.setOrigin (-area.getPosition());
        dial.drawPointer (g, angle, cap);
    });
    // Set on a hit as well as after a drawing, since the caller needs it either way.
    origin = pointer.origin;
    return pointer.image;
}

const juce::Image& ControlFaces::jackSocket (int width, int signalKind, bool isOutput, juce::Colour colour)
{
    const juce::Rectangle<int> size (juce::jmax (width, 1), Jack::socketHeight);
    return find (sockets, 16, { width, signalKind, isOutput, colour.getARGB() }, size, [&] (Picture& picture)
    {
        // The pair does not depend on the colour, so a new jack colour costs a tint and no
        // drawing. The tint covers the whole image, which makes reused pixels harmless.
        auto& pair = socketPairs[{ width, signalKind, isOutput }];
        if (! pair.dark.isValid())
            pair = ColourPair (size.getWidth(), size.getHeight(), [=] (juce::Graphics& g, juce::Colour c)
                               { drawJackSocket (g, (float) width / 2.0f, signalKind, isOutput, c); });
        pair.tint (colour, picture.image);
    }).image;
}

template <typename Key, typename Drawing>
ControlFaces::Picture& ControlFaces::find (Pictures<Key>& kept, size_t capacity, const Key& key, juce::Rectangle<int> size,
                                           const Drawing& draw)
{
    auto found = kept.find (key);
    if (found == kept.end())
    {
        // A quarter of them make way at once, those unused longest, so that finding them costs a
        // pass over all only every so often; an image of theirs of the size serves again.
        Picture picture;
        if (kept.size() >= capacity)
        {
            std::vector<juce::uint64> lastUses;
            for (const auto& entry : kept)
                lastUses.push_back (entry.second.lastUse);
            const auto quarter = lastUses.begin() + (std::ptrdiff_t) (lastUses.size() / 4);
            // Puts the value that sorting would place at a quarter of the length there, without
            // sorting the rest. Stamps are distinct, so of 96 pictures the 25 up to and including
            // that value go and 71 stay.
            std::nth_element (lastUses.begin(), quarter, lastUses.end());
            for (auto it = kept.begin(); it != kept.end();)
            {
                if (it->second.lastUse > *quarter)
                {
                    ++it;
                    continue;
                }
                // The first evicted image of the right size is moved out before its entry is
                // erased, which saves an allocation.
                if (! picture.image.isValid() && it->second.image.getBounds() == size)
                    picture.image = std::move (it->second.image);
                it = kept.erase (it);
            }
        }
        if (! picture.image.isValid())
            picture.image = juce::Image (juce::Image::ARGB, juce::jmax (size.getWidth(), 1), juce::jmax (size.getHeight(), 1), false);

        // Drawn before it is stored, so the map never holds a picture that is not finished.
        draw (picture);
        found = kept.emplace (key, std::move (picture)).first;
    }

    // Stamped on hits too, which makes this the order of use and not of creation. Map entries keep
    // their address when others come and go, so the reference holds until this very entry is
    // evicted.
    found->second.lastUse = ++uses;
    return found->second;
}
} // namespace vexlor
