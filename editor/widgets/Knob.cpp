#include "Knob.h"

#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "language/Sprak.h"

namespace
{
// The text band beneath the slider: a 12 px label line over a 14 px value line.
constexpr int textBand = 26;
constexpr int labelLine = 12;
} // namespace

Knob::Knob()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // A 270-degree arc from half past seven to half past four, the gap at the bottom.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    // The value line follows every change: mouse, host, preset or attachment.
    slider.onValueChange = [this] { repaint(); };
    slider.setDoubleClickReturnValue (false, 0.0, juce::ModifierKeys::altModifier);
    addAndMakeVisible (slider);
}

Knob::~Knob()
{
    attachment.reset();
}

void Knob::attach (juce::AudioProcessorValueTreeState& apvts, const juce::String& paramID, const juce::String& newLabel)
{
    attachment.reset();
    label = newLabel;

    if (auto* parameter = apvts.getParameter (paramID))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, paramID, slider);
        const float def = parameter->convertFrom0to1 (parameter->getDefaultValue());
        slider.setDoubleClickReturnValue (true, (double) def, juce::ModifierKeys::altModifier);
    }

    repaint();
}

void Knob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - textBand));
}

void Knob::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int band = juce::jmin (h, textBand);
    const int y0 = h - band;
    const int labelHeight = juce::jmin (h, labelLine);

    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (9.5f, false));
    g.drawText (sprak::tr (label), 0, y0, w, labelHeight, juce::Justification::centred, true);

    g.setColour (ZorvColours::text);
    g.setFont (uiFont (11.0f, true));
    g.drawText (slider.getTextFromValue (slider.getValue()), 0, y0 + labelHeight, w, band - labelHeight,
                juce::Justification::centred, true);
}
