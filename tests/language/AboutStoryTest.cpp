/*
 * Checks that the About card's story texts each have an English pair free of Swedish letters while
 * the name stays the same, and that the story, laid out the way the card lays it out, fits the
 * card in both languages. Each language's card is also drawn into a PNG in the test output
 * directory for inspection.
 */
#include "tests/support/LanguageState.h"

#include "language/AboutStory.h"
#include "language/Sprak.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// Decodes the UTF-8 bytes of the text constants so å, ä and ö become single characters before
// lookup and comparison.
juce::String u8 (const char* text) { return juce::String::fromUTF8 (text); }

// The story block as the About card lays it out: five runs at 14.5 px, line spacing 5,
// wrapped by word at a width of 592.
juce::TextLayout storyLayout()
{
    const juce::Colour text { 0xFFE0E0E0 }, accent { 0xFFFF8A1F };
    juce::AttributedString s;
    s.setLineSpacing (5.0f);
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);
    // Every run goes through tr, so the layout follows the active language; the two bold runs in
    // the accent colour are names.
    s.append (sprak::tr (u8 (sprak::storyBefore)), juce::Font (14.5f), text);
    s.append (sprak::tr (u8 (sprak::storyName)), juce::Font (14.5f, juce::Font::bold), accent);
    s.append (sprak::tr (u8 (sprak::storyMiddle)), juce::Font (14.5f), text);
    s.append (sprak::tr ("NIRK"), juce::Font (14.5f, juce::Font::bold), accent);
    s.append (sprak::tr (u8 (sprak::storyAfter)), juce::Font (14.5f), text);
    juce::TextLayout layout;
    layout.createLayout (s, 592.0f);
    return layout;
}
} // namespace

TEST (AboutStory, EveryStoryTextHasAnEnglishPairAndTheNameStays)
{
    setLanguage (true, true);
    for (const char* text : { sprak::storyTitle, sprak::storyBefore, sprak::storyMiddle, sprak::storyAfter })
    {
        const auto english = sprak::tr (u8 (text));
        // Inequality shows that tr found an English pair for the text.
        EXPECT_NE (english, u8 (text)) << text;
        EXPECT_FALSE (english.containsAnyOf (u8 ("åäöÅÄÖ"))) << english;
    }
    EXPECT_EQ (sprak::tr (sprak::storyName), "OBLANTO");
    EXPECT_STREQ (sprak::storyName, "OBLANTO");
}

TEST (AboutStory, FitsTheCardInBothLanguages)
{
    for (const bool english : { false, true })
    {
        setLanguage (true, english);
        const auto layout = storyLayout();
        // 318 px is the story's room on the card; the draw below caps its rectangle the same way.
        EXPECT_LE (layout.getHeight(), 318.0f) << (english ? "English" : "Swedish");
        EXPECT_LE (juce::Font (24.0f, juce::Font::bold).getStringWidthFloat (sprak::tr (u8 (sprak::storyTitle))), 592.0f);

        juce::Image image (juce::Image::RGB, 640, 380, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colour (0xFF1A1C1E));
            g.setColour (juce::Colour (0xFFE0E0E0));
            g.setFont (juce::Font (24.0f, juce::Font::bold));
            g.drawText (sprak::tr (u8 (sprak::storyTitle)), 24, 4, 592, 30, juce::Justification::centredLeft);
            // The height is truncated to whole pixels and capped at 318, then 4 px are added
            // below.
            layout.draw (g, { 24.0f, 46.0f, 592.0f, juce::jmin ((float) (int) layout.getHeight(), 318.0f) + 4.0f });
        }
        auto file = juce::File (NIRK_TEST_OUTPUT_DIR).getChildFile (english ? "story-en.png" : "story-sv.png");
        // FileOutputStream writes after any existing content, so the old PNG is removed first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
