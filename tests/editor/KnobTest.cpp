/*
 * Tests the Knob widget, which is a rotary slider above a label line and a value line and is bound
 * to a processor parameter by attach. KnobFixture builds a processor, the editor's look and feel
 * and an 85 × 82 knob. Each test attaches the knob to a parameter ID, then either sets parameter
 * values through the processor or drives the slider directly. It then reads back the slider's
 * state, the raw parameter or a snapshot. The labelLine and valueLine helpers restate the text
 * layout, and showsLabel and showsValue compare one line of a snapshot against a reference line of
 * the same size.
 */
#include "editor/look/ZorvColours.h"
#include "editor/look/ZorvLnF.h"
#include "editor/widgets/Knob.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace widgettest;

namespace
{
// Builds a mouse event at the centre of c from the desktop's main mouse source. The event time and
// mouse-down time are both now, the mouse-down position equals the event position, and the click
// count is as given, so the slider's handlers see a press that has not moved.
juce::MouseEvent clickOn (juce::Component& c, juce::ModifierKeys mods, int clicks)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> p (c.getWidth() / 2.0f, c.getHeight() / 2.0f);
    return juce::MouseEvent (source, p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, p, now, clicks, false);
}

// The label line and value line of a knob of size w × h, as the knob must draw them.
juce::Rectangle<int> labelLine (int w, int h) { return { 0, h - std::min (h, 26), w, std::min (h, 12) }; }
// The label line starts min(h, 26) px above the bottom and is min(h, 12) px high, and the value
// line takes the rest of those 26 px below it. For 85 × 82 that gives label (0, 56, 85, 12) and
// value (0, 68, 85, 14); at h = 20 they are (0, 0, 60, 12) and (0, 12, 60, 8).
juce::Rectangle<int> valueLine (int w, int h)
{
    const auto l = labelLine (w, h);
    return { 0, l.getBottom(), w, std::min (h, 26) - l.getHeight() };
}

::testing::AssertionResult showsLabel (const juce::Image& img, int w, int h, const juce::String& text)
{
    const auto area = labelLine (w, h);
    // Passes only if the snapshot's label line matches the text centred at 9.5, not bold, in the
    // muted colour.
    return sameArea (img, area, centredLine (area.getWidth(), area.getHeight(), text, 9.5f, false, ZorvColours::muted));
}

::testing::AssertionResult showsValue (const juce::Image& img, int w, int h, const juce::String& text)
{
    const auto area = valueLine (w, h);
    // Checked the same way as the label but at 11.0, bold and in the text colour, so a label-style
    // rendering of the same text does not pass.
    return sameArea (img, area, centredLine (area.getWidth(), area.getHeight(), text, 11.0f, true, ZorvColours::text));
}

// Members are built in declaration order, so the processor and its tree exist before any test
// attaches the knob.
struct KnobFixture
{
    NirkProcessor proc; // factory preset 0 applied: l1_amt 0.8, l1_tone 0.62
    ZorvLnF lnf;
    Knob knob;

    // Defaults to 85 × 82, the size the lane panel gives each knob.
    explicit KnobFixture (int w = 85, int h = 82)
    {
        knob.setLookAndFeel (&lnf);
        knob.setBounds (0, 0, w, h);
    }
    // Detaches the look and feel from the knob before the members are destroyed.
    ~KnobFixture() { knob.setLookAndFeel (nullptr); }
};
} // namespace

// An unbound knob already has its slider set up; only the binding is still missing.
TEST (Knob, SliderSettingsBeforeAnyBinding)
{
    Knob knob;
    knob.setBounds (0, 0, 85, 82);
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = knob.slider.getRotaryParameters();
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, 3.92699082f); // 1.25 π
    EXPECT_FLOAT_EQ (rotary.endAngleRadians, 8.63937980f);   // 2.75 π
    EXPECT_TRUE (rotary.stopAtEnd);
    // Double-click return stays off until a binding supplies a default.
    EXPECT_FALSE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_FALSE (knob.slider.getVelocityBasedMode());
    EXPECT_TRUE (knob.slider.isVisible());
    EXPECT_EQ (knob.slider.getParentComponent(), &knob);
    // The slider fills the width and stops where the label line starts: 82 − 26 = 56 px high.
    EXPECT_EQ (knob.slider.getBounds(), juce::Rectangle<int> (0, 0, 85, 56));
}

