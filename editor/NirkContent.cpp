/*
 * Builds and lays out the editor's main panel and keeps it in step with the processor. The
 * constructor creates the views, lane panels and controls, binds most controls to the parameter
 * tree through attachments held as members, and starts a 25 ms timer. Each tick turns the engine's
 * per-lane chop counters into decaying flash levels that the wheel reads through the shared
 * FlashState. The tick also repaints the wheel and strip and syncs the scene buttons and preset
 * box with the processor's activeScene and currentPreset atomics. resized computes the panel
 * rectangles that paint draws, so the panels show only after a layout.
 */
#include "NirkContent.h"

#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "editor/widgets/Randomiser.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/Presets.h"

namespace
{
// Decodes the literal as UTF-8 so the Swedish letters survive, then passes it through the
// translation lookup.
juce::String tru (const char* swedishUtf8)
{
    return sprak::tr (juce::String::fromUTF8 (swedishUtf8));
}

// A choice box over one of the choice lists (item IDs from 1), bound to its parameter after the
// items exist so it opens on the parameter's current choice.
std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>
    bindChoices (juce::AudioProcessorValueTreeState& apvts, const char* id, juce::ComboBox& box,
                 const juce::StringArray& items, const char* tooltip)
{
    // IDs start at 1 because a combo box uses 0 for nothing selected; the attachment maps choice
    // index i to ID i + 1.
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
    // The caller must keep the returned attachment alive for the binding to last. The header
    // declares the attachments after their boxes and buttons, so the attachments are destroyed
    // first.
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, id, box);
    box.setTooltip (tru (tooltip));
    return attachment;
}

void makeToggle (juce::TextButton& b, const char* text, const char* tooltip)
{
    // Only the tooltip goes through tru here; the button text is shown as given.
    b.setButtonText (juce::String::fromUTF8 (text));
    b.setClickingTogglesState (true);
    b.setTooltip (tru (tooltip));
}

// A toggle bound to a switch parameter.
std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>
    bindToggle (juce::AudioProcessorValueTreeState& apvts, const char* id, juce::TextButton& b,
                const char* text, const char* tooltip)
{
    makeToggle (b, text, tooltip);
    return std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, id, b);
}
} // namespace

