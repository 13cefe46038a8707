#include "editor/ImageLayers.h"
#include <gtest/gtest.h>
#include <functional>

using namespace vexlor;

namespace
{
// An opaque picture and images of every kind of pixel: clear, opaque and in between, premultiplied,
// in runs, so that whole groups of clear or of opaque pixels come up as often as mixed ones.
juce::Image noise (juce::Image::PixelFormat format, int width, int height, juce::Random& random)
{
    juce::Image image (format, width, height, true);
    int kind = 0, run = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (--run < 0)
            {
                kind = random.nextInt (4);
                run = random.nextInt (9);
            }
            const auto alpha = format == juce::Image::RGB || kind == 1 ? 255 : kind == 0 ? 0 : random.nextInt (256);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                  (juce::uint8) random.nextInt (256), (juce::uint8) alpha));
        }
    return image;
}

using Painting = std::function<void (juce::Graphics&)>;

// What the painting lays over the area, clipped to it, as the recorder takes it in.
std::unique_ptr<ImageLayers> record (juce::Rectangle<int> area, const Painting& paint)
{
    auto layers = std::make_unique<ImageLayers> (area);
    juce::Graphics g (*layers);
    paint (g);
    return layers;
}
} // namespace

TEST (ImageLayers, blendsImagesIntoThePicturePixelForPixelAsTheRendererDrawsThem)
{
    juce::Random random (31);
    const auto picture = noise (juce::Image::RGB, 64, 48, random).convertedToFormat (juce::Image::ARGB);
    const auto first = noise (juce::Image::ARGB, 30, 20, random), second = noise (juce::Image::ARGB, 12, 40, random);
    const juce::Rectangle<int> area (5, 6, 40, 30);

    // Shifted by an origin and a whole-pixel transform, in a saved state, through a clip, and with
    // drawing that lies outside the area.
    const Painting paint = [&] (juce::Graphics& g)
    {
        g.setOrigin ({ 2, 1 });
        g.drawImageAt (first, 1, 3);
        g.fillRect (50, 40, 6, 5);
        g.drawText ("far away", 0, 38, 60, 9, juce::Justification::left);
        const juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (3.0f, -2.0f));
        g.reduceClipRegion (0, 0, 30, 26);
        g.drawImageAt (second, 20, 4);
    };

    const auto layers = record (area, paint);
    ASSERT_TRUE (layers->onlyImages());
    ASSERT_EQ (layers->getLayers().size(), 2u);

    auto blended = picture.createCopy();
    {
        juce::Image::BitmapData pixels (blended, juce::Image::BitmapData::readWrite);
        layers->blendInto (pixels, area);
    }

    auto rendered = picture.createCopy();
    {
        juce::Graphics g (rendered);
        g.reduceClipRegion (area);
        paint (g);
    }

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ (blended.getPixelAt (x, y).getARGB(), rendered.getPixelAt (x, y).getARGB()) << x << ", " << y;

    // Over pixels kept apart from the picture, a layer comes out as over the picture holding
    // them, whatever the picture held there before; the picture is left alone elsewhere.
    const auto& layer = layers->getLayers().front();
    auto over = picture.createCopy(), overKept = noise (juce::Image::RGB, 64, 48, random).convertedToFormat (juce::Image::ARGB);
    const auto before = overKept.createCopy();
    const auto kept = picture.getClippedImage (area).createCopy();
    {
        juce::Image::BitmapData pixels (over, juce::Image::BitmapData::readWrite), keptOver (overKept, juce::Image::BitmapData::readWrite);
        ImageLayers::blend (pixels, layer.image, layer.position, area);
        ImageLayers::blend (keptOver, layer.image, layer.position, area, ImageLayers::Beneath { kept, area.getPosition() });
    }
    const auto covered = area.getIntersection (layer.image.getBounds() + layer.position);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ (overKept.getPixelAt (x, y).getARGB(), (covered.contains (x, y) ? over : before).getPixelAt (x, y).getARGB())
                << x << ", " << y;
}

