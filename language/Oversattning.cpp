#include "language/Oversattning.h"

#include "language/Lage.h"
#include "language/Sprak.h"

namespace sprak
{
namespace
{
void translateComboBox (juce::ComboBox& box)
{
    // Taken first: once an item's text changes, the box reports no selection until its shown
    // text follows.
    const int selected = box.getSelectedId();

    for (int i = 0; i < box.getNumItems(); ++i)
        box.changeItemText (box.getItemId (i), tr (box.getItemText (i)));

    box.setTextWhenNothingSelected (tr (box.getTextWhenNothingSelected()));
    box.setTextWhenNoChoicesAvailable (tr (box.getTextWhenNoChoicesAvailable()));

    // setText selects the first item whose text equals the translated current text. Should two
    // items share that text, it would pick the first one; the item selected before is kept.
    box.setText (tr (box.getText()), juce::dontSendNotification);
    if (selected != 0 && box.getSelectedId() != selected)
        box.setSelectedId (selected, juce::dontSendNotification);
}

void translateOne (juce::Component& c)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        button->setButtonText (tr (button->getButtonText()));

    if (auto* label = dynamic_cast<juce::Label*> (&c))
        label->setText (tr (label->getText()), juce::dontSendNotification);

    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        translateComboBox (*box);

    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (&c))
    {
        const auto tip = client->getTooltip();
        const auto translated = tr (tip);
        if (translated != tip)
            client->setTooltip (translated);
    }
}

void translateTree (juce::Component& c)
{
    translateOne (c);
    for (int i = 0; i < c.getNumChildComponents(); ++i)
        if (auto* child = c.getChildComponent (i))
            translateTree (*child);
}
} // namespace

void oversattAllt (juce::Component& root)
{
    if (! englishActive())
        return;

    translateTree (root);
}
} // namespace sprak
