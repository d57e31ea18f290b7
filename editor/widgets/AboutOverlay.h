#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The card about the maker: a dark backdrop over the whole panel with a centred card, a striped
// top edge, the heading, the maker line, a short story and a footer. Any press closes it.
class AboutOverlay : public juce::Component
{
public:
    AboutOverlay (const juce::String& title, const juce::String& tagline);
    ~AboutOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The story block as drawn on the card, in the active language.
    static juce::AttributedString story();

    const juce::String title;
    const juce::String tagline;
};
