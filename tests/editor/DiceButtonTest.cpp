#include "editor/look/ZorvColours.h"
#include "editor/widgets/DiceButton.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

using namespace widgettest;

namespace
{
// Gives the tests the button's own paint with any highlighted/down combination.
struct PaintableDice : DiceButton
{
    using DiceButton::DiceButton;

    juce::Image paintAs (bool highlighted, bool down)
    {
        juce::Image img (juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g (img);
        paintButton (g, highlighted, down);
        return img;
    }
};

// Pips are ground-coloured on a sodium body: a pixel counts as pip when it is (nearly) the
// ground colour itself, which neither the body, the box nor their blended edges are.
bool isPip (juce::Colour c) { return c.getAlpha() == 255 && sameRgb (c, ZorvColours::ground, 8); }

// The centres of the connected pip blobs of the image.
std::vector<juce::Point<float>> pipCentres (const juce::Image& img)
{
    const int w = img.getWidth(), h = img.getHeight();
    std::vector<int> seen ((size_t) (w * h), 0);
    std::vector<juce::Point<float>> centres;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0)
        {
            if (seen[(size_t) (y0 * w + x0)] || ! isPip (img.getPixelAt (x0, y0)))
                continue;
            std::vector<juce::Point<int>> stack { { x0, y0 } };
            seen[(size_t) (y0 * w + x0)] = 1;
            double sx = 0, sy = 0;
            int n = 0;
            while (! stack.empty())
            {
                const auto p = stack.back();
                stack.pop_back();
                sx += p.x + 0.5;
                sy += p.y + 0.5;
                ++n;
                for (auto d : { juce::Point<int> (1, 0), juce::Point<int> (-1, 0), juce::Point<int> (0, 1), juce::Point<int> (0, -1) })
                {
                    const auto q = p + d;
                    if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h || seen[(size_t) (q.y * w + q.x)])
                        continue;
                    if (isPip (img.getPixelAt (q.x, q.y)))
                    {
                        seen[(size_t) (q.y * w + q.x)] = 1;
                        stack.push_back (q);
                    }
                }
            }
            centres.push_back ({ (float) (sx / n), (float) (sy / n) });
        }
    return centres;
}
} // namespace

TEST (DiceButton, FreshDieShowsFiveAndDoesNotToggle)
{
    DiceButton die ("tip", "ALLT");
    EXPECT_EQ (die.face, 5);
    EXPECT_EQ (die.label, "ALLT");
    EXPECT_EQ (die.getTooltip(), "tip");
    EXPECT_EQ (die.getButtonText(), "dice");
    EXPECT_FALSE (die.getClickingTogglesState());

    die.setBounds (0, 0, 60, 60);
    EXPECT_EQ (pipCentres (snapshotOf (die)).size(), 5u);
}

TEST (DiceButton, FacesByPipCountAndPlace)
{
    // A bare 60 × 60 die: the square is (1, 1, 58, 58), so the pip columns and rows stand at
    // 1 + 58 × {0.27, 0.5, 0.73} = 16.66, 30, 43.34.
    const float a = 16.66f, m = 30.0f, z = 43.34f;
    struct Case { int face; std::vector<juce::Point<float>> pips; };
    const Case cases[] = {
        { 0, {} },
        { -3, {} },
        { 1, { { m, m } } },
        { 2, { { a, a }, { z, z } } },
        { 3, { { m, m }, { a, a }, { z, z } } },
        { 4, { { a, a }, { z, z }, { z, a }, { a, z } } },
        { 5, { { m, m }, { a, a }, { z, z }, { z, a }, { a, z } } },
        { 6, { { a, a }, { z, z }, { z, a }, { a, z }, { a, m }, { z, m } } },
    };
    PaintableDice die ("", "");
    die.setBounds (0, 0, 60, 60);
    for (const auto& c : cases)
    {
        die.face = c.face;
        const auto img = die.paintAs (false, false);
        const auto found = pipCentres (img);
        ASSERT_EQ (found.size(), c.pips.size()) << "face " << c.face;
        for (auto expected : c.pips)
        {
            bool matched = false;
            for (auto p : found)
                matched = matched || p.getDistanceFrom (expected) < 0.6f;
            EXPECT_TRUE (matched) << "face " << c.face << " pip at " << expected.toString();
        }
        if (c.face == 6)
            writeTestPng (img, "dice-face-6");
    }
}

