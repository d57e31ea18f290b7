#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/views/FlashState.h"
#include "editor/views/Strip.h"
#include "editor/views/Wheel.h"
#include "editor/widgets/AboutOverlay.h"
#include "editor/widgets/DiceButton.h"
#include "editor/widgets/Knob.h"
#include "editor/widgets/LanePanel.h"

#include <array>
#include <memory>

class NirkProcessor;

// The editor's main panel: header (title, preset box, die, mix and output), scene row, wheel,
// strip, four lane panels and the global controls. Rebuilt whole on every language switch.
class NirkContent : public juce::Component,
                    private juce::Timer
{
public:
    explicit NirkContent (NirkProcessor& p);
    ~NirkContent() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Colours the scene buttons from the slots and the active scene.
    void refreshScenes();

    void timerCallback() override;

    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    NirkProcessor& proc;
    FlashState flash;
    Wheel wheel;
    Strip strip;
    std::array<std::unique_ptr<LanePanel>, 4> lanes;
    juce::ComboBox presetBox;
    juce::ComboBox rateBox;
    juce::TextButton linearButton;
    DiceButton allDice;
    Knob mixKnob, utKnob, svangKnob, kaosKnob, makroKnob, dejavuKnob, pumpKnob;
    juce::ComboBox loopBox;
    juce::ComboBox pelmfyllBox;
    juce::TextButton fillButton;
    juce::TextButton kickGuardButton;
    std::unique_ptr<ComboAttachment> rateAttachment, loopAttachment, pelmfyllAttachment;
    std::unique_ptr<ButtonAttachment> linearAttachment, fillAttachment, kickGuardAttachment;
    std::array<juce::TextButton, 8> sceneButtons;
    juce::TextButton saveButton;
    juce::Rectangle<int> scenePanel;
    std::unique_ptr<AboutOverlay> about;
    juce::TooltipWindow tooltipWindow;
    juce::Rectangle<int> wheelPanel, stripPanel, globalPanel, titleArea;
    int lastSceneShown = -2; // a value the active scene never takes

private:
    void buildPresetBox();
    void onSceneClicked (int slot);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NirkContent)
};

// One section panel of the main panel: a rounded plate with a thin outline.
void drawPanel (juce::Graphics& g, juce::Rectangle<int> area);
