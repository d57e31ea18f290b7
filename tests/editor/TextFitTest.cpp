// Every text the editor draws, measured in the font it is drawn with against the area it is
// drawn in, in both languages: box items (in the closed box and in its popup, with the preset
// box's headings), button texts, knob captions and value texts, die captions, the panel's own
// texts, the lane help lines, the strip's and the wheel's labels, the About card and the
// language button. The areas come from the drawing code's geometry: the look and feel's
// placement of a box's text, the framework's margins of a button's text, a knob's caption lines.

#include "editor/NirkEditor.h"
#include "editor/look/Fonts.h"
#include "editor/look/ZorvColours.h"
#include "editor/widgets/HelpTexts.h"
#include "language/AboutStory.h"
#include "language/Installning.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using RF = juce::Rectangle<float>;

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// One text as it is drawn. A single-line text (maxLines 1) fits when it is no wider than its area
// and its line no taller; where the drawing squeezes a line that is too wide (squeeze below 1),
// it fits when it stays on one line squeezed to no less than that share of its width. A text
// allowed to wrap fits when, broken at spaces into lines no wider than the area, it takes at most
// maxLines lines and those lines are together no taller.
struct TextCase
{
    juce::String where;
    juce::String text;
    juce::Font font;
    RF area;
    int maxLines = 1;
    float squeeze = 1.0f;
};

juce::StringArray wrapAtSpaces (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray words;
    words.addTokens (text, " ", {});
    words.removeEmptyStrings();

    juce::StringArray lines;
    juce::String line;
    for (const auto& word : words)
    {
        const auto longer = line.isEmpty() ? word : line + " " + word;
        if (line.isNotEmpty() && font.getStringWidthFloat (longer) > width)
        {
            lines.add (line);
            line = word;
        }
        else
        {
            line = longer;
        }
    }
    if (line.isNotEmpty())
        lines.add (line);
    return lines;
}

// Empty when the text fits, else what is wrong.
juce::String misfit (const TextCase& c)
{
    const float lineHeight = c.font.getHeight();
    if (c.maxLines <= 1)
    {
        const float w = c.font.getStringWidthFloat (c.text);
        // The framework keeps a squeezed line on one line only while it is strictly narrower.
        if (c.squeeze < 1.0f ? w * c.squeeze >= c.area.getWidth() : w > c.area.getWidth())
            return juce::String (w, 1) + " px wide in " + juce::String (c.area.getWidth(), 1)
                 + (c.squeeze < 1.0f ? ", squeezed at most to " + juce::String (c.squeeze, 2) : juce::String());
        if (lineHeight > c.area.getHeight())
            return juce::String (lineHeight, 1) + " px high in " + juce::String (c.area.getHeight(), 1);
        return {};
    }

    const auto lines = wrapAtSpaces (c.text, c.font, c.area.getWidth());
    for (const auto& line : lines)
        if (c.font.getStringWidthFloat (line) > c.area.getWidth())
            return "the line \"" + line + "\" is " + juce::String (c.font.getStringWidthFloat (line), 1) + " px wide in "
                 + juce::String (c.area.getWidth(), 1);
    if (lines.size() > c.maxLines)
        return juce::String (lines.size()) + " lines where " + juce::String (c.maxLines) + " may stand";
    if ((float) lines.size() * lineHeight > c.area.getHeight())
        return juce::String (lines.size()) + " lines of " + juce::String (lineHeight, 1) + " px in "
             + juce::String (c.area.getHeight(), 1);
    return {};
}

// Gathers the cases from a built editor's component tree, each control by its kind.
struct Collector
{
    explicit Collector (ZorvLnF& l) : lnf (l) {}

    ZorvLnF& lnf;
    std::vector<TextCase> cases;

    void add (const juce::String& where, const juce::String& text, const juce::Font& font, RF area, int maxLines = 1)
    {
        cases.push_back ({ where, text, font, area, maxLines, 1.0f });
    }

