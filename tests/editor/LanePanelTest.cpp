/*
 * Tests LanePanel, the row of controls for one lane: a switch, an effect box, a condition box, a
 * die, six knobs and a help line. The Panel fixture sets the language, builds a panel for a given
 * lane, retranslates it as the editor does and picks out its ten children by index. The tests
 * check child bounds and bindings to that lane's parameter IDs. They also check the help line
 * drawn into helpArea, the lane strip's colour, what the die changes and the Swedish–English text
 * pairs. The language flags are global state, so Panel resets them to Swedish when it is destroyed
 * and the next test starts from a known language.
 */
#include "editor/look/EditorColours.h"
#include "editor/look/ZorvColours.h"
#include "editor/look/ZorvLnF.h"
#include "editor/widgets/HelpTexts.h"
#include "editor/widgets/LanePanel.h"
#include "language/Oversattning.h"
#include "language/Sprak.h"
#include "processor/ParameterLayout.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace widgettest;

namespace
{
// Source literals holding non-ASCII letters are decoded as UTF-8 before they are compared with
// juce::String values.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// A lane panel at its size in the main panel, under the editor's look and feel. Built in the
// language given, retranslated as the editor retranslates a new panel; the flags are reset after.
struct Panel
{
    NirkProcessor proc; // factory preset 0: lanes 1 and 2 on (POP, TYST), lanes 3 and 4 off
    ZorvLnF lnf;
    std::unique_ptr<LanePanel> panel;

    // Non-owning pointers into the panel's children, filled in by the constructor; each is null if
    // the child at that index has another type.
    juce::TextButton* on = nullptr;
    juce::ComboBox* fx = nullptr;
    juce::ComboBox* cond = nullptr;
    DiceButton* dice = nullptr;
    Knob* knobs[6] {};

    // The language is set before the panel is built, so its first texts come out in that language,
    // and oversattAllt then retranslates it as the editor does for a new panel.
    explicit Panel (int lane = 0, bool english = false)
    {
        setLanguage (english, english);
        panel = std::make_unique<LanePanel> (proc, lane);
        panel->setLookAndFeel (&lnf);
        panel->setBounds (0, 0, 534, 128);
        sprak::oversattAllt (*panel);

        // The children in the order the panel adds them.
        EXPECT_EQ (panel->getNumChildComponents(), 10);
        on = dynamic_cast<juce::TextButton*> (panel->getChildComponent (0));
        fx = dynamic_cast<juce::ComboBox*> (panel->getChildComponent (1));
        cond = dynamic_cast<juce::ComboBox*> (panel->getChildComponent (2));
        dice = dynamic_cast<DiceButton*> (panel->getChildComponent (3));
        for (int i = 0; i < 6; ++i)
            knobs[i] = dynamic_cast<Knob*> (panel->getChildComponent (4 + i));
        EXPECT_TRUE (on && fx && cond && dice);
        for (auto* k : knobs)
            EXPECT_NE (k, nullptr);
    }

    // The look and feel is detached and the panel destroyed before the language is reset, so no
    // panel is alive when the flags change.
    ~Panel()
    {
        panel->setLookAndFeel (nullptr);
        panel.reset();
        setLanguage (false, false);
    }

    juce::Image snapshot() { return snapshotOf (*panel); }
};

// Ends at x = 490, just left of the die at x = 496.
const juce::Rectangle<int> helpArea (320, 8, 170, 26);

// The help line as the panel must draw it: fitted into the help area on the panel's ground.
juce::Image helpLine (const juce::String& text)
{
    // The reference is filled with the panel's ground because the comparison covers the whole help
    // area, not just the ink.
    juce::Image img (juce::Image::ARGB, helpArea.getWidth(), helpArea.getHeight(), true);
    juce::Graphics g (img);
    g.fillAll (ZorvColours::panel);
    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.5f, false));
    // At most two lines, and each may be squeezed to 0.9 of its width before the text breaks.
    g.drawFittedText (text, 0, 0, helpArea.getWidth(), helpArea.getHeight(), juce::Justification::centredLeft, 2, 0.9f);
    return img;
}