// flash is declared before wheel in the header, so it is already constructed when wheel receives
// its address. The tooltip window waits 600 ms before showing a tip.
NirkContent::NirkContent (NirkProcessor& p)
    : proc (p),
      wheel (p, &flash),
      strip (p),
      allDice (tru ("Slumpa ett helt nytt läge"), "ALLT"),
      tooltipWindow (this, 600)
{
    auto& apvts = proc.apvts;

    addAndMakeVisible (wheel);
    addAndMakeVisible (strip);

    for (int lane = 0; lane < 4; ++lane)
    {
        lanes[(size_t) lane] = std::make_unique<LanePanel> (proc, lane);
        addAndMakeVisible (*lanes[(size_t) lane]);
    }

    buildPresetBox();
    addAndMakeVisible (presetBox);

    // The header die rolls a whole new state; the box shows that no preset stands.
    allDice.onClick = [this] {
        // nextInt (6) yields 0..5, so the die face is 1..6.
        allDice.face = 1 + juce::Random::getSystemRandom().nextInt (6);
        allDice.repaint();
        nk::randomiseWholeState (proc, juce::Random::getSystemRandom());
        // ID 0 shows the nothing-selected text, and without notification onChange does not run.
        presetBox.setSelectedId (0, juce::dontSendNotification);
    };
    addAndMakeVisible (allDice);

    // Each entry refers to a member knob. A default-constructed colour is transparent, which keeps
    // the look and feel's fill, and a null tooltip leaves the knob without one.
    struct KnobSetup { Knob& knob; const char* id; const char* label; const char* tooltip; juce::Colour fill; };
    const KnobSetup knobs[] = {
        { mixKnob, "mix", "MIX", nullptr, {} },
        { utKnob, "ut", "UT", nullptr, {} },
        { svangKnob, "svang", "SVÄNG", "Släpar vartannat hugg: funk och ghost-känsla", yellow },
        { kaosKnob, "kaos", "KAOS", "Hörnen hoppar lite och hugg faller bort, nytt varje varv", violet },
        { makroKnob, "makro", "MAKRO", "En ratt för allt: från lugn fyrkant till fullt nirk-kaos", {} },
        { dejavuKnob, "dejavu", "DÉJÀ VU", "Låser kaoset i en loop. 100 % = samma stök varje loop, 0 % = nytt varje varv", violet },
        { pumpKnob, "pump", "PUMP", "Kicken trycker undan effekten och går igenom torr", ZorvColours::concrete },
    };
    for (const auto& k : knobs)
    {
        k.knob.attach (apvts, k.id, juce::String::fromUTF8 (k.label));
        if (! k.fill.isTransparent())
            k.knob.slider.setColour (juce::Slider::rotarySliderFillColourId, k.fill);
        if (k.tooltip != nullptr)
            k.knob.slider.setTooltip (tru (k.tooltip));
        addAndMakeVisible (k.knob);
    }

    loopAttachment = bindChoices (apvts, "loop", loopBox, nk::loopNames(), "Hur många varv DÉJÀ VU-loopen är");
    loopBox.setColour (juce::ComboBox::arrowColourId, violet);
    addAndMakeVisible (loopBox);

    pelmfyllAttachment = bindChoices (apvts, "pelmfyll", pelmfyllBox, nk::pelmNames(),
                                      "Slår på FYLL automatiskt sista takten i varje pelm");
    addAndMakeVisible (pelmfyllBox);

    fillAttachment = bindToggle (apvts, "fyll", fillButton, "FYLL",
                                 "Fyll: mer kaos, och former med villkor FYLL hugger. Mappa till en MIDI-knapp för live");
    addAndMakeVisible (fillButton);

    kickGuardButton.setColour (juce::TextButton::buttonOnColourId, ZorvColours::concrete);
    kickGuardAttachment = bindToggle (apvts, "kspar", kickGuardButton, "KICK-SPÄRR",
                                      "Inga hugg där kicken slår. NIRK lär sig var kicken ligger (KICK-raden i remsan)");
    addAndMakeVisible (kickGuardButton);

    rateAttachment = bindChoices (apvts, "takt", rateBox, nk::taktNames(), "Hur lång tid ett varv runt hjulet tar");
    addAndMakeVisible (rateBox);

    linearAttachment = bindToggle (apvts, "linjar", linearButton, "LINJÄR",
                                   "Ett hugg åt gången. Nytt hugg tystar de andra, som linjärt trumspel");
    addAndMakeVisible (linearButton);

    for (int i = 0; i < 8; ++i)
    {
        auto& b = sceneButtons[(size_t) i];
        // Buttons are numbered 1..8 while slots are 0..7. The tooltip names MIDI notes 60 to 67
        // with middle C as octave 3, which gives C3 to G3.
        b.setButtonText (juce::String (i + 1));
        b.setTooltip (tru ("Scen ") + juce::String (i + 1)
                      + tru (": klicka för att hämta. Tryck SPARA först för att spara hit. MIDI: ")
                      + juce::MidiMessage::getMidiNoteName (60 + i, true, true, 3));
        // i is captured by value, so each button keeps its own slot.
        b.onClick = [this, i] { onSceneClicked (i); };
        addAndMakeVisible (b);
    }

    makeToggle (saveButton, "SPARA", "Tryck SPARA och sedan en siffra för att spara läget som en scen");
    saveButton.setColour (juce::TextButton::buttonOnColourId, red);
    addAndMakeVisible (saveButton);

    // Colours the buttons for scenes that are already stored, before the first timer tick.
    refreshScenes();

    about = std::make_unique<AboutOverlay> (sprak::tr ("NIRK"), tru ("geometrisk filtermaskin"));
    // Added hidden; a click in the title area shows it.
    addChildComponent (*about);

    startTimer (25);
}

NirkContent::~NirkContent() = default;

void NirkContent::buildPresetBox()
{
    // Cleared without notification so the rebuild does not apply a preset.
    presetBox.clear (juce::dontSendNotification);

    // Headings stay as they are in either language; membership compares the untranslated texts.
    const auto& presets = nk::presets();
    for (const auto& category : nk::presetCats())
    {
        presetBox.addSectionHeading (category);
        // Each ID is the preset index plus 1, which onChange turns back into the index. A preset
        // whose category is not listed is never added.
        for (size_t i = 0; i < presets.size(); ++i)
            if (juce::String::fromUTF8 (presets[i].category) == category)
                presetBox.addItem (tru (presets[i].name), (int) i + 1);
    }

    presetBox.onChange = [this] {
        const int id = presetBox.getSelectedId();
        // ID 0, nothing selected, applies nothing.
        if (id > 0)
            proc.applyPreset (id - 1);
    };
    presetBox.setTextWhenNothingSelected (tru ("Eget läge"));
}

