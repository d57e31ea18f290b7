#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "editor/look/ZorvLnF.h"

#include "tests/support/Pixels.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::Colour pixel (const juce::Image& img, int x, int y)
{
    return img.getPixelAt (x, y);
}

// A toggle button under the look and feel, painted into an image.
juce::Image paintButton (ZorvLnF& lnf, juce::TextButton& b, bool highlighted, bool down)
{
    juce::Image img (juce::Image::ARGB, b.getWidth(), b.getHeight(), true);
    juce::Graphics g (img);
    lnf.drawButtonBackground (g, b, b.findColour (juce::TextButton::buttonColourId), highlighted, down);
    return img;
}
} // namespace

TEST (LookAndFeel, ToggledButtonFillsWithItsOwnOnColour)
{
    ZorvLnF lnf;
    struct Case { bool ownColour; juce::Colour colour; };
    const Case cases[] = { { true, ZorvColours::cold }, { true, ZorvColours::concrete }, { true, red },
                           { false, ZorvColours::sodium } };
    for (const auto& c : cases)
    {
        juce::TextButton b ("x");
        b.setLookAndFeel (&lnf);
        b.setBounds (0, 0, 80, 26);
        b.setClickingTogglesState (true);
        b.setToggleState (true, juce::dontSendNotification);
        if (c.ownColour)
            b.setColour (juce::TextButton::buttonOnColourId, c.colour);
        const auto img = paintButton (lnf, b, false, false);
        EXPECT_TRUE (sameRgb (pixel (img, 40, 13), c.colour));
        EXPECT_TRUE (sameRgb (pixel (img, 40, 0), c.colour)) << "outline equals the fill";
        b.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, PressedAndHoveredBrightening)
{
    ZorvLnF lnf;
    juce::TextButton b ("x");
    b.setLookAndFeel (&lnf);
    b.setBounds (0, 0, 80, 26);

    // raised (35, 37, 39) brightened: 255 − (255 − c) / (1 + a), truncated, by hand.
    struct Case { bool hovered, down; juce::Colour fill, outline; };
    const Case cases[] = {
        { false, false, ZorvColours::raised, ZorvColours::line2 },
        { true, false, juce::Colour (47, 49, 51), juce::Colour() },
        { false, true, juce::Colour (63, 65, 67), ZorvColours::line2 },
        { true, true, juce::Colour (63, 65, 67), juce::Colour() },
    };
    for (const auto& c : cases)
    {
        const auto img = paintButton (lnf, b, c.hovered, c.down);
        EXPECT_TRUE (sameRgb (pixel (img, 40, 13), c.fill)) << c.hovered << c.down;
        const auto edge = pixel (img, 40, 0);
        if (c.hovered)
            EXPECT_GT (edge.getRed(), 150) << "accent outline while hovered";
        else
            EXPECT_TRUE (sameRgb (edge, c.outline));
    }
    b.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ComboBoxOutlineAndArrow)
{
    for (bool focused : { false, true })
    {
        juce::Image img (juce::Image::ARGB, 108, 28, true);
        juce::Graphics g (img);
        ZorvLnF::paintComboBody (g, 108, 28, focused, violet);
        EXPECT_TRUE (sameRgb (pixel (img, 54, 0), focused ? ZorvColours::sodium : ZorvColours::line2));
        EXPECT_TRUE (sameRgb (pixel (img, 30, 14), ZorvColours::raised));
        EXPECT_TRUE (sameRgb (pixel (img, 94, 13), violet)) << "arrow";
    }

    // Through a real box: its own arrow colour, or the accent when it sets none.
    ZorvLnF lnf;
    for (bool own : { false, true })
    {
        juce::ComboBox box;
        box.setLookAndFeel (&lnf);
        box.setBounds (0, 0, 108, 28);
        if (own)
            box.setColour (juce::ComboBox::arrowColourId, violet);
        const auto img = snapshotOf (box);
        EXPECT_TRUE (sameRgb (pixel (img, 94, 13), own ? violet : ZorvColours::sodium));
        EXPECT_TRUE (sameRgb (pixel (img, 54, 0), ZorvColours::line2));
        box.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeel, FontsAndComboTextPlacement)
{
    ZorvLnF lnf;
    juce::TextButton b;
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (b, 20).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (lnf.getTextButtonFont (b, 40).getHeight(), 13.0f);
    EXPECT_TRUE (lnf.getTextButtonFont (b, 40).isBold());
    EXPECT_FLOAT_EQ (lnf.getPopupMenuFont().getHeight(), 14.0f);
    EXPECT_FALSE (lnf.getPopupMenuFont().isBold());

    juce::ComboBox box;
    box.setBounds (0, 0, 112, 26);
    juce::Label label;
    lnf.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (6, 1, 88, 24));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_TRUE (label.getFont().isBold());
}

// The editor's face is named, not left to whichever sans-serif the system lists first, and the
// project's setup installs it. It has Arial's widths: "PHRASE FILL OFF" is 18090 font units
// wide in Arial Bold and 17753 in Arial (units per em 2048), and at a font height of 13 px (the
// face's ascent plus descent, 2288 units) the em is 13 x 2048 / 2288 = 11.636 px, so the line
// is 102.78 px bold and 100.87 px plain; DejaVu Sans Bold takes 109.
TEST (LookAndFeel, EditorFaceHasArialWidths)
{
    ASSERT_TRUE (juce::Font::findAllTypefaceNames().contains ("Liberation Sans")) << "scripts/setup.sh installs it";
    EXPECT_EQ (uiTypefaceName(), "Liberation Sans");

    struct Case { bool bold; float width; };
    for (const auto c : { Case { true, 102.78f }, Case { false, 100.87f } })
    {
        const auto font = uiFont (13.0f, c.bold);
        EXPECT_EQ (font.getTypefaceName(), "Liberation Sans");
        EXPECT_EQ (font.isBold(), c.bold);
        EXPECT_NEAR (font.getStringWidthFloat ("PHRASE FILL OFF"), c.width, 0.5f) << (c.bold ? "bold" : "plain");
    }
}

// Every text the look and feel draws is set in the editor's face: button texts, box texts,
// popup menus and tooltips. A tooltip is as wide as its text in the bold 13 px face plus the
// framework's margin of 14 px, and stands 24 px right of and 6 px below the pointer.
TEST (LookAndFeel, EveryTextItDrawsIsInTheEditorsFace)
{
    ZorvLnF lnf;
    juce::TextButton button;
    juce::ComboBox box;
    box.setBounds (0, 0, 112, 26);
    juce::Label label;
    lnf.positionComboBoxText (box, label);
    for (const auto& font : { lnf.getTextButtonFont (button, 30), lnf.getPopupMenuFont(), lnf.getComboBoxFont (box),
                              label.getFont(), lnf.getLabelFont (label) })
        EXPECT_EQ (font.getTypefaceName(), uiTypefaceName());

    for (const juce::String tip : { "Svenska / English", "Hur lång tid ett varv runt hjulet tar" })
    {
        const auto bounds = lnf.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 1000, 1000 });
        EXPECT_NEAR ((float) bounds.getWidth(), uiFont (13.0f, true).getStringWidthFloat (tip) + 14.0f, 1.0f) << tip;
        EXPECT_EQ (bounds.getPosition(), juce::Point<int> (124, 106)) << tip;
    }
}

