/*
 * Tests the main editor panel and the editor frame around it, each wired to a live NirkProcessor.
 * The Panel fixture builds a NirkContent under ZorvLnF at the fixed 1120 by 790 size in a chosen
 * language, and it resets the language state when torn down. Tests drive the panel by calling
 * timerCallback, onClick and mouseDown directly, then read the processor's atomics and parameters
 * back. EditorFixture wraps a whole NirkEditor, whose language button posts a panel rebuild, so
 * those tests pump the message loop before checking. Snapshots render the editor after feeding it
 * audio.
 */
#include "editor/NirkContent.h"
#include "editor/NirkEditor.h"
#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "language/Installning.h"
#include "language/Oversattning.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterWrite.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using R = juce::Rectangle<int>;

// Builds a single left-button click at p, with c as both event and originating component and one
// timestamp for press and event, so a handler can be called without a real mouse.
juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> p)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, p, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

// Reads the state tree's raw atomic, which holds the plain value (for example 9 sides), not the
// normalised 0..1 one.
float raw (NirkProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

// Writes through the parameter object via nk::writeParameter; raw reads the result back, so
// setting l1_sides to 9 reads back as 9.
void setParam (NirkProcessor& p, const char* id, float value)
{
    nk::writeParameter (*p.apvts.getParameter (id), value);
}

// A panel under the editor's look and feel at the fixed editor size.
struct Panel
{
    // The language is set before the content is built and translated; the bounds come last, so
    // layout runs on the finished panel.
    explicit Panel (bool english = false)
    {
        setLanguage (true, english);
        panel = std::make_unique<NirkContent> (proc);
        panel->setLookAndFeel (&lnf);
        sprak::oversattAllt (*panel);
        panel->setBounds (0, 0, 1120, 790);
    }
    // Clears the look and feel and destroys the panel while proc and lnf still exist, then resets
    // the language state so the next test starts from the same setting.
    ~Panel()
    {
        panel->setLookAndFeel (nullptr);
        panel.reset();
        setLanguage (false, false);
    }
    // Declared first, so the processor is built before the content that takes it and destroyed
    // after it.
    NirkProcessor proc;
    ZorvLnF lnf;
    std::unique_ptr<NirkContent> panel;
};

// Writes the language setting as a language click would, so the next editor starts in it.
void storeLanguage (bool english)
{
    // sprak::skrivInstallning stores the setting made here, and the next EditorFixture's editor
    // starts from it.
    setLanguage (true, ! english);
    sprak::skrivInstallning();
}

// Runs the message loop for ms milliseconds (30 by default), so messages posted during a click,
// such as the editor's panel rebuild, are delivered.
void pumpMessages (int ms = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

TEST (MainPanel, LayoutAtEditorSize)
{
    Panel f;
    auto& p = *f.panel;
    // Each case names its component, so a failure says which bounds are off and prints them.
    struct Case { const char* what; R actual, expected; };
    const Case cases[] = {
        { "titleArea", p.titleArea, { 18, 8, 300, 44 } },
        { "presetBox", p.presetBox.getBounds(), { 536, 14, 170, 32 } },
        { "allDice", p.allDice.getBounds(), { 822, 14, 90, 32 } },
        { "mixKnob", p.mixKnob.getBounds(), { 950, 4, 80, 54 } },
        { "utKnob", p.utKnob.getBounds(), { 1030, 4, 80, 54 } },
        { "scenePanel", p.scenePanel, { 16, 60, 540, 36 } },
        { "saveButton", p.saveButton.getBounds(), { 478, 65, 70, 26 } },
        { "wheelPanel", p.wheelPanel, { 16, 104, 540, 492 } },
        { "wheel", p.wheel.getBounds(), { 22, 110, 528, 480 } },
        { "stripPanel", p.stripPanel, { 16, 606, 540, 170 } },
        { "strip", p.strip.getBounds(), { 28, 616, 516, 150 } },
        { "globalPanel", p.globalPanel, { 570, 606, 534, 170 } },
        { "rateBox", p.rateBox.getBounds(), { 582, 616, 108, 28 } },
        { "linearButton", p.linearButton.getBounds(), { 582, 654, 108, 30 } },
        { "kickGuardButton", p.kickGuardButton.getBounds(), { 582, 694, 108, 30 } },
        { "loopBox", p.loopBox.getBounds(), { 700, 616, 108, 28 } },
        { "fillButton", p.fillButton.getBounds(), { 700, 654, 108, 30 } },
        { "pelmfyllBox", p.pelmfyllBox.getBounds(), { 700, 694, 108, 30 } },
        { "svangKnob", p.svangKnob.getBounds(), { 816, 616, 69, 75 } },
        { "kaosKnob", p.kaosKnob.getBounds(), { 885, 616, 69, 75 } },
        { "dejavuKnob", p.dejavuKnob.getBounds(), { 816, 691, 69, 75 } },
        { "pumpKnob", p.pumpKnob.getBounds(), { 885, 691, 69, 75 } },
        { "makroKnob", p.makroKnob.getBounds(), { 958, 616, 130, 150 } },
        { "about", p.about->getBounds(), { 0, 0, 1120, 790 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.what << " is " << c.actual.toString();

    // Scene buttons step 47 px at width 43, leaving 4 px gaps: button 0 starts at x 88 and button
    // 7 at 88 + 329 = 417, ending at 460, before saveButton at 478.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (p.sceneButtons[(size_t) i].getBounds(), R (88 + 47 * i, 65, 43, 26)) << "scene " << i;
    // Lanes step 136 px at height 128, leaving 8 px gaps: lane 3 starts at y 468 and ends at 596,
    // level with the wheel panel's bottom (104 + 492).
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (p.lanes[(size_t) i]->getBounds(), R (570, 60 + 136 * i, 534, 128)) << "lane " << i;
}

// The panel's own drawing, behind its children: the ground, the title and the tagline in the
// header band, the four section panels and the scene row's label, in both languages. Drawn here
// from the list of steps and compared pixel for pixel.
TEST (MainPanel, OwnPaintingDrawnStepByStep)
{
    // Each language gets its own fixture, because the tagline and the scene label are drawn in it.
    for (bool english : { false, true })
    {
        Panel f (english);
        juce::Image img (juce::Image::ARGB, 1120, 790, true);
        {
            juce::Graphics g (img);
            // Calling paint directly draws only the panel's own layer; children such as the wheel,
            // the knobs and the lanes are not painted.
            f.panel->paint (g);
        }

        // The expected image repeats the panel's steps in order, because later fills cover earlier
        // ones; the scene label must follow its section or the fill would hide it.
        juce::Image expected (juce::Image::ARGB, 1120, 790, true);
        {
            juce::Graphics g (expected);
            g.fillAll (ZorvColours::ground);
            g.setColour (ZorvColours::sodium);
            g.setFont (uiFont (40.0f, true, 0.82f));
            g.drawText ("NIRK", R (18, 8, 110, 44), juce::Justification::centredLeft, true);
            g.setColour (ZorvColours::muted);
            g.setFont (uiFont (10.0f, false));
            g.drawText (english ? "geometric filter machine" : "geometrisk filtermaskin", R (128, 30, 190, 22),
                        juce::Justification::topLeft, true);

            // Fills the rounded area, then strokes a 1 px outline inset by half a pixel so the
            // line lands on whole pixels inside the fill.
            const auto section = [&g] (R area) {
                g.setColour (ZorvColours::panel);
                g.fillRoundedRectangle (area.toFloat(), 6.0f);
                g.setColour (ZorvColours::line);
                g.drawRoundedRectangle (area.toFloat().reduced (0.5f), 6.0f, 1.0f);
            };
            section ({ 16, 104, 540, 492 });
            section ({ 16, 60, 540, 36 });
            g.setColour (ZorvColours::muted);
            g.setFont (uiFont (10.5f, true));
            g.drawText (english ? "SCENES" : "SCENER", R (28, 60, 516, 36), juce::Justification::centredLeft, true);
            section ({ 16, 606, 540, 170 });
            section ({ 570, 606, 534, 170 });
        }

        // Counts differing pixels rather than stopping at the first, so a failure shows how much
        // of the image differs.
        int apart = 0;
        for (int y = 0; y < 790; ++y)
            for (int x = 0; x < 1120; ++x)
                if (img.getPixelAt (x, y) != expected.getPixelAt (x, y))
                    ++apart;
        EXPECT_EQ (apart, 0) << (english ? "English" : "Swedish");

        // The lane panels draw their own plates: the panel leaves the ground there.
        EXPECT_EQ (img.getPixelAt (700, 100), ZorvColours::ground);
    }
}

TEST (MainPanel, PresetBoxHeadingsAndIdsInBothLanguages)
{
    for (bool english : { false, true })
    {
        Panel f (english);
        auto& box = f.panel->presetBox;
        // 34 presets; the section headers do not count as items.
        EXPECT_EQ (box.getNumItems(), 34);

        // Walks the root menu in order and keeps only section headers; the headings are expected
        // to be the same in both languages.
        auto* root = box.getRootMenu();
        juce::StringArray headings;
        for (juce::PopupMenu::MenuItemIterator it (*root); it.next();)
            if (it.getItem().isSectionHeader)
                headings.add (it.getItem().text);
        EXPECT_EQ (headings.joinIntoString ("|"), juce::String::fromUTF8 ("FUNK|STÖK|LINJÄRT|FABRIK|DÉJÀ VU|KICKEN STYR"));

        // IDs are index + 1 whatever the heading: ID 7 is the first preset under the second heading.
        EXPECT_EQ (box.getItemText (box.indexOfItemId (1)), "Femkantig funk");
        EXPECT_EQ (box.getItemText (box.indexOfItemId (7)), "Kugghjul");
        EXPECT_EQ (box.getItemText (box.indexOfItemId (34)), juce::String::fromUTF8 ("Nirken kör över"));
        // Only this text depends on the language here; the preset names stay the same in both.
        EXPECT_EQ (box.getTextWhenNothingSelected(), english ? "Custom" : juce::String::fromUTF8 ("Eget läge"));
    }
}

TEST (MainPanel, ChoosingAPresetAppliesItOnceAndTheTimerFollows)
{
    Panel f;
    auto& p = *f.panel;
    // One tick copies the processor's preset 0 into the box as ID 1.
    p.timerCallback();
    EXPECT_EQ (p.presetBox.getSelectedId(), 1) << "the timer shows preset 0";

    // Selecting ID 7 applies preset 6 (ID minus one) synchronously, inside this call.
    p.presetBox.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (f.proc.currentPreset.load(), 6);
    EXPECT_EQ (raw (f.proc, "l1_fx"), 2.0f) << "Kugghjul's first lane stutters";

    // Choosing the item already shown sends no change: a tweak after the preset stays.
    setParam (f.proc, "l1_sides", 9.0f);
    // ComboBox sends no change when the same ID is set again, so the preset is not reapplied and
    // the tweak of 9 sides survives.
    p.presetBox.setSelectedId (7, juce::sendNotificationSync);
    EXPECT_EQ (raw (f.proc, "l1_sides"), 9.0f);

    // A preset applied elsewhere shows from the next tick, without applying it again.
    f.proc.applyPreset (12);
    p.timerCallback();
    EXPECT_EQ (p.presetBox.getSelectedId(), 13);
}

TEST (MainPanel, HeaderDieLeavesCustom)
{
    Panel f;
    auto& p = *f.panel;
    p.timerCallback();
    const int before = p.allDice.face;
    (void) before;
    // Rolling the header die clears the box to ID 0, which shows the "nothing selected" text, sets
    // currentPreset to -1 and leaves a face from 1 to 6.
    p.allDice.onClick();
    EXPECT_EQ (p.presetBox.getSelectedId(), 0);
    EXPECT_GE (p.allDice.face, 1);
    EXPECT_LE (p.allDice.face, 6);
    EXPECT_EQ (f.proc.currentPreset.load(), -1);
    p.timerCallback();
    EXPECT_EQ (p.presetBox.getSelectedId(), 0) << "still no preset after a tick";
}

// A scene stays marked only while it is what plays: choosing a preset or rolling the header die
// ends it (the slot keeps its contents), and the row shows that from the next tick.
TEST (MainPanel, PresetOrHeaderDieEndsTheActiveScene)
{
    struct Case { const char* what; std::function<void (NirkContent&)> act; };
    const Case cases[] = {
        { "preset box", [] (NirkContent& p) { p.presetBox.setSelectedId (7, juce::sendNotificationSync); } },
        { "header die", [] (NirkContent& p) { p.allDice.onClick(); } },
    };
    for (const auto& c : cases)
    {
        // A fresh panel per case, so the second action starts from an unchanged scene state.
        Panel f;
        auto& p = *f.panel;
        // SAVE is armed without a notification, so the next scene click stores into slot 3 rather
        // than recalling it.
        p.saveButton.setToggleState (true, juce::dontSendNotification);
        p.sceneButtons[2].onClick();
        p.timerCallback();
        ASSERT_TRUE (p.sceneButtons[2].getToggleState()) << c.what;

        c.act (p);
        EXPECT_EQ (f.proc.activeScene.load(), -1) << c.what;
        // Only the active mark ends; slot 3 keeps what was saved.
        EXPECT_FALSE (f.proc.scenes[2].empty()) << c.what;
        p.timerCallback();
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE (p.sceneButtons[(size_t) i].getToggleState()) << c.what << ", button " << i + 1;
    }
}

TEST (MainPanel, SceneButtonsTooltipsSaveAndRecall)
{
    Panel f;
    auto& p = *f.panel;
    // Each slot's tooltip ends with its MIDI note, eight consecutive semitones from C3 for slot 1
    // to G3 for slot 8.
    EXPECT_EQ (p.sceneButtons[0].getTooltip(),
               juce::String::fromUTF8 ("Scen 1: klicka för att hämta. Tryck SPARA först för att spara hit. MIDI: C3"));
    EXPECT_TRUE (p.sceneButtons[1].getTooltip().endsWith ("MIDI: C#3"));
    EXPECT_TRUE (p.sceneButtons[7].getTooltip().endsWith ("MIDI: G3"));

    // Every slot empty: nothing on, all dim.
    for (auto& b : p.sceneButtons)
    {
        EXPECT_FALSE (b.getToggleState());
        EXPECT_EQ (b.findColour (juce::TextButton::textColourOffId), juce::Colour (0x998b8e91));
    }

    // SAVE then slot 4: stored, active, SAVE off again.
    p.saveButton.setToggleState (true, juce::dontSendNotification);
    p.sceneButtons[3].onClick();
    EXPECT_FALSE (p.saveButton.getToggleState());
    EXPECT_FALSE (f.proc.scenes[3].empty());
    EXPECT_EQ (f.proc.activeScene.load(), 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (p.sceneButtons[(size_t) i].getToggleState(), i == 3) << i;
    // The active slot gets the lit button colour and the full text colour; the empty slots above
    // keep the dim text.
    EXPECT_EQ (p.sceneButtons[3].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff4f5052));
    EXPECT_EQ (p.sceneButtons[3].findColour (juce::TextButton::textColourOffId), ZorvColours::text);

    // Change a value, recall: back to the stored state; SAVE stays off.
    const float sides = raw (f.proc, "l1_sides");
    // Picks a value that differs from the stored one whichever it is, so the recall has to change
    // it back.
    setParam (f.proc, "l1_sides", sides == 9.0f ? 10.0f : 9.0f);
    p.sceneButtons[3].onClick();
    EXPECT_EQ (raw (f.proc, "l1_sides"), sides);
    EXPECT_FALSE (p.saveButton.getToggleState());

    // An empty slot recalled does nothing; the display follows activeScene on the next tick.
    p.sceneButtons[5].onClick();
    EXPECT_EQ (f.proc.activeScene.load(), 3);
    // Cleared on the processor side; the buttons drop their marks only on the next tick.
    f.proc.activeScene.store (-1);
    p.timerCallback();
    for (auto& b : p.sceneButtons)
        EXPECT_FALSE (b.getToggleState());
}

TEST (MainPanel, FlashFallsOverEightTicks)
{
    Panel f;
    auto& p = *f.panel;
    // The first tick takes the counters as a baseline, so only later increases count as chops.
    p.timerCallback(); // take the counters as they are
    f.proc.engine.chopCount[1].fetch_add (1);
    // One new chop sets the lane's flash to full.
    p.timerCallback();
    EXPECT_EQ (p.flash.laneFlash[1], 1.0f);
    // Each tick takes 0.125 off the flash: tick 3 gives 1 - 0.375 = 0.625 and tick 8 reaches 0.
    for (int tick = 1; tick <= 8; ++tick)
    {
        p.timerCallback();
        EXPECT_FLOAT_EQ (p.flash.laneFlash[1], 1.0f - 0.125f * (float) tick) << tick;
    }
    // One more tick holds it at exactly 0, not below.
    p.timerCallback();
    EXPECT_EQ (p.flash.laneFlash[1], 0.0f);

    // A lane that chops every tick holds 1.0.
    for (int tick = 0; tick < 5; ++tick)
    {
        // Any rise in the count resets the flash to 1.0, whether the count rose by one or by
        // three.
        f.proc.engine.chopCount[2].fetch_add (3);
        p.timerCallback();
        EXPECT_EQ (p.flash.laneFlash[2], 1.0f);
    }
}

TEST (MainPanel, TitleClickOpensTheAboutCard)
{
    struct Case { float x, y; bool opens; };
    // The title area spans x 18..317 and y 8..51: (317, 51) is its last pixel, (318, 30) lies just
    // right of it, (100, 52) just below, and (18, 8) is its first corner.
    const Case cases[] = { { 317, 51, true }, { 318, 30, false }, { 100, 52, false }, { 18, 8, true } };
    for (const auto& c : cases)
    {
        Panel f;
        auto& p = *f.panel;
        p.mouseDown (pressAt (p, { c.x, c.y }));
        EXPECT_EQ (p.about->isVisible(), c.opens) << c.x << "," << c.y;
        if (c.opens)
        {
            // A click anywhere on the open card hides it again.
            p.about->mouseDown (pressAt (*p.about, { 600, 400 }));
            EXPECT_FALSE (p.about->isVisible());
        }
    }
}

namespace
{
struct EditorFixture
{
    // No language is set here, so the editor starts from the stored setting.
    EditorFixture() { editor = std::make_unique<NirkEditor> (proc); }
    ~EditorFixture()
    {
        // The editor goes before the language reset; proc, declared first, outlives it.
        editor.reset();
        setLanguage (false, false);
    }
    NirkProcessor proc;
    std::unique_ptr<NirkEditor> editor;
};
} // namespace

TEST (EditorFrame, SizeLanguageButtonAndPanel)
{
    EditorFixture f;
    auto& e = *f.editor;
    EXPECT_EQ (e.getWidth(), 1120);
    EXPECT_EQ (e.getHeight(), 790);
    // The panel fills the whole fixed-size editor.
    EXPECT_EQ (e.panel->getBounds(), R (0, 0, 1120, 790));
    EXPECT_EQ (e.sprakKnapp.getBounds(), R (278, 12, 38, 14));
    // The language button must be the editor's last child, so it draws over the panel and takes
    // clicks in front of it.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.sprakKnapp), e.getNumChildComponents() - 1) << "in front";
    EXPECT_EQ (e.sprakKnapp.getButtonText(), "SV | EN");
    EXPECT_EQ (e.sprakKnapp.getTooltip(), "Svenska / English");
    EXPECT_EQ (e.sprakKnapp.letterFont.getTypefaceName(), uiTypefaceName()) << "the editor's face";
    EXPECT_TRUE (e.sprakKnapp.letterFont.isBold());
    EXPECT_TRUE (sprak::laddat());
    EXPECT_FALSE (e.isResizable());
}

TEST (EditorFrame, LanguageClicksRebuildThePanel)
{
    storeLanguage (false);
    EditorFixture f;
    auto& e = *f.editor;
    EXPECT_FALSE (sprak::englishActive());
    // Marks the panel that stands now; a rebuilt panel does not carry the mark.
    auto markPanel = [&e] { e.panel->getProperties().set ("old", true); };
    auto rebuilt = [&e] { return ! e.panel->getProperties().contains ("old"); };
    markPanel();

    // One click: the setting is English at once, the panel is rebuilt after the click.
    e.sprakKnapp.onClick();
    EXPECT_TRUE (sprak::englishActive());
    EXPECT_FALSE (rebuilt()) << "not rebuilt within the click";
    pumpMessages();
    EXPECT_TRUE (rebuilt());
    EXPECT_EQ (e.panel->presetBox.getTextWhenNothingSelected(), "Custom");
    EXPECT_EQ (e.panel->fillButton.getButtonText(), "FILL");
    EXPECT_EQ (e.sprakKnapp.getBounds(), R (278, 12, 38, 14));
    // After the rebuild, the button keeps its bounds and stays in front of the new panel.
    EXPECT_EQ (e.getIndexOfChildComponent (&e.sprakKnapp), e.getNumChildComponents() - 1);

    // Two clicks in a row: both rebuilds run afterwards, in the language of the second click,
    // which is the one the pair started in.
    markPanel();
    // English to Swedish and back to English: both posted rebuilds run afterwards, and the panel
    // ends up in English.
    e.sprakKnapp.onClick();
    e.sprakKnapp.onClick();
    EXPECT_FALSE (rebuilt());
    pumpMessages();
    EXPECT_TRUE (rebuilt());
    EXPECT_TRUE (sprak::englishActive());
    EXPECT_EQ (e.panel->fillButton.getButtonText(), "FILL");

    // A second editor starts in the language last written.
    setLanguage (false, false);
    EditorFixture g;
    EXPECT_TRUE (sprak::englishActive());
    EXPECT_EQ (g.editor->panel->linearButton.getButtonText(), "LINEAR");

    // And back to Swedish: a fresh Swedish panel.
    g.editor->sprakKnapp.onClick();
    pumpMessages();
    EXPECT_EQ (g.editor->panel->linearButton.getButtonText(), juce::String::fromUTF8 ("LINJÄR"));
}

TEST (EditorFrame, ClosingRightAfterAClickBuildsNothing)
{
    storeLanguage (false);
    EditorFixture f;
    // The rebuild is posted; resetting the editor before the pump leaves it nothing to build on.
    f.editor->sprakKnapp.onClick();
    f.editor.reset();
    pumpMessages(); // the posted rebuild finds no editor and builds nothing
    EXPECT_TRUE (sprak::englishActive()) << "the switch itself stands";
}

TEST (EditorFrame, PanelRebuiltManyTimes)
{
    EditorFixture f;
    setParam (f.proc, "svang", 0.25f);
    // Forty rebuilds in a row; each new panel must attach to the same parameters.
    for (int i = 0; i < 40; ++i)
        f.editor->byggPanel();
    // The new panel's controls show the parameters' current values and follow them.
    EXPECT_FLOAT_EQ ((float) f.editor->panel->svangKnob.slider.getValue(), 0.25f);
    // A change after the rebuilds still reaches the newest panel's knob.
    setParam (f.proc, "mix", 0.5f);
    EXPECT_FLOAT_EQ ((float) f.editor->panel->mixKnob.slider.getValue(), 0.5f);
}

TEST (EditorFrame, Snapshots)
{
    for (bool english : { false, true })
    {
        storeLanguage (english);
        EditorFixture f;
        // Preset 33 is the last one, shown as ID 34 in the box.
        f.proc.applyPreset (33);
        f.proc.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        juce::Random rng (7);
        // 200 blocks of 512 samples at 44.1 kHz is about 2.3 s of audio: each 128-sample stretch
        // opens with 8 samples at 0.9, under noise of ±0.025 from a fixed seed.
        for (int block = 0; block < 200; ++block)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, (i % 128 < 8 ? 0.9f : 0.0f) + 0.05f * (rng.nextFloat() - 0.5f));
            f.proc.processBlock (buffer, midi);
        }
        // Three ticks let the display take up the counters and the state left by the audio.
        for (int i = 0; i < 3; ++i)
            f.editor->panel->timerCallback();
        const auto name = juce::String (english ? "editor-en" : "editor-sv");
        writeTestPng (snapshotOf (*f.editor), name);

        // (50, 30) lies inside the title area, so the second snapshot shows the about card open.
        f.editor->panel->mouseDown (pressAt (*f.editor->panel, { 50, 30 }));
        writeTestPng (snapshotOf (*f.editor), name + "-about");
    }
}
