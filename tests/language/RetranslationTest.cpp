/*
 * Builds a small tree of JUCE components with Swedish texts and runs sprak::oversattAllt over it.
 * Unless the language state is loaded with English chosen, nothing changes. With English active,
 * the following are replaced: button and label texts, tooltips, combo items, and the texts shown
 * for no selection or no choices. Section headings and texts without a pair stay. The selection is
 * kept by ID, a second pass changes nothing, and no change notifications reach the listeners.
 */
#include "tests/support/LanguageState.h"

#include "language/Knapp.h"
#include "language/Oversattning.h"

#include <gtest/gtest.h>

namespace
{
juce::String u8 (const char* text) { return juce::String::fromUTF8 (text); }

// A small panel like the ones the editor builds: controls nested one level down, a combo box
// with a section heading and a selection, tooltips on several kinds of component.
struct Panel : juce::Component
{
    // Holds the label and the combo box, so they are reached only by descending into children.
    juce::Component group;
    juce::TextButton button { "SPARA" };
    juce::Label label { {}, "KAOS" };
    juce::Label plain { {}, "NIRK" };
    juce::ComboBox box;
    juce::ComboBox emptyBox;
    sprak::Knapp knapp { "SV | EN" };

    // Count change notifications; the translation test expects both to stay at zero.
    int boxChanges = 0;
    int labelChanges = 0;

    struct Counter : juce::Label::Listener
    {
        int& n;
        explicit Counter (int& count) : n (count) {}
        void labelTextChanged (juce::Label*) override { ++n; }
    } labelCounter { labelChanges };

    Panel()
    {
        button.setTooltip (u8 ("Slumpa ett helt nytt läge"));
        label.setTooltip (u8 ("Hur hårt effekten hugger"));
        label.addListener (&labelCounter);

        box.addSectionHeading ("FABRIK");
        box.addItem ("ALLTID", 1);
        box.addItem ("1:2", 2);
        box.addSectionHeading ("SCENER");
        box.addItem ("FYLL", 7); // IDs need not follow the item order
        box.addItem ("EJ FYLL", 3);
        box.setTextWhenNothingSelected ("ALLT");
        box.setTextWhenNoChoicesAvailable ("TYST");
        box.setTooltip ("Villkor");
        // Selecting before onChange is set, and without notification, keeps boxChanges at zero
        // from the start.
        box.setSelectedId (7, juce::dontSendNotification);
        box.onChange = [this] { ++boxChanges; };

        // emptyBox has no items, so only these two placeholder texts can change.
        emptyBox.setTextWhenNothingSelected ("SCEN");
        emptyBox.setTextWhenNoChoicesAvailable ("SPARA");

        group.addAndMakeVisible (label);
        group.addAndMakeVisible (box);
        addAndMakeVisible (button);
        addAndMakeVisible (plain);
        addAndMakeVisible (group);
        addAndMakeVisible (emptyBox);
        addAndMakeVisible (knapp);
    }

    // Members are destroyed in reverse order, so labelCounter goes before label; removing the
    // listener here keeps label from pointing at it.
    ~Panel() override { label.removeListener (&labelCounter); }
};

juce::StringArray headings (juce::ComboBox& box)
{
    juce::StringArray result;
    // The second argument walks submenus too; section headers are menu items but are not counted
    // among the combo's items.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
        if (it.getItem().isSectionHeader)
            result.add (it.getItem().text);
    return result;
}

juce::StringArray items (const juce::ComboBox& box)
{
    juce::StringArray result;
    // Pairs each ID with its text in index order, so a text moved to another ID would show.
    for (int i = 0; i < box.getNumItems(); ++i)
        result.add (juce::String (box.getItemId (i)) + "=" + box.getItemText (i));
    return result;
}
} // namespace

