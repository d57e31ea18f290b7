#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's look and feel: the palette's colours on every framework control, and its own
// drawing of text buttons, combo boxes and rotary knobs.
class ZorvLnF : public juce::LookAndFeel_V4
{
public:
    ZorvLnF();
    ~ZorvLnF() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    // Tooltips as the framework lays them out and draws them, in the editor's typeface.
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The combo box body and arrow, with the focus given explicitly.
    static void paintComboBody (juce::Graphics&, int width, int height, bool focused, juce::Colour arrow);
};