TEST (DiceButton, LabelledBoxAndBareDieLayout)
{
    // Labelled 90 × 32: b = (1, 1, 88, 30); the die is the left square reduced by 4, (5, 5, 22, 22);
    // the caption is centred in (31, 1, 58, 30).
    PaintableDice boxed ("", "ALLT");
    boxed.setBounds (0, 0, 90, 32);
    const auto img = boxed.paintAs (false, false);
    writeTestPng (img, "dice-labelled");
    EXPECT_TRUE (sameRgb (img.getPixelAt (4, 16), ZorvColours::raised));
    EXPECT_TRUE (sameRgb (img.getPixelAt (5, 16), ZorvColours::sodiumDk));
    EXPECT_TRUE (sameRgb (img.getPixelAt (26, 16), ZorvColours::sodiumDk));
    EXPECT_TRUE (sameRgb (img.getPixelAt (27, 16), ZorvColours::raised));
    EXPECT_TRUE (sameRgb (img.getPixelAt (16, 5), ZorvColours::sodiumDk));
    EXPECT_TRUE (sameRgb (img.getPixelAt (16, 4), ZorvColours::raised));
    const auto pips = pipCentres (img);
    ASSERT_EQ (pips.size(), 5u);
    bool centre = false;
    for (auto p : pips)
        centre = centre || p.getDistanceFrom ({ 16.0f, 16.0f }) < 0.6f;
    EXPECT_TRUE (centre);

    // Caption pixels (the text colour) lie right of the die and centre on x = 60.
    int minX = 1000, maxX = -1;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 90; ++x)
            if (sameRgb (img.getPixelAt (x, y), ZorvColours::text, 30))
            {
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
            }
    ASSERT_GE (maxX, 0) << "caption drawn";
    EXPECT_GT (minX, 31);
    EXPECT_NEAR ((minX + maxX + 1) / 2.0f, 60.0f, 2.0f);

    // Bare 26 × 26 (the lane die): the body fills the button less 1 px.
    PaintableDice bare ("", "");
    bare.setBounds (0, 0, 26, 26);
    const auto b = bare.paintAs (false, false);
    EXPECT_EQ (b.getPixelAt (0, 12).getAlpha(), 0);
    EXPECT_TRUE (sameRgb (b.getPixelAt (1, 12), ZorvColours::sodiumDk));
    EXPECT_TRUE (sameRgb (b.getPixelAt (24, 12), ZorvColours::sodiumDk));
    EXPECT_EQ (b.getPixelAt (25, 12).getAlpha(), 0);
    EXPECT_EQ (b.getPixelAt (12, 0).getAlpha(), 0);
    EXPECT_EQ (b.getPixelAt (12, 25).getAlpha(), 0);
}

TEST (DiceButton, PressedAndHoveredBrightening)
{
    // Brightened by a: 255 − (255 − c) / (1 + a), truncated (by hand).
    const juce::Colour box006 (47, 49, 51), box015 (63, 65, 67), body020 (255, 157, 68);
    struct Case { bool highlighted, down; juce::Colour box, outline, body; };
    const Case cases[] = {
        { false, false, ZorvColours::raised, ZorvColours::line2, ZorvColours::sodiumDk },
        { true, false, box006, ZorvColours::sodium, ZorvColours::sodium },
        { true, true, box015, ZorvColours::sodium, body020 },
        { false, true, box015, ZorvColours::line2, body020 },
    };
    PaintableDice boxed ("", "ALLT");
    boxed.setBounds (0, 0, 90, 32);
    PaintableDice bare ("", "");
    bare.setBounds (0, 0, 26, 26);
    for (const auto& c : cases)
    {
        const auto img = boxed.paintAs (c.highlighted, c.down);
        EXPECT_TRUE (sameRgb (img.getPixelAt (60, 3), c.box)) << c.highlighted << c.down;
        // The 1 px outline straddles the box's top edge at y = 1: row 1 is half outline, half box.
        EXPECT_TRUE (sameRgb (img.getPixelAt (60, 1), over (c.box, c.outline, 128), 3)) << c.highlighted << c.down;
        EXPECT_TRUE (sameRgb (img.getPixelAt (16, 8), c.body)) << c.highlighted << c.down;
        EXPECT_TRUE (sameRgb (bare.paintAs (c.highlighted, c.down).getPixelAt (13, 4), c.body));
    }

    // Through the button's own state: pressed with the mouse shows the brighter box and body.
    boxed.setState (juce::Button::buttonDown);
    const auto pressed = snapshotOf (boxed);
    EXPECT_TRUE (sameRgb (pressed.getPixelAt (60, 3), box015));
    EXPECT_TRUE (sameRgb (pressed.getPixelAt (16, 8), body020));
    boxed.setState (juce::Button::buttonNormal);
    EXPECT_TRUE (sameRgb (snapshotOf (boxed).getPixelAt (16, 8), ZorvColours::sodiumDk));
}

TEST (DiceButton, CaptionIsTranslatedWhenPainted)
{
    // The caption is kept in Swedish and drawn through the translation: "ALLT" reads "ALL".
    const juce::Rectangle<int> inside (32, 4, 50, 24); // within the box fill, clear of the outline
    const auto captionAs = [inside] (const juce::String& text) {
        juce::Image img (juce::Image::ARGB, 90, 32, true);
        juce::Graphics g (img);
        g.setColour (ZorvColours::raised);
        g.fillRect (img.getBounds());
        g.setColour (ZorvColours::text);
        g.setFont (uiFont (12.5f, true));
        g.drawText (text, juce::Rectangle<float> (31.0f, 1.0f, 58.0f, 30.0f), juce::Justification::centred, true);
        return img.getClippedImage (inside);
    };

    PaintableDice die ("", "ALLT");
    die.setBounds (0, 0, 90, 32);
    for (bool english : { false, true })
    {
        setLanguage (true, english);
        const auto img = die.paintAs (false, false);
        EXPECT_TRUE (sameArea (img, inside, captionAs (english ? "ALL" : "ALLT"))) << english;
        EXPECT_FALSE (sameArea (img, inside, captionAs (english ? "ALLT" : "ALL"))) << english;
        EXPECT_EQ (die.label, "ALLT");
    }
    setLanguage (false, false);
}
