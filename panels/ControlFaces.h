#pragma once

#include <juce_graphics/juce_graphics.h>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace vexlor
{
// Where a rotary knob drawn in a box lies: its centre and the radius of its scale, 2 pixels in
// from the box's shorter side.
struct KnobDial
{
    KnobDial (int x, int y, int width, int height);

    float cx = 0.0f, cy = 0.0f; // the centre
    float r = 0.0f;             // the scale's outer radius
    float capRadius() const noexcept { return 0.8f * r; }
    float bossRadius() const noexcept { return 0.46f * r; }

    // What lies beneath the cap: the scale's ticks from the start to the end angle (radians
    // clockwise from twelve o'clock) in the colour given, and the cap's soft shadow.
    void drawBeneathCap (juce::Graphics& g, float startAngle, float endAngle, juce::Colour scale) const;
    // The cap in the colour given, with its gloss and its centre boss.
    void drawCap (juce::Graphics& g, juce::Colour cap) const;
    // The pointer at the angle, dark on a light cap and white on a dark one.
    void drawPointer (juce::Graphics& g, float angle, juce::Colour cap) const;

    // The square of the cap, its outline and its pointer, in the box's coordinates, rounded out.
    juce::Rectangle<int> capArea() const;
    // All the pointer at the angle draws, rounded out.
    juce::Rectangle<int> pointerArea (float angle) const;
};

// JUCE's blend of a row of premultiplied ARGB pixels over another, as its software renderer
// draws an image at full opacity: a pixel of nothing leaves the one beneath, an opaque one
// replaces it. The row beneath may be another than the one written.
void blendRow (juce::PixelARGB* to, const juce::PixelARGB* beneath, const juce::PixelARGB* from, int count);
inline void blendRow (juce::PixelARGB* to, const juce::PixelARGB* from, int count)
{
    blendRow (to, to, from, count);
}

// A drawing in one colour, drawn once in black and once in white. Each pixel of such a drawing is
// a linear blend of the colour's channels (brighter and darker scale them, gradients and alpha
// blend them), so the drawing in any colour is a blend of the two, premultiplied as they are.
struct ColourPair
{
    ColourPair() = default;
    // The drawing, given the colour to draw in, drawn twice into clear images of the size given.
    ColourPair (int width, int height, const std::function<void (juce::Graphics&, juce::Colour)>& drawing);

    // A channel of a pixel of the drawing in a colour, from its channel in black and in white:
    // their blend by the colour's channel, divided by 255 and rounded.
    static juce::uint32 channel (juce::uint32 dark, juce::uint32 light, juce::uint32 colour) noexcept
    {
        const auto blend = dark * (255 - colour) + light * colour + 128;
        return (blend + (blend >> 8)) >> 8;
    }

    // The drawing in the colour, into an ARGB image of the pair's size, all of it or the area; the
    // image is made anew, uncleared, where it is not one.
    void tint (juce::Colour colour, juce::Image& into) const;
    void tint (juce::Colour colour, juce::Image& into, juce::Rectangle<int> area) const;

    juce::Image dark, light;
};

// A drawing in one colour as a pair, with the image it was last tinted into: tinted again only
// when the colour changes, as a drifting colour does every few ticks while the drawing is laid
// far more often.
class TintedPair
{
public:
    TintedPair() = default;
    explicit TintedPair (ColourPair drawing) : pair (std::move (drawing)) {}

    bool isValid() const noexcept { return pair.dark.isValid(); }

    // The drawing in the colour, within the area (the same on every call), or all of it.
    const juce::Image& in (juce::Colour colour, juce::Rectangle<int> area);
    const juce::Image& in (juce::Colour colour) { return in (colour, pair.dark.getBounds()); }

private:
    ColourPair pair;
    juce::Image tinted;
    juce::uint32 tintedWith = 0;
};

// The pictures the controls are drawn from where their pixels are the picture's own: a knob's
// face (everything but its pointer) for its size, angles and colours, its pointer for its angle,
// a jack's socket for its kind and colour. Each is drawn once and copied as often as it is
// painted; what stayed unused longest makes way.
class ControlFaces
{
public:
    // The face of a knob in a box of this size, at the box's origin.
    const juce::Image& knobFace (int width, int height, float startAngle, float endAngle, juce::Colour cap);

    // The pointer of a knob in a box of this size, at the origin returned, in the box's coordinates.
    const juce::Image& knobPointer (int width, int height, float angle, juce::Colour cap, juce::Point<int>& origin);

    // The socket of a jack of this width (all of it but the label), at the jack's origin.
    const juce::Image& jackSocket (int width, int signalKind, bool isOutput, juce::Colour colour);

private:
    struct Picture
    {
        juce::Image image;
        juce::Point<int> origin;
        juce::uint64 lastUse = 0;
    };
    template <typename Key>
    using Pictures = std::map<Key, Picture>;

    // The picture kept for the key, drawn when it is not kept: the drawing is given an image of the
    // size asked for (cleared or not) and sets the origin.
    template <typename Key, typename Drawing>
    Picture& find (Pictures<Key>& kept, size_t capacity, const Key& key, juce::Rectangle<int> size, const Drawing& draw);

    // The cap of one size and gloss drawn in black and in white: a face made anew for another
    // detail colour finds its cap already tinted.
    TintedPair& capPair (int width, int height, float gloss);
    // What lies beneath the cap, its scale drawn in black and in white.
    const ColourPair& beneathPair (int width, int height, float startAngle, float endAngle);

    using BoxKey = std::tuple<int, int, float, float, juce::uint32>;
    Pictures<std::tuple<int, int, float, float, juce::uint32, juce::uint32, float>> faces;
    Pictures<BoxKey> beneathCaps;
    Pictures<std::tuple<int, int, float, bool>> pointers;
    Pictures<std::tuple<int, int, bool, juce::uint32>> sockets;
    std::map<std::tuple<int, int, float>, TintedPair> capPairs;
    std::map<std::tuple<int, int, float, float>, ColourPair> beneathPairs;
    std::map<std::tuple<int, int, bool>, ColourPair> socketPairs; // for a width, a kind and a direction
    juce::uint64 uses = 0;
};
} // namespace vexlor