void NirkContent::onSceneClicked (int slot)
{
    const bool saving = saveButton.getToggleState();
    // With SPARA armed, the click stores the current state in the slot; otherwise it recalls the
    // slot.
    if (saving)
        proc.saveScene (slot);
    else
        proc.recallScene (slot);

    if (saving)
        saveButton.setToggleState (false, juce::dontSendNotification);

    // Updates at once instead of waiting for the timer.
    refreshScenes();
}

void NirkContent::refreshScenes()
{
    // Recorded so the timer refreshes only when the active scene changes.
    lastSceneShown = proc.activeScene.load();

    for (int i = 0; i < 8; ++i)
    {
        auto& b = sceneButtons[(size_t) i];
        const bool stored = ! proc.scenes[(size_t) i].empty();
        b.setColour (juce::TextButton::buttonColourId, stored ? ZorvColours::raised.brighter (0.25f) : ZorvColours::raised);
        b.setColour (juce::TextButton::textColourOffId, stored ? ZorvColours::text : ZorvColours::muted.withAlpha ((juce::uint8) 0x99));
        // A button is lit only when it is the active scene and holds a stored state; an empty
        // active slot stays unlit.
        b.setToggleState (lastSceneShown == i && stored, juce::dontSendNotification);
    }
}

void NirkContent::timerCallback()
{
    for (int i = 0; i < 4; ++i)
    {
        // Any change in the count restarts the flash, whatever its size, so several chops between
        // ticks show as one flash.
        const int c = proc.engine.chopCount[i].load();
        if (c == flash.laneChopSeen[i])
        {
            // An unchanged count decays the flash by 0.125 per 25 ms tick: from 1.0 to 0 in 8
            // ticks, or 200 ms.
            flash.laneFlash[i] = juce::jmax (flash.laneFlash[i] - 0.125f, 0.0f);
        }
        else
        {
            flash.laneChopSeen[i] = c;
            flash.laneFlash[i] = 1.0f;
        }
    }

    wheel.repaint();
    strip.repaint();

    if (proc.activeScene.load() != lastSceneShown)
        refreshScenes();

    const int p = proc.currentPreset.load();
    // Synced without notification so onChange does not apply the preset again. A currentPreset of
    // -1 maps to ID 0, which shows the nothing-selected text.
    if (presetBox.getSelectedId() != p + 1)
        presetBox.setSelectedId (p + 1, juce::dontSendNotification);
}

void NirkContent::mouseDown (const juce::MouseEvent& e)
{
    if (titleArea.contains (e.getPosition()))
    {
        // toFront (false) raises the overlay without taking keyboard focus.
        about->setVisible (true);
        about->toFront (false);
    }
}

void drawPanel (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (ZorvColours::panel);
    g.fillRoundedRectangle (area.toFloat(), 6.0f);
    g.setColour (ZorvColours::line);
    // Inset by half a pixel so the 1 px stroke falls on whole pixels inside the filled plate.
    g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 6.0f, 1.0f);
}

void NirkContent::paint (juce::Graphics& g)
{
    g.fillAll (ZorvColours::ground);

    // The header band is the top 60 px (less on a shorter component), inset 18 px at the sides and
    // 8 px at top and bottom.
    auto band = getLocalBounds().removeFromTop (juce::jmin (getHeight(), 60)).reduced (18, 8);

    g.setColour (ZorvColours::sodium);
    g.setFont (uiFont (40.0f, true, 0.82f));
    // The title gets 110 px, squeezed to 82 % width; the next 190 px hold the tagline in their
    // lower half.
    g.drawText (sprak::tr ("NIRK"), band.removeFromLeft (110), juce::Justification::centredLeft, true);

    auto tagline = band.removeFromLeft (190);
    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.0f, false));
    g.drawText (tru ("geometrisk filtermaskin"), tagline.removeFromBottom (tagline.getHeight() / 2),
                juce::Justification::topLeft, true);

    // These rectangles are set in resized; until then they are empty and nothing is drawn.
    drawPanel (g, wheelPanel);
    drawPanel (g, scenePanel);

    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.5f, true));
    g.drawText (sprak::tr ("SCENER"), scenePanel.reduced (12, 0), juce::Justification::centredLeft, true);

    drawPanel (g, stripPanel);
    drawPanel (g, globalPanel);
}

