#include "NirkEditor.h"

#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "language/Installning.h"
#include "language/Oversattning.h"
#include "processor/NirkProcessor.h"

NirkEditor::NirkEditor (NirkProcessor& p)
    : juce::AudioProcessorEditor (p),
      proc (p),
      sprakKnapp ("SV | EN")
{
    sprakKnapp.setTooltip ("Svenska / English");
    sprakKnapp.setMouseCursor (juce::MouseCursor::PointingHandCursor);

    setLookAndFeel (&lnf);

    // Every editor reads the stored language afresh.
    sprak::lasInstallning();

    byggPanel();

    sprakKnapp.accentColour = ZorvColours::sodium;
    sprakKnapp.letterFont = uiFont (11.0f, true);

    // The switch is written at once; the panel is rebuilt after the click has finished, and
    // only while this editor still exists.
    sprakKnapp.onClick = [this] {
        sprak::skrivInstallning();
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<NirkEditor> (this)] {
            if (safe != nullptr)
                safe->byggPanel();
        });
    };

    addAndMakeVisible (sprakKnapp);
    setSize (1120, 790);
}

NirkEditor::~NirkEditor()
{
    setLookAndFeel (nullptr);
}

void NirkEditor::resized()
{
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());

    sprakKnapp.setTransform (juce::AffineTransform());
    sprakKnapp.setBounds (278, 12, 38, 14);
}

void NirkEditor::byggPanel()
{
    // The old panel (its timer and attachments) is gone before the new one exists.
    panel.reset();
    panel = std::make_unique<NirkContent> (proc);
    sprak::oversattAllt (*panel);
    addAndMakeVisible (*panel);

    sprakKnapp.toFront (false);
    sprakKnapp.repaint();

    if (getWidth() > 0)
        resized();
}
