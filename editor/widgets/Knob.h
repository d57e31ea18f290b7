#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A labelled rotary control bound to one parameter: the slider on top, and beneath it the
// control's name and the parameter's current value text. The look and feel draws the rotary
// body; the knob writes the two text lines.
class Knob : public juce::Component
{
public:
    Knob();
    ~Knob() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Binds the knob to paramID of the tree, replacing any earlier binding, and stores the label
    // (Swedish, or already translated; it passes through the translation again when painted).
    // A double-click or an alt-click then returns the parameter to its default. An ID that the
    // tree does not hold leaves the slider unbound. The tree must outlive the knob.
    void attach (juce::AudioProcessorValueTreeState& apvts, const juce::String& paramID, const juce::String& label);

    // The label as stored; it is drawn through the translation.
    const juce::String& getLabel() const noexcept { return label; }

    // Public so that owners can set its colours and tooltip.
    juce::Slider slider;

private:
    juce::String label;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
