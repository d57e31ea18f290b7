/*
 * Tests the about overlay. A fixture sets the language before building the overlay and resets it
 * when destroyed, and a helper builds press events for the overlay's mouseDown. The tests cover
 * hiding and closing, pixel colours of a snapshot, and how the story's runs and the tagline follow
 * the language.
 */
#include "editor/look/ZorvColours.h"
#include "editor/widgets/AboutOverlay.h"
#include "language/AboutStory.h"
#include "language/Sprak.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
// Builds a single left-button press at p, with c as both the event and the originating component,
// and the same time for the event and the press.
juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> p)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, p, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

struct Overlay
{
    explicit Overlay (bool english)
    {
        // The language is set before construction so that both tr calls translate under it.
        setLanguage (true, english);
        overlay = std::make_unique<AboutOverlay> (sprak::tr ("NIRK"), sprak::tr (juce::String::fromUTF8 ("geometrisk filtermaskin")));
        overlay->setBounds (0, 0, 1120, 790);
    }
    // Resetting here keeps a test's English setting from leaking into the tests that run after it.
    ~Overlay() { setLanguage (false, false); }
    std::unique_ptr<AboutOverlay> overlay;
};
} // namespace

TEST (AboutOverlay, HiddenUntilShownAndClosedByAnyPress)
{
    Overlay o (false);
    EXPECT_FALSE (o.overlay->isVisible());

    // On the card, on the backdrop, at a corner: every press closes it.
    for (auto p : { juce::Point<float> (560, 400), juce::Point<float> (5, 5), juce::Point<float> (1119, 789) })
    {
        // Shown again on each pass, since the previous press hid it.
        o.overlay->setVisible (true);
        o.overlay->mouseDown (pressAt (*o.overlay, p));
        EXPECT_FALSE (o.overlay->isVisible());
    }
}

TEST (AboutOverlay, BackdropCardAndStripes)
{
    Overlay o (false);
    const auto img = snapshotOf (*o.overlay);
    writeTestPng (img, "about-sv");

    // Backdrop: the ground at alpha 230.
    EXPECT_EQ (img.getPixelAt (10, 10).getAlpha(), 230);
    // Card at (220, 135, 680, 520): panel colour inside, away from any text.
    EXPECT_EQ (img.getPixelAt (860, 600), ZorvColours::panel);
    // Stripes: at mid-height of the band the stripe from x0 + 1 covers x0 + 6 .. x0 + 16, the next
    // starts at x0 + 26.
    const int x0 = 220, y0 = 135;
    EXPECT_EQ (img.getPixelAt (x0 + 11, y0 + 5), ZorvColours::sodium);
    EXPECT_EQ (img.getPixelAt (x0 + 21, y0 + 5), ZorvColours::panel);
    EXPECT_EQ (img.getPixelAt (x0 + 31, y0 + 5), ZorvColours::sodium);
    // Below the band, the card again.
    EXPECT_EQ (img.getPixelAt (x0 + 11, y0 + 14), ZorvColours::panel);
}

TEST (AboutOverlay, StoryRunsFollowTheLanguage)
{
    for (bool english : { false, true })
    {
        Overlay o (english);
        // Read after the fixture has set the language, so each pass sees that language's story.
        const auto s = AboutOverlay::story();
        ASSERT_EQ (s.getNumAttributes(), 5);
        juce::StringArray runs;
        for (int i = 0; i < 5; ++i)
        {
            const auto& a = s.getAttribute (i);
            // Each run is the slice of text that attribute i covers.
            runs.add (s.getText().substring (a.range.getStart(), a.range.getEnd()));
        }
        EXPECT_EQ (runs[1], "OBLANTO");
        EXPECT_EQ (runs[3], "NIRK");
        // Runs 1 and 3 read the same in both languages. Runs 0 and 4 match the Swedish source text
        // only when English is off.
        EXPECT_EQ (runs[0] == juce::String::fromUTF8 (sprak::storyBefore), ! english);
        EXPECT_EQ (runs[4] == juce::String::fromUTF8 (sprak::storyAfter), ! english);
        EXPECT_EQ (s.getAttribute (1).colour, ZorvColours::sodium);
        EXPECT_TRUE (s.getAttribute (3).font.isBold());
        EXPECT_EQ (s.getAttribute (0).colour, ZorvColours::text);

        // The story fits the card: the drawing rectangle never exceeds 322 px.
        juce::TextLayout layout;
        // Laid out at the width the story gets on the card.
        layout.createLayout (s, 592.0f);
        EXPECT_LE (layout.getHeight(), 318.0f);

        writeTestPng (snapshotOf (*o.overlay), english ? "about-en" : "about-sv");
        // The tagline holds the translated text, not the Swedish source passed in.
        EXPECT_EQ (o.overlay->tagline, english ? "geometric filter machine" : juce::String::fromUTF8 ("geometrisk filtermaskin"));
    }
}