TEST (ImageLayers, anythingButAnOpaqueImageAtWholePixelsWithinTheAreaIsLeftToTheRenderer)
{
    juce::Random random (7);
    const auto image = noise (juce::Image::ARGB, 10, 10, random);
    const auto opaque = noise (juce::Image::RGB, 10, 10, random);

    const struct
    {
        const char* what;
        Painting paint;
    } cases[] = {
        { "a rectangle", [] (juce::Graphics& g) { g.fillRect (2, 2, 4, 4); } },
        { "a shape", [] (juce::Graphics& g) { g.fillEllipse (10.0f, 10.0f, 6.0f, 6.0f); } },
        { "a line", [] (juce::Graphics& g) { g.drawLine (0.0f, 0.0f, 30.0f, 30.0f); } },
        { "text", [] (juce::Graphics& g) { g.drawText ("7", 4, 4, 20, 10, juce::Justification::left); } },
        { "an image between pixels", [&] (juce::Graphics& g) { g.drawImageTransformed (image, juce::AffineTransform::translation (2.5f, 3.0f)); } },
        { "an image scaled", [&] (juce::Graphics& g) { g.drawImageTransformed (image, juce::AffineTransform::scale (1.5f)); } },
        { "an image at half opacity", [&] (juce::Graphics& g) { g.setOpacity (0.5f); g.drawImageAt (image, 2, 2); } },
        { "an image of no alpha", [&] (juce::Graphics& g) { g.drawImageAt (opaque, 2, 2); } },
        { "an image through its alpha", [&] (juce::Graphics& g) { g.drawImageAt (image, 2, 2, true); } },
        { "a clip of a path", [&] (juce::Graphics& g)
          {
              juce::Path p;
              p.addEllipse (0.0f, 0.0f, 20.0f, 20.0f);
              g.reduceClipRegion (p);
              g.drawImageAt (image, 2, 2);
          } },
        { "a layer of opacity", [&] (juce::Graphics& g)
          {
              g.beginTransparencyLayer (0.5f);
              g.drawImageAt (image, 2, 2);
              g.endTransparencyLayer();
          } },
    };

    for (const auto& c : cases)
        EXPECT_FALSE (record ({ 0, 0, 24, 24 }, c.paint)->onlyImages()) << c.what;

    // Started again over another area, a recorder holds the next painting alone, from the
    // picture's origin and unclipped but for the area, whatever the last one left behind.
    for (const auto& c : cases)
    {
        const auto layers = record ({ 0, 0, 24, 24 }, [&] (juce::Graphics& g)
        {
            g.drawImageAt (image, 1, 1);
            g.setOrigin ({ 3, 3 });
            g.reduceClipRegion (0, 0, 20, 20);
            c.paint (g);
        });
        EXPECT_FALSE (layers->onlyImages()) << c.what;

        layers->reset ({ 0, 0, 20, 20 });
        {
            juce::Graphics g (*layers);
            g.drawImageAt (image, 2, 2);
        }
        EXPECT_TRUE (layers->onlyImages()) << c.what << ", started again";
        ASSERT_EQ (layers->getLayers().size(), 1u) << c.what;
        EXPECT_EQ (layers->getLayers().front().position, juce::Point<int> (2, 2)) << c.what;
        EXPECT_EQ (layers->getLayers().front().shown, juce::Rectangle<int> (2, 2, 10, 10)) << c.what;
    }
}

TEST (ImageLayers, anOpaquePictureCopiedIntoTheRenderersPixelsIsWhatDrawingItMakes)
{
    juce::Random random (11);
    const auto picture = noise (juce::Image::RGB, 50, 40, random).convertedToFormat (juce::Image::ARGB);
    const juce::Point<int> origin (3, 2);
    const juce::Rectangle<int> area (6, 4, 40, 30);

    // Through an origin and a clip of several rectangles with a hole; the copy is asked for an
    // area that the picture and the target only partly cover. A clip that is not rectangles, or a
    // transform beyond a shift, leaves the copy to the renderer.
    const auto clip = [] (juce::Graphics& g)
    {
        g.setOrigin ({ -4, 5 });
        juce::RectangleList<int> list ({ 0, 0, 30, 20 });
        list.add ({ 25, 15, 30, 30 });
        g.reduceClipRegion (list);
        g.excludeClipRegion ({ 10, 8, 6, 5 });
    };
    const struct
    {
        const char* what;
        std::function<void (juce::Graphics&)> setUp;
        bool copied;
    } cases[] = {
        { "a list of rectangles", clip, true },
        { "a path", [&] (juce::Graphics& g)
          {
              clip (g);
              juce::Path p;
              p.addEllipse (0.0f, 0.0f, 40.0f, 30.0f);
              g.reduceClipRegion (p);
          },
          false },
        { "a scale", [&] (juce::Graphics& g) { clip (g); g.addTransform (juce::AffineTransform::scale (2.0f)); }, false },
    };

    for (const auto& c : cases)
        for (const auto format : { juce::Image::ARGB, juce::Image::RGB })
        {
            const auto before = noise (format, 48, 36, random);
            auto copied = before.createCopy(), drawn = before.createCopy();
            bool wasCopied = false;
            {
                juce::Graphics g (copied);
                c.setUp (g);
                wasCopied = ImageLayers::copyOpaque (g, picture, origin, area);
            }
            {
                juce::Graphics g (drawn);
                c.setUp (g);
                g.reduceClipRegion (area);
                g.drawImageAt (picture, origin.x, origin.y);
            }
            ASSERT_EQ (wasCopied, c.copied) << c.what;
            const auto& expected = c.copied ? drawn : before;
            for (int y = 0; y < before.getHeight(); ++y)
                for (int x = 0; x < before.getWidth(); ++x)
                    ASSERT_EQ (copied.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB())
                        << c.what << ", " << (format == juce::Image::RGB ? "RGB" : "ARGB") << " at " << x << ", " << y;
        }
}
