#include "LanePanel.h"

#include "HelpTexts.h"
#include "Randomiser.h"
#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"

namespace
{
struct KnobSpec
{
    const char* param;
    const char* label;    // UTF-8
    const char* tooltip;  // UTF-8
};

const KnobSpec knobSpecs[6] = {
    { "sides", "HÖRN", "Antal hörn = antal hugg per varv" },
    { "rot", "VRID", "Vrider formen: flyttar alla hugg" },
    { "spin", "SNURR", "Formen snurrar av sig själv. Plus medsols, minus motsols" },
    { "amt", "DJUP", "Hur hårt effekten hugger" },
    { "tone", "TON", "Effektens färg: cutoff, bitens längd, tonhöjd eller krossgrad" },
    { "len", "LÄNGD", "Hur länge hugget håller, som del av avståndet till nästa hörn" },
};

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

using BoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

// Fills a lane box with a choice list (item IDs from 1), colours its arrow and binds it to its
// parameter; only then gives it its change handler, so the selection that the attachment makes
// at once runs no handler. The handler shows the selection's help text, as it stands and
// untranslated, as the box's tooltip (none for an index outside the list) and repaints the
// panel for its help line.
std::unique_ptr<BoxAttachment> bindBox (juce::ComboBox& box, const juce::StringArray& items, juce::Colour arrow,
                                        juce::AudioProcessorValueTreeState& apvts, const juce::String& paramID,
                                        const juce::StringArray& help, juce::Component& panel)
{
    for (int i = 0; i < items.size(); ++i)
        box.addItem (items[i], i + 1);
    box.setColour (juce::ComboBox::arrowColourId, arrow);
    auto attachment = std::make_unique<BoxAttachment> (apvts, paramID, box);
    box.onChange = [&box, &help, &panel] {
        box.setTooltip (help[box.getSelectedItemIndex()]);
        panel.repaint();
    };
    return attachment;
}
} // namespace

LanePanel::LanePanel (NirkProcessor& p, int laneIndex)
    : proc (p),
      lane (laneIndex),
      dice (sprak::tr (utf8 ("Slumpa den här formen")), {})
{
    auto& apvts = proc.apvts;
    const auto colour = laneColour (lane);

    // The lane button reads the same in both languages.
    onButton.setButtonText ("FORM " + juce::String (lane + 1));
    onButton.setClickingTogglesState (true);
    onButton.setColour (juce::TextButton::buttonOnColourId, colour);
    onAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (apvts, nk::lid (lane, "on"), onButton);
    // The lane strip reads the parameter when the panel paints; the toggle (by a click, or by
    // the attachment following the host or a preset) repaints it.
    onButton.onClick = [this] { repaint(); };
    addAndMakeVisible (onButton);

    fxAttachment = bindBox (fxBox, nk::fxNames(), colour, apvts, nk::lid (lane, "fx"), nk::fxHelp(), *this);
    addAndMakeVisible (fxBox);

    condAttachment = bindBox (condBox, nk::condNames(), colour, apvts, nk::lid (lane, "cond"), nk::condHelp(), *this);
    condBox.setTooltip (sprak::tr (utf8 ("Villkor: när formen får hugga")));
    addAndMakeVisible (condBox);

    dice.onClick = [this] {
        dice.face = 1 + juce::Random::getSystemRandom().nextInt (6);
        dice.repaint();
        nk::randomiseLaneShape (proc, lane, juce::Random::getSystemRandom());
    };
    addAndMakeVisible (dice);

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        knobs[i].attach (apvts, nk::lid (lane, knobSpecs[i].param), sprak::tr (utf8 (knobSpecs[i].label)));
        knobs[i].slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
        addAndMakeVisible (knobs[i]);
    }
    for (size_t i = 0; i < knobs.size(); ++i)
        knobs[i].slider.setTooltip (sprak::tr (utf8 (knobSpecs[i].tooltip)));
}

LanePanel::~LanePanel() = default;

void LanePanel::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();

    g.setColour (ZorvColours::panel);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (ZorvColours::line);
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);

    // The lane strip follows the parameter, not the button.
    const auto* on = proc.apvts.getRawParameterValue (nk::lid (lane, "on"));
    const bool isOn = on != nullptr && on->load() > 0.5f;
    g.setColour (laneColour (lane).withAlpha (isOn ? 0.9f : 0.25f));
    g.fillRoundedRectangle (0.0f, 6.0f, juce::jmin (w, 4.0f), juce::jmax (0.0f, h - 12.0f), 2.0f);

    // The help line explains the condition when there is one, else the effect; untranslated.
    const int c = condBox.getSelectedItemIndex();
    const int f = fxBox.getSelectedItemIndex();
    const auto& text = c > 0 ? nk::condHelp()[juce::jmin (c, 9)] : nk::fxHelp()[juce::jlimit (0, 8, f)];
    g.setColour (ZorvColours::muted);
    g.setFont (uiFont (10.5f, false));
    g.drawFittedText (text, helpArea, juce::Justification::centredLeft, 2, 0.9f);
}

void LanePanel::resized()
{
    auto r = getLocalBounds().reduced (12, 8);
    auto top = r.removeFromTop (26);

    onButton.setBounds (top.removeFromLeft (84));
    top.removeFromLeft (8);
    fxBox.setBounds (top.removeFromLeft (112));
    top.removeFromLeft (6);
    condBox.setBounds (top.removeFromLeft (88));

    dice.setBounds (top.removeFromRight (26));

    top.removeFromLeft (10);
    top.removeFromRight (6);
    helpArea = top;

    r.removeFromTop (4);
    const int kw = r.getWidth() / 6;
    for (auto& knob : knobs)
        knob.setBounds (r.removeFromLeft (kw));
}
