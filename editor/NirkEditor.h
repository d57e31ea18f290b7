#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/NirkContent.h"
#include "editor/look/ZorvLnF.h"
#include "language/Knapp.h"

#include <memory>

class NirkProcessor;

// The processor's editor: a fixed 1120 × 790 frame holding the look and feel, the main panel and
// the language button in front of it. A language switch rebuilds the whole panel.
class NirkEditor : public juce::AudioProcessorEditor
{
public:
    explicit NirkEditor (NirkProcessor& p);
    ~NirkEditor() override;

    void resized() override;

    // Throws the current panel away and builds a new one in the active language.
    void byggPanel();

    NirkProcessor& proc;
    ZorvLnF lnf;
    std::unique_ptr<NirkContent> panel;
    sprak::Knapp sprakKnapp;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NirkEditor)
};