    void addSqueezable (const juce::String& where, const juce::String& text, const juce::Font& font, RF area, float squeeze)
    {
        cases.push_back ({ where, text, font, area, 1, squeeze });
    }

    static juce::String nameOf (juce::Component& c, const juce::String& kind)
    {
        auto* parent = c.getParentComponent();
        return kind + " at " + c.getBounds().toString() + (parent != nullptr ? " in " + parent->getBounds().toString() : juce::String());
    }

    void walk (juce::Component& c)
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            return comboBox (*box);
        if (auto* button = dynamic_cast<juce::TextButton*> (&c))
            return textButton (*button);
        if (auto* knob = dynamic_cast<Knob*> (&c))
            return knobTexts (*knob);
        if (auto* die = dynamic_cast<DiceButton*> (&c))
            return dieCaption (*die);
        if (auto* knapp = dynamic_cast<sprak::Knapp*> (&c))
            return languageLetters (*knapp);
        if (auto* lane = dynamic_cast<LanePanel*> (&c))
            helpLines (*lane);
        if (auto* content = dynamic_cast<NirkContent*> (&c))
            panelTexts (*content);
        if (auto* strip = dynamic_cast<Strip*> (&c))
            return stripLabels (*strip);
        if (auto* wheel = dynamic_cast<Wheel*> (&c))
            return wheelTexts (*wheel);
        if (auto* about = dynamic_cast<AboutOverlay*> (&c))
            return aboutTexts (*about);