TEST (Retranslation, LeavesTreeUntouchedUnlessEnglishIsActive)
{
    // One pass has English not chosen and one has English chosen but not loaded; neither may
    // translate.
    for (const auto& [loaded, english] : { std::pair { true, false }, std::pair { false, true } })
    {
        setLanguage (loaded, english);
        Panel p;
        sprak::oversattAllt (p);

        EXPECT_EQ (p.button.getButtonText(), "SPARA");
        EXPECT_EQ (p.button.getTooltip(), u8 ("Slumpa ett helt nytt läge"));
        EXPECT_EQ (p.label.getText(), "KAOS");
        EXPECT_EQ (p.label.getTooltip(), u8 ("Hur hårt effekten hugger"));
        EXPECT_EQ (items (p.box).joinIntoString (","), "1=ALLTID,2=1:2,7=FYLL,3=EJ FYLL");
        EXPECT_EQ (p.box.getText(), "FYLL");
        EXPECT_EQ (p.box.getTextWhenNothingSelected(), "ALLT");
        EXPECT_EQ (p.box.getTextWhenNoChoicesAvailable(), "TYST");
        EXPECT_EQ (p.box.getTooltip(), "Villkor");
        EXPECT_EQ (p.emptyBox.getTextWhenNothingSelected(), "SCEN");
    }
}

TEST (Retranslation, TranslatesStoredTextsDepthFirst)
{
    setLanguage (true, true);
    Panel p;
    sprak::oversattAllt (p);

    EXPECT_EQ (p.button.getButtonText(), "SAVE");
    EXPECT_EQ (p.button.getTooltip(), "Randomize a whole new state");
    EXPECT_EQ (p.label.getText(), "CHAOS"); // nested one level down
    EXPECT_EQ (p.label.getTooltip(), "How hard the effect chops");
    EXPECT_EQ (p.plain.getText(), "NIRK");  // no pair
    EXPECT_EQ (p.box.getTooltip(), "Condition");
    EXPECT_EQ (p.emptyBox.getTextWhenNothingSelected(), "SCENE");
    EXPECT_EQ (p.emptyBox.getTextWhenNoChoicesAvailable(), "SAVE");
    // Translating the placeholders must not select anything.
    EXPECT_EQ (p.emptyBox.getText(), "");
    EXPECT_EQ (p.emptyBox.getSelectedId(), 0);

    // Items by ID, the empty-box texts, and the selection kept without a notification; the
    // headings are not items and stay as they were added.
    EXPECT_EQ (items (p.box).joinIntoString (","), "1=ALWAYS,2=1:2,7=FILL,3=NOT FILL");
    EXPECT_EQ (p.box.getTextWhenNothingSelected(), "ALL");
    EXPECT_EQ (p.box.getTextWhenNoChoicesAvailable(), "MUTE");
    EXPECT_EQ (p.box.getSelectedId(), 7);
    EXPECT_EQ (p.box.getText(), "FILL");
    EXPECT_EQ (headings (p.box).joinIntoString (","), "FABRIK,SCENER");

    // The language button's text has no pair and stays.
    EXPECT_EQ (p.knapp.getButtonText(), "SV | EN");

    // A second pass finds English texts only and changes nothing.
    sprak::oversattAllt (p);
    EXPECT_EQ (p.box.getSelectedId(), 7);
    EXPECT_EQ (p.label.getText(), "CHAOS");

    // Runs the message loop briefly so any queued asynchronous change message is delivered before
    // the counters are read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (p.boxChanges, 0);
    EXPECT_EQ (p.labelChanges, 0);
}

TEST (Retranslation, SelectionKeptWhenTwoItemsShareAnEnglishText)
{
    setLanguage (true, true);
    juce::ComboBox box;
    int changes = 0;
    box.addItem ("VARV", 1);
    box.addItem ("VRID", 2);
    box.setSelectedId (2, juce::dontSendNotification);
    box.onChange = [&changes] { ++changes; };

    // VARV and VRID both translate to TURN, so finding the selection by its text would land on ID
    // 1; ID 2 must stay.
    sprak::oversattAllt (box);

    EXPECT_EQ (box.getSelectedId(), 2);
    EXPECT_EQ (box.getText(), "TURN");
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (changes, 0);
}