namespace
{
struct KnobCase
{
    int w, h;
    float lw, radius, body, pointer;
};

juce::Image paintSlider (ZorvLnF& lnf, juce::Slider& s)
{
    s.setLookAndFeel (&lnf);
    auto img = snapshotOf (s);
    s.setLookAndFeel (nullptr);
    return img;
}

void setUpRotary (juce::Slider& s, int w, int h)
{
    s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    s.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    s.setBounds (0, 0, w, h);
}
} // namespace

TEST (LookAndFeel, KnobGeometry)
{
    // Hand values: side = min(w, h) − 4, lw = max(0.09 side, 2.5), arc radius (side − lw)/2,
    // body side − 3.4 lw, pointer 0.32 body.
    const KnobCase cases[] = { { 69, 49, 4.05f, 20.475f, 31.23f, 9.9936f },
                               { 130, 124, 10.8f, 54.6f, 83.28f, 26.6496f } };
    ZorvLnF lnf;
    for (const auto& c : cases)
    {
        juce::Slider s;
        setUpRotary (s, c.w, c.h);
        s.setRange (0.0, 1.0);
        const float cx = c.w / 2.0f, cy = c.h / 2.0f;

        // At the minimum: the top of the background arc shows, the pointer points to 7:30.
        s.setValue (0.0);
        auto img = paintSlider (lnf, s);
        EXPECT_TRUE (sameRgb (pixel (img, (int) cx, (int) std::floor (cy - c.radius)), ZorvColours::line, 2));
        EXPECT_TRUE (sameRgb (pixel (img, (int) cx, (int) (cy + c.body * 0.3f)), ZorvColours::raised));
        // Just outside the body (and inside the arc's inner edge) nothing is drawn.
        const float gap = (c.body / 2.0f + (c.radius - c.lw / 2.0f)) / 2.0f;
        EXPECT_EQ (pixel (img, (int) cx, (int) (cy + gap)).getAlpha(), 0);

        // In the middle the pointer stands straight up, 3 px inside the body's edge.
        s.setValue (0.5);
        img = paintSlider (lnf, s);
        const float pointerMid = cy - c.body / 2.0f + 3.0f + c.pointer / 2.0f;
        EXPECT_TRUE (sameRgb (pixel (img, (int) cx, (int) pointerMid), juce::Colour (0xFFF2EFE8), 2));
        // Angles clockwise from twelve o'clock: the value arc covers 7:30 up to 12, not beyond.
        auto onArc = [&] (float angle) {
            return pixel (img, (int) (cx + c.radius * std::sin (angle)), (int) (cy - c.radius * std::cos (angle)));
        };
        EXPECT_TRUE (sameRgb (onArc (-0.5f), ZorvColours::sodium, 2));
        EXPECT_TRUE (sameRgb (onArc (0.5f), ZorvColours::line, 2));

        // At the maximum the whole arc is the value colour.
        s.setValue (1.0);
        img = paintSlider (lnf, s);
        EXPECT_TRUE (sameRgb (onArc (0.5f), ZorvColours::sodium, 2));
        EXPECT_TRUE (sameRgb (onArc (2.0f), ZorvColours::sodium, 2));
        writeTestPng (img, "knob-" + juce::String (c.w));
    }
}