        for (auto* child : c.getChildren())
            walk (*child);
    }

    // The closed box shows the selected item (or the text for no selection) in its label, which
    // the look and feel places and gives its font; the label draws within its border and squeezes
    // a line that is too wide down to its minimum horizontal scale before it breaks it. The popup
    // is as wide as the box or as its widest entry, as the look and feel sizes them; an item is
    // drawn within the item's margins, a heading in the popup font made bold.
    void comboBox (juce::ComboBox& box)
    {
        juce::Label* label = nullptr;
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;
        ASSERT_NE (label, nullptr);

        const auto where = nameOf (box, "box");
        const auto font = lnf.getLabelFont (*label);
        const auto area = lnf.getLabelBorderSize (*label).subtractedFrom (label->getLocalBounds()).toFloat();
        const float squeeze = label->getMinimumHorizontalScale() > 0.0f ? label->getMinimumHorizontalScale()
                                                                        : juce::Font::getDefaultMinimumHorizontalScaleFactor();
        for (int i = 0; i < box.getNumItems(); ++i)
            addSqueezable (where, box.getItemText (i), font, area, squeeze);
        if (box.getTextWhenNothingSelected().isNotEmpty())
            addSqueezable (where, box.getTextWhenNothingSelected(), font, area, squeeze);

        struct Entry { juce::String text; bool heading; int height; };
        std::vector<Entry> entries;
        int popupWidth = box.getWidth();
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                continue;
            int w = 0, h = 0;
            lnf.getIdealPopupMenuItemSize (item.text, false, item.isSectionHeader ? -1 : label->getHeight(), w, h);
            if (item.isSectionHeader)
            {
                h += h / 2;
                w += w / 4;
            }
            popupWidth = juce::jmax (popupWidth, w);
            entries.push_back ({ item.text, item.isSectionHeader, h });
        }
        for (const auto& e : entries)
        {
            if (e.heading)
            {
                add (where + " popup heading", e.text, lnf.getPopupMenuFont().boldened(),
                     RF (12.0f, 0.0f, (float) popupWidth - 16.0f, (float) (int) ((float) e.height * 0.8f)));
                continue;
            }
            auto r = juce::Rectangle<int> (popupWidth, e.height).reduced (1);
            r.reduce (juce::jmin (5, popupWidth / 20), 0);
            const float maxFontHeight = (float) r.getHeight() / 1.3f;
            auto itemFont = lnf.getPopupMenuFont();
            if (itemFont.getHeight() > maxFontHeight)
                itemFont.setHeight (maxFontHeight);
            r.removeFromLeft (juce::roundToInt (maxFontHeight));
            r.removeFromRight (3);
            add (where + " popup", e.text, itemFont, r.toFloat());
        }
    }

    // The framework's text button layout: indents from the font and the corner size.
    void textButton (juce::TextButton& b)
    {
        const auto font = lnf.getTextButtonFont (b, b.getHeight());
        const int yIndent = juce::jmin (4, b.proportionOfHeight (0.3f));
        const int cornerSize = juce::jmin (b.getHeight(), b.getWidth()) / 2;
        const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
        const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (b.isConnectedOnLeft() ? 4 : 2));
        const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (b.isConnectedOnRight() ? 4 : 2));
        add (nameOf (b, "button"), b.getButtonText(), font,
             RF ((float) leftIndent, (float) yIndent, (float) (b.getWidth() - leftIndent - rightIndent),
                 (float) (b.getHeight() - 2 * yIndent)));
    }

    // The bottom 26 px of a knob: a 12 px caption line over the value line. Every value text
    // the knob can show is taken from 201 points over its range.
    void knobTexts (Knob& k)
    {
        const int w = k.getWidth(), h = k.getHeight();
        const int band = juce::jmin (h, 26), labelHeight = juce::jmin (h, 12);
        const auto where = nameOf (k, "knob");
        add (where, sprak::tr (k.getLabel()), uiFont (9.5f, false), RF (0.0f, (float) (h - band), (float) w, (float) labelHeight));

        juce::StringArray values;
        for (int i = 0; i <= 200; ++i)
            values.addIfNotAlreadyThere (k.slider.getTextFromValue (k.slider.proportionOfLengthToValue (i / 200.0)));
        for (const auto& v : values)
            add (where + " value", v, uiFont (11.0f, true),
                 RF (0.0f, (float) (h - band + labelHeight), (float) w, (float) (band - labelHeight)));
    }

    // A labelled die: the caption stands right of the die's square in the box less 1 px.
    void dieCaption (DiceButton& d)
    {
        if (d.label.isEmpty())
            return;
        const RF b (1.0f, 1.0f, (float) d.getWidth() - 2.0f, (float) d.getHeight() - 2.0f);
        add (nameOf (d, "die"), sprak::tr (d.label), uiFont (12.5f, true),
             RF (b.getX() + b.getHeight(), b.getY(), b.getWidth() - b.getHeight(), b.getHeight()));
    }

    void languageLetters (sprak::Knapp& k)
    {
        const auto r = k.getLocalBounds().toFloat().reduced (0.5f);
        const auto font = k.letterFont.withHeight (juce::jmin (0.72f * r.getHeight(), 11.0f));
        const float half = r.getWidth() / 2.0f;
        add ("language button", "SV", font, RF (r.getX(), r.getY(), half, r.getHeight()));
        add ("language button", "EN", font, RF (r.getX() + half, r.getY(), r.getRight() - (r.getX() + half), r.getHeight()));
    }

    // The help line stands in the top row between the condition box and the die, 10 px from
    // the one and 6 px from the other, in at most two lines. Its texts stay Swedish.
    void helpLines (LanePanel& lane)
    {
        std::vector<juce::ComboBox*> boxes;
        DiceButton* die = nullptr;
        for (auto* child : lane.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child))
                boxes.push_back (box);
            if (auto* d = dynamic_cast<DiceButton*> (child))
                die = d;
        }
        ASSERT_EQ (boxes.size(), 2u);
        ASSERT_NE (die, nullptr);
        const auto cond = boxes[1]->getBounds();
        const RF area ((float) cond.getRight() + 10.0f, (float) cond.getY(),
                       (float) (die->getX() - 6 - (cond.getRight() + 10)), (float) cond.getHeight());
        const auto where = nameOf (lane, "lane help line");
        for (const auto* list : { &nk::fxHelp(), &nk::condHelp() })
            for (const auto& text : *list)
                add (where, text, uiFont (10.5f, false), area, 2);
    }

    // The title and tagline in the header band, and the scene row's label left of the first
    // scene button.
    void panelTexts (NirkContent& p)
    {
        add ("title", sprak::tr ("NIRK"), uiFont (40.0f, true, 0.82f), RF (18.0f, 8.0f, 110.0f, 44.0f));
        add ("tagline", sprak::tr (utf8 ("geometrisk filtermaskin")), uiFont (10.0f, false), RF (128.0f, 30.0f, 190.0f, 22.0f));
        const auto label = p.scenePanel.reduced (12, 0);
        add ("scene row label", sprak::tr ("SCENER"), uiFont (10.5f, true),
             RF ((float) label.getX(), (float) label.getY(), (float) (p.sceneButtons[0].getX() - label.getX()),
                 (float) label.getHeight()));
    }

    // The row labels in the strip's left 64 px, one row a fifth of its height; the effect names
    // stay Swedish.
    void stripLabels (Strip& s)
    {
        const RF area (0.0f, 0.0f, 64.0f, (float) s.getHeight() / 5.0f);
        for (const auto& name : nk::fxNames())
            add ("strip label", name, uiFont (10.5f, true), area);
        add ("strip label", sprak::tr ("KICK"), uiFont (10.5f, true), area);
    }

    // The wheel's centre texts and badges at their fixed sizes (the free-running hint along the
    // bottom is not measured here).
    void wheelTexts (Wheel&)
    {
        add ("wheel tempo", Wheel::tempoText (400.0), uiFont (40.0f, true, 0.9f), RF (0.0f, 0.0f, 150.0f, 60.0f));
        for (int takt = 0; takt < nk::taktNames().size(); ++takt)
            for (bool linjar : { false, true })
                add ("wheel subtitle", Wheel::subtitleText ((float) takt, linjar), uiFont (10.5f, true), RF (0.0f, 0.0f, 150.0f, 22.0f));
        for (int note : { 36, 38, 40 })
            add ("wheel effect badge", sprak::tr (Wheel::globalEffectLabel (note)), uiFont (11.5f, true), RF (0.0f, 0.0f, 74.0f, 18.0f));
        add ("wheel fill badge", sprak::tr ("FYLL"), uiFont (11.5f, true), RF (0.0f, 0.0f, 58.0f, 18.0f));
        add ("wheel loop line", Wheel::dejaVuText (16, 1.0f), uiFont (10.0f, true), RF (0.0f, 0.0f, 200.0f, 14.0f));
    }

    // The card's texts in its 592 px column; the footer holds its two texts side by side.
    void aboutTexts (AboutOverlay& a)
    {
        const float width = 592.0f;
        add ("about name", sprak::tr ("QUENNITH"), uiFont (46.0f, true, 0.8f), RF (0.0f, 0.0f, width, 48.0f));
        add ("about maker", sprak::tr ("OBLANTO AUDIO"), uiFont (10.5f, false), RF (0.0f, 0.0f, width, 16.0f));
        add ("about story title", sprak::tr (utf8 (sprak::storyTitle)), uiFont (24.0f, true), RF (0.0f, 0.0f, width, 30.0f));
        add ("about footer, both texts", a.title + sprak::tr (utf8 ("  ·  ")) + a.tagline + "  " + sprak::tr (utf8 ("Klicka för att stänga")),
             uiFont (10.5f, false), RF (0.0f, 0.0f, width, 18.0f));
    }
};