void NirkContent::resized()
{
    const auto b = getLocalBounds();
    const int W = b.getWidth();

    // Covers the title and tagline: the band starts at x 18, and they take 110 + 190 = 300 px.
    titleArea = { 18, 8, 300, 44 };

    // At the editor's 1120 px width, the trimmed header runs from x 328 to 912 and from y 14 to
    // 46. The die takes 822..912, and the preset box is placed at x 536, 170 px wide.
    auto header = b.withHeight (juce::jmin (b.getHeight(), 60)).reduced (18, 14);
    header.removeFromLeft (310);
    header.removeFromRight (190);
    allDice.setBounds (header.removeFromRight (90));
    presetBox.setBounds (header.withX (536).withWidth (170));

    // The top-right 196 × 62 corner, inset by 10 and 4. At 1120 wide that is 934..1110, split into
    // mixKnob at 950..1030 and utKnob at 1030..1110.
    auto knobPair = juce::Rectangle<int> (W - 196, 0, 196, 62).getIntersection (b).reduced (10, 4);
    utKnob.setBounds (knobPair.removeFromRight (80));
    mixKnob.setBounds (knobPair.removeFromRight (80));

    // The body sits below the 60 px header, with 16 px side margins and 14 px at the bottom. At
    // 1120 × 790 it spans x 16..1104 and y 60..776, so the left column is 540 wide and the right
    // one 534.
    auto body = b.withTrimmedTop (juce::jmin (b.getHeight(), 60)).reduced (16, 0).withTrimmedBottom (14);
    auto left = body.removeFromLeft (540);
    body.removeFromLeft (14);
    auto right = body;

    // The left column stacks a 36 px scene row, an 8 px gap, the 492 px wheel panel, a 10 px gap
    // and the rest for the strip, which is 170 px at 790 high.
    scenePanel = left.removeFromTop (36);
    left.removeFromTop (8);
    wheelPanel = left.removeFromTop (492);
    left.removeFromTop (10);
    stripPanel = left;
    wheel.setBounds (wheelPanel.reduced (6));
    strip.setBounds (stripPanel.reduced (12, 10));

    auto sceneRow = scenePanel.reduced (8, 5);
    sceneRow.removeFromLeft (62); // the row's label
    saveButton.setBounds (sceneRow.removeFromRight (70));
    sceneRow.removeFromRight (10);
    // At 1120 wide the row is 524 − 62 − 70 − 10 = 382 px, so each cell is 47 px and 6 px stay
    // unused at the right.
    const int cell = sceneRow.getWidth() / 8;
    for (auto& sb : sceneButtons)
        sb.setBounds (sceneRow.removeFromLeft (cell).reduced (2, 0));

    globalPanel = right.removeFromBottom (170);
    right.removeFromBottom (10);
    // Four lanes share the space with three 8 px gaps. At 790 high the space is 536 px, so each
    // lane gets (536 − 24) / 4 = 128; the gap after the last lane only trims what is left.
    const int laneHeight = (right.getHeight() - 24) / 4;
    for (auto& lane : lanes)
    {
        lane->setBounds (right.removeFromTop (laneHeight));
        right.removeFromTop (8);
    }

    auto g = globalPanel.reduced (12, 10);
    // Each column is 108 px wide and stacks 28 + 10 + 30 + 10 + 30 = 108 px, which fits the 150 px
    // height inside the global panel.
    auto column = [&g] (juce::Component& a, juce::Component& b2, juce::Component& c) {
        auto col = g.removeFromLeft (108);
        a.setBounds (col.removeFromTop (28));
        col.removeFromTop (10);
        b2.setBounds (col.removeFromTop (30));
        col.removeFromTop (10);
        c.setBounds (col.removeFromTop (30));
    };
    column (rateBox, linearButton, kickGuardButton);
    g.removeFromLeft (10);
    column (loopBox, fillButton, pelmfyllBox);
    g.removeFromLeft (8);

    // The knob grid takes half the remaining width, at most 150. At 1120 wide 276 px remain, so
    // the 2 × 2 grid gets 138 px, and makroKnob gets the other 138 less 4 at each side.
    auto grid = g.removeFromLeft (juce::jmin (g.getWidth() / 2, 150));
    auto top = grid.removeFromTop (grid.getHeight() / 2);
    svangKnob.setBounds (top.removeFromLeft (top.getWidth() / 2));
    kaosKnob.setBounds (top);
    dejavuKnob.setBounds (grid.removeFromLeft (grid.getWidth() / 2));
    pumpKnob.setBounds (grid);
    makroKnob.setBounds (g.reduced (4, 0));

    // The overlay covers the whole panel.
    about->setBounds (b);
}
