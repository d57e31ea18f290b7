/*
 * Draws the SV | EN language button into small images and checks them pixel by pixel: the
 * outline's colour in each state, an unfilled inside, nothing past the button's bounds, and which
 * half's letters take the accent colour for each language setting. Enlarged PNGs of the cases are
 * written for inspection. Further tests compare the down and hover drawings, check the initial
 * colours and text, and check tiny sizes.
 */
#include "tests/support/LanguageState.h"

#include "language/Knapp.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour background { 0xFF000000 };
const juce::Colour accent { 0xFFFF8A1F };
const juce::Colour muted { 0xFF8B8E91 };
const juce::Colour line { 0xFF34383B };
// The accent colour at alpha 0xB2 over black: 0xFF, 0x8A, 0x1F each times 178/255.
const juce::Colour hoverLine { 178, 96, 22 };

// Paints the button at the image's top-left corner over black. The image is 4 px wider and taller
// than the button, and at least 5 px for a zero size, so pixels beyond its edges can be checked.
juce::Image draw (sprak::Knapp& knapp, juce::Button::ButtonState state, int w = 38, int h = 14)
{
    knapp.setSize (w, h);
    knapp.setState (state);
    juce::Image image (juce::Image::ARGB, juce::jmax (w, 1) + 4, juce::jmax (h, 1) + 4, true);
    juce::Graphics g (image);
    g.fillAll (background);
    knapp.paintEntireComponent (g, true);
    return image;
}

void writePng (const juce::Image& image, const juce::String& name)
{
    // Enlarged without smoothing so single pixels can be inspected.
    const auto big = image.rescaled (image.getWidth() * 12, image.getHeight() * 12, juce::Graphics::lowResamplingQuality);
    auto file = juce::File (NIRK_TEST_OUTPUT_DIR).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (big, out);
}

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    // Compares the red, green and blue channels only; alpha is ignored.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Inside one half of the outline, the letters' colour: blending over black keeps the hue, so
// the pixel with the strongest red tells which of the two colours the letters were drawn in.
juce::Colour strongestLetterPixel (const juce::Image& image, int x0, int x1)
{
    // Starting from black means a half with no reddish pixel reports the background. Rows 2 to 11
    // skip the outline rows 0 and 13 of the default 14 px height.
    juce::Colour best = background;
    for (int y = 2; y < 12; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.getPixelAt (x, y).getRed() > best.getRed())
                best = image.getPixelAt (x, y);
    return best;
}

int pixelsNear (const juce::Image& image, int x0, int x1, juce::Colour c)
{
    // Counts pixels within 12 per channel of c, in the same rows as above.
    int n = 0;
    for (int y = 2; y < 12; ++y)
        for (int x = x0; x < x1; ++x)
            n += near (image.getPixelAt (x, y), c, 12) ? 1 : 0;
    return n;
}
} // namespace

TEST (Knapp, ColoursOfLettersAndOutline)
{
    const struct { const char* name; bool loaded, english; juce::Button::ButtonState state; bool englishShown; juce::Colour outline; } cases[] = {
        { "knapp-sv", true, false, juce::Button::buttonNormal, false, line },
        { "knapp-en", true, true, juce::Button::buttonNormal, true, line },
        { "knapp-not-loaded", false, true, juce::Button::buttonNormal, false, line },
        { "knapp-sv-hover", true, false, juce::Button::buttonOver, false, hoverLine },
        { "knapp-en-hover", true, true, juce::Button::buttonOver, true, hoverLine },
        { "knapp-en-down", true, true, juce::Button::buttonDown, true, hoverLine },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setLanguage (c.loaded, c.english);
        sprak::Knapp knapp ("SV | EN");
        const auto image = draw (knapp, c.state);
        writePng (image, c.name);

        // Outline: the middle of the left, top, right and bottom edges (1 px on whole pixels).
        for (const auto& [x, y] : { std::pair { 0, 7 }, std::pair { 19, 0 }, std::pair { 37, 7 }, std::pair { 19, 13 } })
            EXPECT_TRUE (near (image.getPixelAt (x, y), c.outline, 3))
                << x << "," << y << " " << image.getPixelAt (x, y).toDisplayString (false);
        // Nothing is filled: between the outline and the letters the background shows.
        EXPECT_EQ (image.getPixelAt (2, 7), background);
        EXPECT_EQ (image.getPixelAt (19, 2), background);
        // Nothing is drawn outside the button.
        EXPECT_EQ (image.getPixelAt (38, 7), background);

        // In English the EN half is the accent and SV is muted; otherwise SV is the accent,
        // including the not-loaded case where English was asked for.
        const auto sv = c.englishShown ? muted : accent;
        const auto en = c.englishShown ? accent : muted;
        // Columns 18 and 19, around the middle of the 38 px button, belong to neither half.
        const auto left = strongestLetterPixel (image, 2, 18);
        const auto right = strongestLetterPixel (image, 20, 36);
        EXPECT_TRUE (near (left, sv, 20)) << "SV " << left.toDisplayString (false);
        EXPECT_TRUE (near (right, en, 20)) << "EN " << right.toDisplayString (false);
        // Each half needs at least four pixels of its expected colour and none of the other, so a
        // swap of the two colours cannot pass.
        EXPECT_GE (pixelsNear (image, 2, 18, sv), 4);
        EXPECT_GE (pixelsNear (image, 20, 36, en), 4);
        EXPECT_EQ (pixelsNear (image, 2, 18, en), 0);
        EXPECT_EQ (pixelsNear (image, 20, 36, sv), 0);
    }
}

TEST (Knapp, DownDrawsLikeHover)
{
    setLanguage (true, true);
    sprak::Knapp knapp ("SV | EN");
    const auto over = draw (knapp, juce::Button::buttonOver);
    const auto down = draw (knapp, juce::Button::buttonDown);
    // Every pixel, margin included, must match.
    for (int y = 0; y < over.getHeight(); ++y)
        for (int x = 0; x < over.getWidth(); ++x)
            ASSERT_EQ (over.getPixelAt (x, y), down.getPixelAt (x, y)) << x << "," << y;
}

TEST (Knapp, InitialColoursAndText)
{
    // The colour members hold their initial values, the name and the text both take the
    // constructor's string, and clicking does not toggle the state.
    sprak::Knapp knapp ("SV | EN");
    EXPECT_EQ (knapp.accentColour, accent);
    EXPECT_EQ (knapp.mutedColour, muted);
    EXPECT_EQ (knapp.lineColour, line);
    EXPECT_EQ (knapp.getName(), "SV | EN");
    EXPECT_EQ (knapp.getButtonText(), "SV | EN");
    EXPECT_FALSE (knapp.getClickingTogglesState());
}

TEST (Knapp, TinySizesDrawWithinTheirPlace)
{
    setLanguage (true, false);
    // Zero widths and heights are included; the image is still at least 5 px wide and tall.
    for (const auto& [w, h] : { std::pair { 0, 0 }, std::pair { 0, 14 }, std::pair { 38, 0 }, std::pair { 1, 1 } })
    {
        sprak::Knapp knapp ("SV | EN");
        const auto image = draw (knapp, juce::Button::buttonOver, w, h);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // One column and one row past the button may be touched; everything further out
                // must stay background.
                if (x > w + 1 || y > h + 1)
                {
                    EXPECT_EQ (image.getPixelAt (x, y), background) << w << "x" << h << " at " << x << "," << y;
                }
            }
    }
}