std::vector<TextCase> editorTexts (bool english, NirkProcessor& proc)
{
    setLanguage (true, ! english);
    sprak::skrivInstallning(); // the editor reads the stored language
    NirkEditor editor (proc);
    Collector collect (editor.lnf);
    collect.walk (editor);
    return collect.cases;
}
} // namespace

TEST (TextFit, EveryTextFitsItsAreaInBothLanguages)
{
    for (bool english : { false, true })
    {
        NirkProcessor proc;
        const auto cases = editorTexts (english, proc);
        EXPECT_GT (cases.size(), 300u) << "every control was found";
        for (const auto& c : cases)
        {
            const auto problem = misfit (c);
            EXPECT_TRUE (problem.isEmpty()) << (english ? "en: " : "sv: ") << c.where << ": \"" << c.text << "\" in "
                                            << c.font.getTypefaceName() << " " << c.font.getHeight()
                                            << (c.font.isBold() ? " bold" : "") << ": " << problem;
        }
        setLanguage (false, false);
    }
}

namespace
{
void findBoxes (juce::Component& c, std::vector<juce::ComboBox*>& boxes)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
        boxes.push_back (box);
    for (auto* child : c.getChildren())
        findBoxes (*child, boxes);
}

// Rows of the box's text area (its label less the label's border) that hold text: pixels well
// brighter than the box's body.
int inkRows (const juce::Image& img, juce::Rectangle<int> area)
{
    int top = -1, bottom = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (img.getPixelAt (x, y).getBrightness() > ZorvColours::raised.getBrightness() + 0.25f)
            {
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}
} // namespace

