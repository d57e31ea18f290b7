/*
 * Paints the editor's buttons, combo boxes, rotary knobs and tooltips flat in the ZorvColours
 * palette, with every font taken from uiFont. The constructor sets the colour IDs once. The
 * button, combo and knob painters look colours up on the component itself, so local overrides such
 * as those NirkContent sets on some buttons and knobs take precedence. Tooltip sizing and tooltip
 * drawing build their text through the same layout helper, so the measured box matches the drawn
 * text.
 */
#include "ZorvLnF.h"

#include "Fonts.h"
#include "ZorvColours.h"

ZorvLnF::ZorvLnF()
{
    using namespace ZorvColours;
    setColour (juce::ResizableWindow::backgroundColourId, ground);
    setColour (juce::TextButton::buttonColourId, raised);
    setColour (juce::TextButton::buttonOnColourId, sodium);
    setColour (juce::TextButton::textColourOffId, text);
    setColour (juce::TextButton::textColourOnId, ground);
    setColour (juce::ComboBox::backgroundColourId, raised);
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::outlineColourId, line2);
    setColour (juce::ComboBox::arrowColourId, sodium);
    setColour (juce::PopupMenu::backgroundColourId, panel);
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, sodium);
    setColour (juce::PopupMenu::highlightedTextColourId, ground);
    setColour (juce::PopupMenu::headerTextColourId, muted);
    setColour (juce::Slider::rotarySliderFillColourId, sodium);
    setColour (juce::Slider::textBoxTextColourId, text);
    setColour (juce::Slider::textBoxBackgroundColourId, raised);
    setColour (juce::Slider::textBoxOutlineColourId, line2);
    setColour (juce::Label::textColourId, text);
    setColour (juce::ListBox::backgroundColourId, panel);
    setColour (juce::ScrollBar::thumbColourId, line2);
    setColour (juce::ToggleButton::textColourId, text);
    setColour (juce::ToggleButton::tickColourId, sodium);
}

ZorvLnF::~ZorvLnF() = default;

void ZorvLnF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                    bool highlighted, bool down)
{
    const bool on = button.getToggleState();
    // The on colour comes from the button itself, so a per-button override such as the red save
    // button shows when toggled; when off, the colour the caller passes is used.
    const auto base = on ? button.findColour (juce::TextButton::buttonOnColourId) : backgroundColour;
    // Pressing brightens the fill by 0.15 and hovering by 0.06.
    const auto fill = down ? base.brighter (0.15f) : (highlighted ? base.brighter (0.06f) : base);
    const auto r = button.getLocalBounds().toFloat().reduced (0.5f);

    g.setColour (fill);
    g.fillRoundedRectangle (r, 4.0f);

    // When the button is on, the outline matches the fill so no separate border shows; otherwise
    // the outline turns orange on hover.
    const auto outline = on ? fill : (highlighted ? ZorvColours::sodium.withAlpha (0.6f) : ZorvColours::line2);
    g.setColour (outline);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);
}

juce::Font ZorvLnF::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height, capped at 13: a 30 px button gets 13 px, a 14 px one 7 px.
    return uiFont (juce::jmin (0.5f * (float) buttonHeight, 13.0f), true);
}

juce::Font ZorvLnF::getPopupMenuFont()
{
    return uiFont (14.0f, false);
}

void ZorvLnF::paintComboBody (juce::Graphics& g, int width, int height, bool focused, juce::Colour arrow)
{
    // The half-pixel inset gives a crisp 1 px outline; a width or height under 1 px gives an empty
    // rectangle rather than a negative one.
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float) width - 1.0f), juce::jmax (0.0f, (float) height - 1.0f));
    g.setColour (ZorvColours::raised);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (focused ? ZorvColours::sodium : ZorvColours::line2);
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    const float w = (float) width;
    const float half = (float) height * 0.5f;
    juce::Path p;
    // A down-pointing triangle 8 px wide and 5 px tall, between 10 and 18 px in from the right
    // edge.
    p.addTriangle (w - 18.0f, half - 2.0f, w - 10.0f, half - 2.0f, w - 14.0f, half + 3.0f);
    g.setColour (arrow);
    g.fillPath (p);
}

