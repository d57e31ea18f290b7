#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button drawn as a die showing a face from 1 to 6, bare or inside a labelled box. It does not
// toggle and has no click logic of its own: the owner's click handler rolls the face.
class DiceButton : public juce::Button
{
public:
    // The tooltip comes already translated; the caption is Swedish and is translated when
    // painted. An empty caption makes a bare die.
    DiceButton (const juce::String& tooltip, const juce::String& label);
    ~DiceButton() override;

    int face = 5;         // 1..6, written by the owner's click handler
    juce::String label;   // optional caption

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiceButton)
};