TEST (LookAndFeel, BipolarAndDisabledKnobs)
{
    ZorvLnF lnf;
    juce::Slider s;
    setUpRotary (s, 69, 49);
    s.setRange (-1.0, 1.0);
    const int cx = 34, top = (int) std::floor (24.5f - 20.475f);

    s.setValue (0.0);
    EXPECT_TRUE (sameRgb (pixel (paintSlider (lnf, s), cx, top), ZorvColours::line, 2)) << "no value arc at 0";

    // At the ends the arc runs from the middle (the top) to the end.
    s.setValue (1.0);
    EXPECT_TRUE (sameRgb (pixel (paintSlider (lnf, s), cx + 10, top + 3), ZorvColours::sodium, 40));
    s.setValue (-1.0);
    auto img = paintSlider (lnf, s);
    EXPECT_TRUE (sameRgb (pixel (img, cx - 10, top + 3), ZorvColours::sodium, 40));
    EXPECT_TRUE (sameRgb (pixel (img, cx + 10, top + 3), ZorvColours::line, 40));

    // A disabled parent mutes the value arc.
    juce::Component parent;
    parent.addAndMakeVisible (s);
    s.setRange (0.0, 1.0);
    s.setValue (1.0);
    parent.setEnabled (false);
    EXPECT_TRUE (sameRgb (pixel (paintSlider (lnf, s), cx, top + 1), ZorvColours::muted, 2));
}

TEST (LookAndFeel, LaneColoursClamp)
{
    EXPECT_EQ (laneColour (-1), ZorvColours::sodium);
    EXPECT_EQ (laneColour (0), ZorvColours::sodium);
    EXPECT_EQ (laneColour (1), ZorvColours::cold);
    EXPECT_EQ (laneColour (2), yellow);
    EXPECT_EQ (laneColour (3), violet);
    EXPECT_EQ (laneColour (7), violet);
}