::testing::AssertionResult showsHelp (Panel& p, const char* text)
{
    // Compares the snapshot's help area with the fitted reference for the text.
    return sameArea (p.snapshot(), helpArea, helpLine (utf8 (text)));
}

// How many rows of the help area, from the first to the last, hold text.
int inkHeightInHelpArea (const juce::Image& img)
{
    // A row counts as inked at its first pixel that differs from the ground by more than 8, and
    // the inner loop then breaks to the next row. Ink in rows 12 to 27 gives 27 − 12 + 1 = 16; no
    // ink gives 0.
    int top = -1, bottom = -1;
    for (int y = helpArea.getY(); y < helpArea.getBottom(); ++y)
        for (int x = helpArea.getX(); x < helpArea.getRight(); ++x)
            if (! sameRgb (img.getPixelAt (x, y), ZorvColours::panel, 8))
            {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

// Listed in child order, indices 4 to 9.
const char* const knobLabels[6] = { "HÖRN", "VRID", "SNURR", "DJUP", "TON", "LÄNGD" };
const char* const knobLabelsEn[6] = { "CORNERS", "TURN", "SPIN", "DEPTH", "TONE", "LENGTH" };
const char* const knobTips[6] = {
    "Antal hörn = antal hugg per varv",
    "Vrider formen: flyttar alla hugg",
    "Formen snurrar av sig själv. Plus medsols, minus motsols",
    "Hur hårt effekten hugger",
    "Effektens färg: cutoff, bitens längd, tonhöjd eller krossgrad",
    "Hur länge hugget håller, som del av avståndet till nästa hörn",
};
const char* const knobTipsEn[6] = {
    "Number of corners = number of chops per turn",
    "Turns the shape: moves all chops",
    "The shape spins by itself. Plus clockwise, minus anticlockwise",
    "How hard the effect chops",
    "The effect's colour: cutoff, slice length, pitch or crush amount",
    "How long the chop holds, as a share of the distance to the next corner",
};

::testing::AssertionResult knobShowsLabel (Knob& k, const char* label)
{
    // The label line of a knob at least 26 px high: y = h − 26, 12 px high, so (0, 56, w, 12) for
    // an 82 px knob.
    const auto area = juce::Rectangle<int> (0, k.getHeight() - 26, k.getWidth(), 12);
    return sameArea (snapshotOf (k), area, centredLine (area.getWidth(), area.getHeight(), utf8 (label), 9.5f, false, ZorvColours::muted));
}
} // namespace

TEST (LanePanel, ChildBoundsAt534By128)
{
    Panel p;
    EXPECT_EQ (p.on->getBounds(), juce::Rectangle<int> (12, 8, 84, 26));
    EXPECT_EQ (p.fx->getBounds(), juce::Rectangle<int> (104, 8, 112, 26));
    EXPECT_EQ (p.cond->getBounds(), juce::Rectangle<int> (222, 8, 88, 26));
    EXPECT_EQ (p.dice->getBounds(), juce::Rectangle<int> (496, 8, 26, 26));
    // Six 85 px knobs from x = 12: 437 + 85 = 522 = 534 − 12, the same right edge as the die at
    // 496 + 26.
    const int knobX[6] = { 12, 97, 182, 267, 352, 437 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (p.knobs[i]->getBounds(), juce::Rectangle<int> (knobX[i], 38, 85, 82)) << i;
    // Every child, including those of lanes that are off, must be visible.
    for (int i = 0; i < p.panel->getNumChildComponents(); ++i)
        EXPECT_TRUE (p.panel->getChildComponent (i)->isVisible()) << i;

    // The help line is drawn inside (320, 8, 170, 26), starting at its left edge.
    const auto img = p.snapshot();
    EXPECT_TRUE (showsHelp (p, "Resonant lowpass som öppnar och smäller igen"));
    // The scan starts 10 px left of the help area and stops before the die. The first inked column
    // must fall within 2 px of x = 320, which leaves room for a glyph's side bearing.
    int minX = 1000;
    for (int y = 8; y < 34; ++y)
        for (int x = 310; x < 496; ++x)
            if (! sameRgb (img.getPixelAt (x, y), ZorvColours::panel, 8))
                minX = std::min (minX, x);
    EXPECT_GE (minX, 320);
    EXPECT_LE (minX, 322);
}

TEST (LanePanel, ControlsAreBoundToTheirLanesParameters)
{
    // The lane index is zero-based, so lane 2 is titled "FORM 3" and writes the l3_ parameters.
    Panel p (2); // lane 3 under preset 0: off, POP, 4 corners, ALLTID
    EXPECT_EQ (p.on->getButtonText(), "FORM 3");
    EXPECT_FALSE (p.on->getToggleState());
    EXPECT_TRUE (p.on->getClickingTogglesState());
    EXPECT_EQ (p.on->findColour (juce::TextButton::buttonOnColourId), yellow);
    EXPECT_EQ (p.fx->getNumItems(), 9);
    EXPECT_EQ (p.fx->getItemText (8), utf8 ("FRYS"));
    // Item IDs start at 1 while the parameter holds the zero-based index, as the write of index 7
    // below shows.
    EXPECT_EQ (p.fx->getItemId (0), 1);
    EXPECT_EQ (p.fx->getSelectedItemIndex(), 0);
    EXPECT_EQ (p.cond->getNumItems(), 10);
    EXPECT_EQ (p.cond->getItemText (9), "GRANNE");
    EXPECT_EQ (p.fx->findColour (juce::ComboBox::arrowColourId), yellow);
    EXPECT_EQ (p.cond->findColour (juce::ComboBox::arrowColourId), yellow);
    EXPECT_EQ (p.dice->face, 5);
    EXPECT_TRUE (p.dice->label.isEmpty());
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (p.knobs[i]->slider.findColour (juce::Slider::rotarySliderFillColourId), yellow);
        EXPECT_EQ (p.knobs[i]->slider.getTooltip(), utf8 (knobTips[i]));
        EXPECT_TRUE (knobShowsLabel (*p.knobs[i], knobLabels[i])) << i;
    }
    // The corners knob shows the lane's 4 corners from preset 0.
    EXPECT_EQ (p.knobs[0]->slider.getValue(), 4.0);

    // Until its first change the effect box has no tooltip; the condition box a general one.
    EXPECT_EQ (p.fx->getTooltip(), "");
    EXPECT_EQ (p.cond->getTooltip(), utf8 ("Villkor: när formen får hugga"));
    EXPECT_EQ (p.dice->getTooltip(), utf8 ("Slumpa den här formen"));

    // Controls write their own lane's parameters.
    p.on->triggerClick();
    // triggerClick delivers the click through the message loop, so the loop runs before the
    // parameter is read.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (raw (p.proc, "l3_on"), 1.0f);
    p.fx->setSelectedItemIndex (7, juce::sendNotificationSync);
    EXPECT_EQ (raw (p.proc, "l3_fx"), 7.0f);
    p.knobs[5]->slider.setValue (0.6, juce::sendNotificationSync);
    EXPECT_NEAR (raw (p.proc, "l3_len"), 0.6f, 1e-6f);
    // 0.45 is lane 1's l1_len under preset 0; it must not change when lane 3's knob moves.
    EXPECT_NEAR (raw (p.proc, "l1_len"), 0.45f, 1e-6f) << "lane 1 untouched";
}

TEST (LanePanel, HelpLineFollowsTheConditionAndReturnsToTheEffect)
{
    Panel p;
    struct Step { int cond; const char* help; const char* condTip; };
    const Step steps[] = {
        { 3, "Bara varv 1 av 4", "Bara varv 1 av 4" },
        { 9, "Bara när formen ovanför nyss huggit", "Bara när formen ovanför nyss huggit" },
        { 7, "Bara när FYLL är på", "Bara när FYLL är på" },
        { 0, "Resonant lowpass som öppnar och smäller igen", "Hugger varje varv" },
    };
    for (const auto& s : steps)
    {
        // A nonzero condition replaces the effect help with the condition's own text. Condition 0
        // brings back the effect help, while the condition tooltip shows the text for condition 0.
        set (p.proc, "l1_cond", (float) s.cond);
        EXPECT_TRUE (showsHelp (p, s.help)) << s.cond;
        EXPECT_EQ (p.cond->getTooltip(), utf8 (s.condTip));
        // Runs at every step, so a match cannot come from a comparison that passes for any text.
        EXPECT_FALSE (showsHelp (p, "Hugger varje varv")) << "the comparison tells texts apart";
    }
    // Condition changes alone never give the effect box a tooltip.
    EXPECT_EQ (p.fx->getTooltip(), "") << "no effect change yet";
}

TEST (LanePanel, LongHelpBreaksIntoTwoLines)
{
    Panel p;
    set (p.proc, "l1_cond", 0.0f);
    set (p.proc, "l1_fx", 0.0f); // POP: the longest effect text, too wide for one line even squeezed to 0.9
    EXPECT_TRUE (showsHelp (p, "Resonant lowpass som öppnar och smäller igen"));
    // Written at twice the scale for looking at by eye; nothing is asserted on it.
    writeTestPng (p.panel->createComponentSnapshot (p.panel->getLocalBounds(), false, 2.0f), "lane-panel-long-help-2x");
    // One 10.5 px line is at most 12 rows of ink, from accent to descender; two take more.
    EXPECT_GE (inkHeightInHelpArea (p.snapshot()), 16);
    // From the two-line effect text back to a one-line text, so the help line must also shrink to
    // one line.
    set (p.proc, "l1_fx", 8.0f); // FRYS: a little too wide, squeezed onto one line
    EXPECT_TRUE (showsHelp (p, "Fryser ett litet korn till en ton som står kvar"));
    EXPECT_LE (inkHeightInHelpArea (p.snapshot()), 12);
    // A nonzero condition's text must also fit on one line.
    set (p.proc, "l1_cond", 1.0f);
    EXPECT_TRUE (showsHelp (p, "Bara första varvet av två"));
    EXPECT_LE (inkHeightInHelpArea (p.snapshot()), 12);
}

TEST (LanePanel, PresetUpdatesEffectTooltipAndHelpLineAtOnce)
{
    Panel p;
    p.panel->setVisible (true);
    // The panel is made visible so its repaints are counted while the preset is applied.
    auto& recorder = RepaintRecorder::install (*p.panel);

    p.proc.applyPreset (6); // Kugghjul: lane 1 becomes STUTT
    // Index 2 is the effect the preset gives lane 1.
    EXPECT_EQ (p.fx->getSelectedItemIndex(), 2);
    const auto stutt = utf8 ("Hackar upp en bit ljud och upprepar den");
    EXPECT_EQ (p.fx->getTooltip(), stutt);
    // The box's text label carries the same tooltip.
    for (int i = 0; i < p.fx->getNumChildComponents(); ++i)
    {
        // The box's label child shows the selected text, so hovering over it must give the same
        // tooltip as the box.
        if (auto* label = dynamic_cast<juce::Label*> (p.fx->getChildComponent (i)))
        {
            EXPECT_EQ (label->getTooltip(), stutt);
        }
    }
    EXPECT_GE (recorder.whole, 1) << "the panel repainted";
    // Clears the cached image so the snapshot paints the help line afresh.
    p.panel->setCachedComponentImage (nullptr);
    EXPECT_TRUE (showsHelp (p, "Hackar upp en bit ljud och upprepar den"));
}

TEST (LanePanel, LaneStripFaintOrStrongFromTheParameter)
{
    // Sampled in the middle of the strip, (2, 64), over the panel's ground.
    struct Case { int lane; bool on; juce::Colour colour; };
    // Lane colours follow laneColour: sodium, cold, yellow, violet for lanes 0 to 3.
    const Case cases[] = {
        { 0, true, ZorvColours::sodium },
        { 0, false, ZorvColours::sodium },
        { 1, true, ZorvColours::cold },
        { 2, false, yellow },
        { 3, true, violet },
    };
    for (const auto& c : cases)
    {
        Panel p (c.lane);
        p.panel->setVisible (true);
        auto& recorder = RepaintRecorder::install (*p.panel);
        // Writing the opposite value first, then the target, means the switch changes whatever
        // state preset 0 left the lane in.
        set (p.proc, nk::lid (c.lane, "on"), c.on ? 0.0f : 1.0f);
        set (p.proc, nk::lid (c.lane, "on"), c.on ? 1.0f : 0.0f);
        EXPECT_GE (recorder.whole, 1) << "a toggle of the switch repaints the strip";
        p.panel->setCachedComponentImage (nullptr);

        const auto img = p.snapshot();
        // The strip is the lane colour over the panel's ground, at alpha 230 when the switch is on
        // and 64 when it is off.
        const int alpha = c.on ? 230 : 64;
        EXPECT_TRUE (sameRgb (img.getPixelAt (2, 64), over (ZorvColours::panel, c.colour, alpha), 2)) << c.lane << c.on;
        EXPECT_TRUE (sameRgb (img.getPixelAt (2, 10), over (ZorvColours::panel, c.colour, alpha), 2));
        // x = 5 is ground again and row 3 is near ground, which bounds the strip's width and its
        // top.
        EXPECT_TRUE (sameRgb (img.getPixelAt (5, 64), ZorvColours::panel)) << "4 px wide";
        EXPECT_TRUE (sameRgb (img.getPixelAt (2, 3), ZorvColours::panel, 20)) << "starts 6 px down";
    }
}

TEST (LanePanel, SwedishSnapshot)
{
    Panel p (1);
    const auto img = p.snapshot();
    writeTestPng (img, "lane-panel-sv");
    writeTestPng (p.panel->createComponentSnapshot (p.panel->getLocalBounds(), false, 2.0f), "lane-panel-sv-2x");
    EXPECT_TRUE (showsHelp (p, "Tystar ljudet: hål i grooven")); // lane 2 plays TYST under preset 0
}

TEST (LanePanel, EnglishTranslatesKnobsButKeepsButtonHelpAndHandlerTooltipsSwedish)
{
    // Lane index 1, built in English.
    Panel p (1, true);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE (knobShowsLabel (*p.knobs[i], knobLabelsEn[i])) << i;
        EXPECT_FALSE (knobShowsLabel (*p.knobs[i], knobLabels[i])) << i;
        EXPECT_EQ (p.knobs[i]->slider.getTooltip(), utf8 (knobTipsEn[i]));
    }
    EXPECT_EQ (p.dice->getTooltip(), "Randomize this shape");
    EXPECT_EQ (p.cond->getTooltip(), "Condition: when the shape may chop");
    EXPECT_EQ (p.on->getButtonText(), "FORM 2");
    // The effect box's item texts are retranslated too, not only its shown text.
    EXPECT_EQ (p.fx->getItemText (1), "CUT") << "the retranslation reaches the box items";
    EXPECT_EQ (p.fx->getText(), "MUTE");

    // Help line and handler tooltips stay Swedish.
    EXPECT_TRUE (showsHelp (p, "Tystar ljudet: hål i grooven"));
    EXPECT_FALSE (showsHelp (p, "Mutes the sound: holes in the groove"));
    // Effect 4 and condition 8 are set after the English build; the texts that update on a change
    // stay Swedish.
    set (p.proc, "l2_fx", 4.0f);
    EXPECT_EQ (p.fx->getTooltip(), utf8 ("Kamfilter med tonhöjd, metalliskt"));
    EXPECT_TRUE (showsHelp (p, "Kamfilter med tonhöjd, metalliskt"));
    set (p.proc, "l2_cond", 8.0f);
    EXPECT_EQ (p.cond->getTooltip(), utf8 ("Bara när FYLL är av"));
    EXPECT_TRUE (showsHelp (p, "Bara när FYLL är av"));

    set (p.proc, "l2_cond", 0.0f);
    writeTestPng (p.snapshot(), "lane-panel-en");
    writeTestPng (p.panel->createComponentSnapshot (p.panel->getLocalBounds(), false, 2.0f), "lane-panel-en-2x");
}

