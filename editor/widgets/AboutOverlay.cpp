/*
 * Paints a full-panel overlay: a mostly opaque backdrop, then a fixed 680×520 card centred in the
 * component with a rounded sodium outline, a striped top band, a heading, a maker line, the story
 * title, the story block and a footer. Every visible text passes through sprak::tr, with UTF-8
 * literals decoded first by trUtf8. story() is static and builds the rich text that paint lays out
 * at the text width. Any mouse press only hides the overlay, so its owner can show it again.
 */
#include "AboutOverlay.h"

#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "language/AboutStory.h"
#include "language/Sprak.h"

namespace
{
// Decodes the literal as UTF-8 before the translation lookup, so non-ASCII characters such as å, ä
// and ö keep their meaning.
juce::String trUtf8 (const char* text)
{
    return sprak::tr (juce::String::fromUTF8 (text));
}

constexpr int cardWidth = 680;
constexpr int cardHeight = 520;
// The card width less a 44 px margin on each side: 680 − 2 × 44 = 592.
constexpr int textWidth = 592;
// Caps the height of the area the story is drawn into.
constexpr int storyMaxHeight = 318;
} // namespace

AboutOverlay::AboutOverlay (const juce::String& t, const juce::String& tl)
    : title (t), tagline (tl)
{
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::mouseDown (const juce::MouseEvent&)
{
    // Hides rather than deletes; the component stays with its parent.
    setVisible (false);
}

juce::AttributedString AboutOverlay::story()
{
    juce::AttributedString s;
    s.setLineSpacing (5.0f);
    s.setJustification (juce::Justification::topLeft);
    s.setWordWrap (juce::AttributedString::byWord);

    const auto plain = uiFont (14.5f, false);
    const auto bold = uiFont (14.5f, true);
    // Five runs alternate plain body text with bold sodium highlights on the name and on NIRK.
    s.append (trUtf8 (sprak::storyBefore), plain, ZorvColours::text);
    s.append (trUtf8 (sprak::storyName), bold, ZorvColours::sodium);
    s.append (trUtf8 (sprak::storyMiddle), plain, ZorvColours::text);
    // ASCII, so it needs no UTF-8 decoding before translation.
    s.append (sprak::tr ("NIRK"), bold, ZorvColours::sodium);
    s.append (trUtf8 (sprak::storyAfter), plain, ZorvColours::text);
    return s;
}

void AboutOverlay::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // An alpha of 230 of 255 lets the panel show faintly through.
    g.setColour (ZorvColours::ground.withAlpha ((juce::uint8) 230));
    g.fillAll();

    // If the component is smaller than the card, x0 or y0 turns negative and the card overflows
    // both sides equally.
    const int x0 = (w - cardWidth) / 2;
    const int y0 = (h - cardHeight) / 2;
    const juce::Rectangle<int> card (x0, y0, cardWidth, cardHeight);
    g.setColour (ZorvColours::panel);
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (ZorvColours::sodium);
    // Pulls the outline half a pixel inward so most of the 1.2 px stroke falls inside the card.
    g.drawRoundedRectangle (card.toFloat().reduced (0.5f), 8.0f, 1.2f);

    // A 10 px band of diagonal stripes rising to the right across the card's top edge.
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The clip is inset 1 px at each side, so the stripes stay off the outline's vertical
        // edges.
        g.reduceClipRegion (x0 + 1, y0, cardWidth - 2, 10);
        g.setColour (ZorvColours::sodium);
        // Each parallelogram is 10 px wide at both edges and repeats every 20 px, giving equal
        // stripes and gaps. Starting at x0 − 19 puts the first top edge at x0 − 9 … x0 + 1, so a
        // partial stripe fills the left corner.
        for (int x = x0 - 19; x < x0 + cardWidth - 1; x += 20)
        {
            juce::Path stripe;
            stripe.setUsingNonZeroWinding (true);
            // Bottom-left, up to the top edge 10 px to the right, across, then back down, so the
            // stripe leans right.
            stripe.startNewSubPath ((float) x, (float) (y0 + 10));
            stripe.lineTo ((float) (x + 10), (float) y0);
            stripe.lineTo ((float) (x + 20), (float) y0);
            stripe.lineTo ((float) (x + 10), (float) (y0 + 10));
            stripe.closeSubPath();
            g.fillPath (stripe);
        }
    }

    const int left = x0 + 44;

    g.setColour (ZorvColours::sodium);
    g.setFont (uiFont (46.0f, true, 0.8f));
    g.drawText (sprak::tr ("QUENNITH"), juce::Rectangle<int> (left, y0 + 38, textWidth, 48), juce::Justification::centredLeft, true);

    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.5f, false));
    g.drawText (sprak::tr ("OBLANTO AUDIO"), juce::Rectangle<int> (left, y0 + 86, textWidth, 16), juce::Justification::centredLeft, true);

    g.setColour (ZorvColours::text);
    g.setFont (uiFont (24.0f, true));
    g.drawText (trUtf8 (sprak::storyTitle), juce::Rectangle<int> (left, y0 + 128, textWidth, 30), juce::Justification::centredLeft, true);

    juce::TextLayout layout;
    layout.createLayout (story(), (float) textWidth);
    // The wrapped height of the story at textWidth.
    const int storyHeight = (int) layout.getHeight();
    // The drawn height is min(layout, 318) + 4: a 400 px layout gets a 322 px area.
    layout.draw (g, juce::Rectangle<int> (left, y0 + 170, textWidth, juce::jmin (storyHeight, storyMaxHeight) + 4).toFloat());

    const juce::Rectangle<int> footer (left, y0 + 480, textWidth, 18);
    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.5f, false));
    // Both texts share one footer rectangle, the first justified left and the second right.
    g.drawText (title + sprak::tr (juce::String::fromUTF8 ("  ·  ")) + tagline, footer, juce::Justification::centredLeft, true);
    g.drawText (trUtf8 ("Klicka för att stänga"), footer, juce::Justification::centredRight, true);
}
