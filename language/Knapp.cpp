#include "language/Knapp.h"

#include "language/Lage.h"

namespace sprak
{
Knapp::Knapp (const juce::String& name) : juce::Button (name) {}

void Knapp::paintButton (juce::Graphics& g, bool highlighted, bool /*down: drawn as highlighted*/)
{
    // Half a pixel in on every side so the 1 px outline covers whole pixels; never negative.
    const auto r = getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (highlighted ? accentColour.withAlpha (0.7f) : lineColour);
    g.drawRoundedRectangle (r, 3.0f, 1.0f);

    g.setFont (letterFont.withHeight (juce::jmin (0.72f * r.getHeight(), 11.0f)));

    const bool english = englishActive();
    const float half = r.getWidth() / 2.0f;

    g.setColour (english ? mutedColour : accentColour);
    g.drawText ("SV", juce::Rectangle<float> (r.getX(), r.getY(), half, r.getHeight()),
                juce::Justification::centred, false);

    g.setColour (english ? accentColour : mutedColour);
    g.drawText ("EN", juce::Rectangle<float> (r.getX() + half, r.getY(), r.getRight() - (r.getX() + half), r.getHeight()),
                juce::Justification::centred, false);
}
} // namespace sprak
