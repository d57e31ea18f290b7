/*
 * Paints a die whose pips follow the public face field; the owner writes face and calls repaint,
 * and paintButton reads it only when painting. With a non-empty label, a rounded box and the
 * translated caption come first, and the die shrinks into a square at the box's left end. Box,
 * border and die colours brighten when the button is highlighted or held down.
 */
#include "DiceButton.h"

#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "language/Sprak.h"

DiceButton::DiceButton (const juce::String& tooltip, const juce::String& caption)
    : juce::Button ("dice"), label (caption)
{
    setTooltip (tooltip);
}

DiceButton::~DiceButton() = default;

void DiceButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // Insets by 1 px and clamps at zero, so a tiny button never gets a negative size.
    const juce::Rectangle<float> b (1.0f, 1.0f, juce::jmax (0.0f, (float) getWidth() - 2.0f),
                                    juce::jmax (0.0f, (float) getHeight() - 2.0f));
    auto d = b;

    if (label.isNotEmpty())
    {
        const auto box = down ? ZorvColours::raised.brighter (0.15f)
                              : (highlighted ? ZorvColours::raised.brighter (0.06f) : ZorvColours::raised);
        g.setColour (box);
        g.fillRoundedRectangle (b, 4.0f);
        g.setColour (highlighted ? ZorvColours::sodium : ZorvColours::line2);
        g.drawRoundedRectangle (b, 4.0f, 1.0f);

        g.setColour (ZorvColours::text);
        g.setFont (uiFont (12.5f, true));
        // The caption starts one box height in from the left, leaving a square for the die.
        g.drawText (sprak::tr (label),
                    juce::Rectangle<float> (b.getX() + b.getHeight(), b.getY(),
                                            juce::jmax (0.0f, b.getWidth() - b.getHeight()), b.getHeight()),
                    juce::Justification::centred, true);

        // For a 120×26 button, b is 118×24, and d becomes the 24×24 square at (1, 1) reduced to
        // 16×16.
        d = juce::Rectangle<float> (1.0f, 1.0f, juce::jmin (b.getWidth(), b.getHeight()), b.getHeight()).reduced (4.0f);
    }

    const float s = juce::jmin (d.getWidth(), d.getHeight());
    // The largest square that fits in d, centred on it.
    const auto q = juce::Rectangle<float> (s, s).withCentre (d.getCentre());

    g.setColour (down ? ZorvColours::sodium.brighter (0.2f) : (highlighted ? ZorvColours::sodium : ZorvColours::sodiumDk));
    g.fillRoundedRectangle (q, 0.22f * s);

    g.setColour (ZorvColours::ground);
    // The pip diameter is 18% of the die's side, and pip centres are fractions of that side.
    const float pip = 0.18f * s;
    const auto dot = [&] (float fx, float fy) {
        g.fillEllipse (juce::Rectangle<float> (pip, pip).withCentre ({ q.getX() + fx * s, q.getY() + fy * s }));
    };

    // Faces 1, 3 and 5 get the centre pip. Face 5 adds both diagonals, so it shows five pips.
    if (face > 0 && face % 2 == 1)
        dot (0.5f, 0.5f);
    if (face >= 2)
    {
        dot (0.27f, 0.27f);
        dot (0.73f, 0.73f);
    }
    if (face >= 4)
    {
        dot (0.73f, 0.27f);
        dot (0.27f, 0.73f);
    }
    // Only six adds the middle-row pair to the four corners.
    if (face == 6)
    {
        dot (0.27f, 0.5f);
        dot (0.73f, 0.5f);
    }
}