// Every choice of every box (and the preset box's text for no selection), shown in the closed
// box, stands on one line: a 13 px line of capitals, accents and descenders is at most 14 rows
// of ink, two lines take twice that. The boxes are also drawn side by side into one picture
// per language, to be looked at.
TEST (TextFit, EveryBoxChoiceShowsOnOneLine)
{
    for (bool english : { false, true })
    {
        setLanguage (true, ! english);
        sprak::skrivInstallning();
        NirkProcessor proc;
        NirkEditor editor (proc);
        std::vector<juce::ComboBox*> boxes;
        findBoxes (editor, boxes);
        ASSERT_EQ (boxes.size(), 4u + 2u * 4u) << "preset, rate, loop and phrase-fill boxes, two per lane";

        constexpr int cellW = 180, cellH = 40, columns = 6;
        std::vector<juce::Image> shots;
        for (auto* box : boxes)
        {
            juce::Label* label = nullptr;
            for (auto* child : box->getChildren())
                if (auto* l = dynamic_cast<juce::Label*> (child))
                    label = l;
            ASSERT_NE (label, nullptr);
            const auto textArea = editor.lnf.getLabelBorderSize (*label).subtractedFrom (label->getBounds());

            const int selected = box->getSelectedId();
            for (int i = -1; i < box->getNumItems(); ++i)
            {
                if (i < 0 && box->getTextWhenNothingSelected().isEmpty())
                    continue;
                if (i < 0)
                    box->setSelectedId (0, juce::dontSendNotification);
                else
                    box->setSelectedItemIndex (i, juce::dontSendNotification);
                const auto img = box->createComponentSnapshot (box->getLocalBounds(), false, 1.0f);
                EXPECT_LE (inkRows (img, textArea), 14) << (english ? "en: " : "sv: ") << box->getText();
                shots.push_back (img);
            }
            box->setSelectedId (selected, juce::dontSendNotification);
            // A fresh row of the picture for each box.
            while (shots.size() % columns != 0)
                shots.emplace_back();
        }

        const int rows = (int) (shots.size() + columns - 1) / columns;
        juce::Image sheet (juce::Image::ARGB, columns * cellW, rows * cellH, true);
        juce::Graphics g (sheet);
        g.fillAll (ZorvColours::ground);
        for (size_t k = 0; k < shots.size(); ++k)
            if (shots[k].isValid())
                g.drawImageAt (shots[k], (int) (k % columns) * cellW + 6, (int) (k / columns) * cellH + 5);
        writeTestPng (sheet, english ? "box-choices-en" : "box-choices-sv");
        setLanguage (false, false);
    }
}