TEST (Knob, LabelAndValueLinesUseTheParametersOwnTexts)
{
    // Value texts by hand from each parameter's text function.
    struct Case { const char* id; float value; const char* label; const char* text; };
    const Case cases[] = {
        { "l1_amt", 0.8f, "DJUP", "80%" },
        { "l1_rot", 0.25f, "VRID", "90\xc2\xb0" },
        { "l1_spin", -0.4f, "SNURR", "-40" },
        { "l1_spin", 0.3f, "SNURR", "+30" },
        { "l3_sides", 7.0f, "HORN", "7" },
        { "ut", -3.0f, "UT", "-3.0 dB" },
    };
    for (const auto& c : cases)
    {
        // A fresh fixture per case, so no binding or value carries over from the previous case.
        KnobFixture f;
        // The parameter is set before attach, so the slider must pick up the current value when it
        // binds.
        set (f.proc, c.id, c.value);
        f.knob.attach (f.proc.apvts, c.id, c.label);
        const auto text = juce::String::fromUTF8 (c.text);
        // The slider's value-to-text conversion must give the parameter's own text rather than a
        // plain number.
        EXPECT_EQ (f.knob.slider.getTextFromValue (f.knob.slider.getValue()), text) << c.id;

        const auto img = snapshotOf (f.knob);
        EXPECT_TRUE (showsLabel (img, 85, 82, c.label)) << c.id;
        EXPECT_TRUE (showsValue (img, 85, 82, text)) << c.id;
        EXPECT_FALSE (showsValue (img, 85, 82, "12%")) << "the comparison tells texts apart";
    }
}

TEST (Knob, ShortKnobGivesTheSliderNoHeight)
{
    // Under 26 px the label takes min(h, 12) px at the top and the value line the rest.
    struct Case { int h; juce::Rectangle<int> slider, label, value; };
    const Case cases[] = {
        { 20, { 0, 0, 60, 0 }, { 0, 0, 60, 12 }, { 0, 12, 60, 8 } },
        { 10, { 0, 0, 60, 0 }, { 0, 0, 60, 10 }, { 0, 10, 60, 0 } },
        { 26, { 0, 0, 60, 0 }, { 0, 0, 60, 12 }, { 0, 12, 60, 14 } },
        { 40, { 0, 0, 60, 14 }, { 0, 14, 60, 12 }, { 0, 26, 60, 14 } },
    };
    // For h = 40 the slider gets 40 − 26 = 14 px. At 26 and below it gets none, and the label line
    // moves to the top.
    for (const auto& c : cases)
    {
        KnobFixture f (60, c.h);
        f.knob.attach (f.proc.apvts, "l1_amt", "DJUP");
        EXPECT_EQ (f.knob.slider.getBounds(), c.slider) << c.h;
        EXPECT_EQ (labelLine (60, c.h), c.label);
        EXPECT_EQ (valueLine (60, c.h), c.value);

        // Nothing but the two text lines, each drawn in its own line box (a glyph may reach
        // past a box that is lower than the font); no rotary body where the slider has no height.
        juce::Image expected (juce::Image::ARGB, 60, c.h, true);
        {
            juce::Graphics g (expected);
            g.setColour (ZorvColours::muted);
            g.setFont (uiFont (9.5f, false));
            g.drawText ("DJUP", c.label, juce::Justification::centred, true);
            g.setColour (ZorvColours::text);
            g.setFont (uiFont (11.0f, true));
            g.drawText ("80%", c.value, juce::Justification::centred, true);
        }
        const auto img = snapshotOf (f.knob);
        // With slider height, the rotary body is drawn above the text, so only the union of the
        // two text rows is compared. With none, the whole knob must match the reference, which
        // shows that no body is drawn.
        const auto textRows = c.slider.getHeight() == 0 ? juce::Rectangle<int> (0, 0, 60, c.h) : c.label.getUnion (c.value);
        EXPECT_TRUE (sameArea (img, textRows, expected.getClippedImage (textRows))) << c.h;
    }
}