void ZorvLnF::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    // The button-down state and the popup button area are ignored; focus counts when it is held by
    // a child too.
    paintComboBody (g, width, height, box.hasKeyboardFocus (true), box.findColour (juce::ComboBox::arrowColourId));
}

juce::Font ZorvLnF::getComboBoxFont (juce::ComboBox&)
{
    return uiFont (13.0f, true);
}

void ZorvLnF::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Leaves 24 px at the right so the text stops short of the arrow, which starts 18 px from the
    // edge.
    label.setBounds (6, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

void ZorvLnF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto b = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (2.0f);
    const float side = juce::jmin (b.getWidth(), b.getHeight());
    const auto sq = juce::Rectangle<float> (side, side).withCentre (b.getCentre());
    // The stroke is 9 % of the side but never below 2.5 px, and the radius subtracts it so the
    // stroke stays inside the square. For a 60 px knob: side 56, stroke about 5.04, radius about
    // 25.5.
    const float lw = juce::jmax (0.09f * side, 2.5f);
    const auto centre = sq.getCentre();
    const float radius = (side - lw) / 2.0f;
    const juce::PathStrokeType stroke (lw, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    juce::Path background;
    background.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (ZorvColours::line);
    g.strokePath (background, stroke);

    // A range that runs through zero draws its value from the middle of the arc.
    const float to = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool bipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    // Bipolar ranges start the value arc at the middle angle, so negative values grow one way and
    // positive values the other. When from equals to, at the start or exactly centred, no arc is
    // drawn.
    const float from = bipolar ? (rotaryStartAngle + rotaryEndAngle) / 2.0f : rotaryStartAngle;
    if (from != to)
    {
        juce::Path value;
        value.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, juce::jmin (from, to), juce::jmax (from, to), true);
        g.setColour (slider.isEnabled() ? slider.findColour (juce::Slider::rotarySliderFillColourId) : ZorvColours::muted);
        g.strokePath (value, stroke);
    }

    // Inset by 1.7 stroke widths, which leaves a gap between the arc and the body.
    const auto body = sq.reduced (1.7f * lw);
    const float d = body.getWidth();
    g.setColour (ZorvColours::raised);
    g.fillEllipse (body);
    g.setColour (ZorvColours::line2);
    g.drawEllipse (body, 1.0f);

    juce::Path pointer;
    // Built pointing straight up around the origin, 3 px wide and 0.32 of the body diameter long,
    // starting 3 px inside the rim. Rotating before translating makes it pivot about the knob
    // centre.
    pointer.addRoundedRectangle (-1.5f, -d / 2.0f + 3.0f, 3.0f, 0.32f * d, 1.5f);
    pointer.applyTransform (juce::AffineTransform::rotation (to).translated (centre));
    g.setColour (juce::Colour (0xFFF2EFE8));
    g.fillPath (pointer);
}

namespace
{
// A tooltip's text: bold 13 px, centred, its lines balanced within 400 px.
juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, uiFont (13.0f, true), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}
} // namespace

juce::Rectangle<int> ZorvLnF::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                juce::Rectangle<int> parentArea)
{
    // Black is only for measuring; the colour does not affect the layout's size.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // Adds padding of 14 px across and 6 px down around the text.
    const int w = (int) (layout.getWidth() + 14.0f);
    // For the placement below, a pointer at x 900 in a parent centred at 560 puts the box's left
    // edge at 900 − (w + 12), ending 12 px left of the pointer. constrainedWithin then moves any
    // overhang back inside the parent.
    const int h = (int) (layout.getHeight() + 6.0f);

    // Beside the pointer, on the side of it with more room.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6,
                                 w, h)
        .constrainedWithin (parentArea);
}

void ZorvLnF::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const juce::Rectangle<float> bounds ((float) width, (float) height);
    // The constructor does not set the tooltip colour IDs.
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 5.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 5.0f, 1.0f);

    // Drawn over the whole box with centred justification, so the padding added in
    // getTooltipBounds splits evenly around the text.
    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, bounds);
}
