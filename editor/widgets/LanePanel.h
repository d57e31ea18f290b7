#pragma once

#include "DiceButton.h"
#include "Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class NirkProcessor;

// The control panel of one lane: its on button, effect and condition boxes, a die, six knobs
// (corners, rotation, spin, depth, tone, chop length) and a help line explaining the chosen
// effect, or the condition when it is not ALLTID. Every control is bound to one of the lane's
// parameters; the panel keeps no state of its own.
class LanePanel : public juce::Component
{
public:
    // Lane 0..3; the processor and its parameter tree must outlive the panel.
    LanePanel (NirkProcessor& proc, int lane);
    ~LanePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    NirkProcessor& proc;
    const int lane;

    juce::TextButton onButton;
    juce::ComboBox fxBox;
    juce::ComboBox condBox;
    DiceButton dice;
    std::array<Knob, 6> knobs;

    // Declared after the controls, so they are destroyed before them.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> onAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> fxAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> condAttachment;

    juce::Rectangle<int> helpArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LanePanel)
};