TEST (Knob, DoubleClickAndAltClickReturnToTheDefault)
{
    // Defaults by hand from the parameter layout.
    struct Case { const char* id; float away, def; };
    const Case cases[] = {
        { "l1_amt", 0.3f, 0.8f },
        { "l3_sides", 12.0f, 5.0f },
        { "l2_spin", 0.7f, 0.0f },
        { "l1_len", 0.9f, 0.35f },
        { "ut", -12.0f, 0.0f },
    };
    enum Gesture { doubleClick, altClick, plainClick };
    // Each case runs all three gestures, each on a fresh fixture; the plain click is the control
    // case that must leave the value where it was.
    for (const auto& c : cases)
        for (auto gesture : { doubleClick, altClick, plainClick })
        {
            KnobFixture f;
            f.knob.attach (f.proc.apvts, c.id, "X");
            // Set after attach so the slider follows through its binding; the ASSERT stops the
            // case if the value did not really move away before the gesture.
            set (f.proc, c.id, c.away);
            ASSERT_NEAR (raw (f.proc, c.id), c.away, 1e-5f);
            auto& s = f.knob.slider;
            EXPECT_TRUE (s.isDoubleClickReturnEnabled());
            // The return value must be the parameter's default, taken from the binding.
            EXPECT_NEAR (s.getDoubleClickReturnValue(), c.def, 1e-5);

            // The double click goes straight to mouseDoubleClick; the other gestures are a down
            // and an up at the same point, with or without Alt.
            if (gesture == doubleClick)
                s.mouseDoubleClick (clickOn (s, juce::ModifierKeys::leftButtonModifier, 2));
            else
            {
                const auto mods = gesture == altClick ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier)
                                                      : juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
                s.mouseDown (clickOn (s, mods, 1));
                s.mouseUp (clickOn (s, mods, 1));
            }
            // Only the double click and the Alt-click reach the default.
            EXPECT_NEAR (raw (f.proc, c.id), gesture == plainClick ? c.away : c.def, 1e-5f) << c.id << " " << gesture;
        }
}

TEST (Knob, ReattachingDropsTheOldBinding)
{
    KnobFixture f;
    auto& s = f.knob.slider;
    f.knob.attach (f.proc.apvts, "l1_amt", "DJUP");
    // The second attach replaces the first; 0.62 is l1_tone under factory preset 0.
    f.knob.attach (f.proc.apvts, "l1_tone", "TON");

    // The knob follows tone only.
    EXPECT_NEAR (s.getValue(), 0.62, 1e-6);
    // A change to the old parameter must not reach the slider.
    set (f.proc, "l1_amt", 0.1f);
    EXPECT_NEAR (s.getValue(), 0.62, 1e-6);
    set (f.proc, "l1_tone", 0.4f);
    EXPECT_NEAR (s.getValue(), 0.4, 1e-6);

    // And writes tone only.
    s.setValue (0.25, juce::sendNotificationSync);
    EXPECT_NEAR (raw (f.proc, "l1_tone"), 0.25f, 1e-6f);
    EXPECT_NEAR (raw (f.proc, "l1_amt"), 0.1f, 1e-6f);
    // Reattaching also moves the double-click return to the new parameter's default.
    EXPECT_NEAR (s.getDoubleClickReturnValue(), 0.5, 1e-6) << "tone's default";
    EXPECT_TRUE (showsLabel (snapshotOf (f.knob), 85, 82, "TON"));

    // An ID the tree does not hold: unbound, the double-click return as it was, the label drawn.
    f.knob.attach (f.proc.apvts, "nope", "INGEN");
    set (f.proc, "l1_tone", 0.9f);
    // 0.25 is what the slider last wrote; tone's move to 0.9 no longer reaches it.
    EXPECT_NEAR (s.getValue(), 0.25, 1e-6);
    s.setValue (0.7, juce::sendNotificationSync);
    // The slider's 0.7 goes to no parameter, so tone keeps 0.9.
    EXPECT_NEAR (raw (f.proc, "l1_tone"), 0.9f, 1e-6f);
    EXPECT_TRUE (s.isDoubleClickReturnEnabled());
    EXPECT_NEAR (s.getDoubleClickReturnValue(), 0.5, 1e-6);
    EXPECT_TRUE (showsLabel (snapshotOf (f.knob), 85, 82, "INGEN"));
}

TEST (Knob, ParameterChangeRedrawsTheValueLine)
{
    KnobFixture f;
    f.knob.attach (f.proc.apvts, "l1_amt", "DJUP");
    // Made visible so that its repaint requests are counted.
    f.knob.setVisible (true);
    auto& recorder = RepaintRecorder::install (f.knob);

    set (f.proc, "l1_amt", 0.3f); // as the host or a preset would
    EXPECT_GE (recorder.whole, 1) << "the knob repainted itself";
    // Clears the knob's cached image so the snapshot paints the knob afresh with the new value.
    f.knob.setCachedComponentImage (nullptr);

    // 0.3 must show as "30%", by the same text function that turns 0.8 into "80%".
    EXPECT_TRUE (showsValue (snapshotOf (f.knob), 85, 82, "30%"));
}
