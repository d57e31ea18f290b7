#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sprak
{
// The small language switch: a thin rounded outline around "SV" (left) and "EN" (right), the
// active language's letters in the accent colour and the other's muted. It only draws; its owner
// handles the click. The button text (its name) is never drawn.
class Knapp : public juce::Button
{
public:
    explicit Knapp (const juce::String& name);

    juce::Colour accentColour { 0xFFFF8A1F }; // active letters; outline while highlighted
    juce::Colour mutedColour { 0xFF8B8E91 };  // letters of the other language
    juce::Colour lineColour { 0xFF34383B };   // outline while not highlighted
    juce::Font letterFont { 11.0f, juce::Font::bold }; // face and style of the letters; the height follows the button

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
} // namespace sprak