TEST (LanePanel, DieRollsItsFaceAndReshapesOnlyItsLane)
{
    Panel p (1);
    // Every parameter's raw value, in the order of nk::paramIds, taken before any roll so that
    // index i matches below.
    const auto before = [&] {
        std::vector<float> v;
        for (const auto& id : nk::paramIds())
            v.push_back (raw (p.proc, id));
        return v;
    }();

    // Lane 2's shape takes new values; its switch, effect and condition and every other lane
    // keep theirs.
    const std::vector<juce::String> shape { "l2_sides", "l2_rot", "l2_spin", "l2_amt", "l2_tone", "l2_len" };
    std::map<juce::String, std::set<float>> seen;
    std::set<int> faces;
    // onClick is called directly, 120 times. All six faces must turn up, and each shape parameter
    // must take more than three distinct values.
    for (int roll = 0; roll < 120; ++roll)
    {
        p.dice->onClick();
        ASSERT_GE (p.dice->face, 1);
        ASSERT_LE (p.dice->face, 6);
        faces.insert (p.dice->face);
        for (const auto& id : shape)
            seen[id].insert (raw (p.proc, id));
    }
    EXPECT_EQ (faces.size(), 6u);
    for (const auto& id : shape)
        EXPECT_GT (seen[id].size(), 3u) << id;

    const auto& ids = nk::paramIds();
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // Every parameter outside lane 2's shape must keep its value exactly.
        if (std::find (shape.begin(), shape.end(), ids[i]) == shape.end())
        {
            EXPECT_EQ (raw (p.proc, ids[i]), before[i]) << ids[i];
        }
    }
    // The number of corners always stays within 2 to 12.
    for (float sides : seen["l2_sides"])
    {
        EXPECT_GE (sides, 2.0f);
        EXPECT_LE (sides, 12.0f);
    }
}

TEST (LanePanel, HelpTextsHaveEnglishPairs)
{
    // Nine effect texts and ten condition texts, matching the item counts of the two boxes.
    ASSERT_EQ (nk::fxHelp().size(), 9);
    ASSERT_EQ (nk::condHelp().size(), 10);
    EXPECT_EQ (nk::fxHelp()[6], "Bandet bromsar in. Ton = hur snabbt");
    EXPECT_EQ (nk::condHelp()[2], utf8 ("Bara andra varvet av två"));

    setLanguage (true, true);
    // In English, every help text must have its own translation, not fall back to the Swedish
    // text.
    for (const auto* list : { &nk::fxHelp(), &nk::condHelp() })
        for (const auto& text : *list)
            EXPECT_NE (sprak::tr (text), text) << text;
    EXPECT_EQ (sprak::tr (nk::fxHelp()[0]), "Resonant lowpass that opens and slams shut");
    EXPECT_EQ (sprak::tr (nk::condHelp()[9]), "Only when the shape above just chopped");
    setLanguage (false, false);
}
