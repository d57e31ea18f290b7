/*
 * Builds the automatable parameter layout, four lanes of nine parameters and then the globals,
 * through small helpers that wrap the framework's float, bool, choice and int parameter types.
 * paramIds composes the ID table once, and createLayout takes each ID from that table by position.
 * The order of the adds in createLayout must therefore follow laneParamNames and globalParamIds.
 * The choice lists and value-to-text functions are shared by the layout and the editor, and each
 * list is built on its first call.
 */
#include "ParameterLayout.h"

namespace nk
{

namespace
{

// Decodes as UTF-8 so that letters such as Ä and the degree sign survive, which the framework's
// plain char pointer conversion, meant for ASCII, would not guarantee.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

juce::StringArray utf8List (std::initializer_list<const char*> texts)
{
    juce::StringArray list;
    for (auto* t : texts)
        list.add (utf8 (t));
    return list;
}

// Lane defaults that differ between the four lanes.
constexpr bool defOn[numLanes] = { true, true, false, false };
// Positions in fxNames: lane 1 starts on POP (0), lane 2 on STUTT (2), lane 3 on KRASCH (3) and
// lane 4 on KAM (4).
constexpr int defFx[numLanes] = { 0, 2, 3, 4 };
// Corner counts, all within the 1..16 range of the int parameter.
constexpr int defSides[numLanes] = { 4, 3, 5, 7 };

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using TextFn = juce::String (*) (float, int);

void addFloat (Layout& layout, const juce::String& id, int version, const juce::String& name,
               juce::NormalisableRange<float> range, float def, TextFn text)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { id, version }, name, range, def,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (text)));
}

void addFloat (Layout& layout, const juce::String& id, int version, const juce::String& name,
               float start, float end, float def, TextFn text)
{
    // Interval 0 makes the range continuous, and skew 1 keeps it linear.
    addFloat (layout, id, version, name, juce::NormalisableRange<float> (start, end, 0.0f, 1.0f), def, text);
}

void addSwitch (Layout& layout, const juce::String& id, int version, const juce::String& name, bool def)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, version }, name, def));
}

void addChoice (Layout& layout, const juce::String& id, int version, const juce::String& name,
                const juce::StringArray& list, int def)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, version }, name, list, def));
}

} // namespace

juce::String lid (int lane, const char* name)
{
    // The lane is zero-based but shown one-based, so lane 0 with "fx" gives "l1_fx".
    return "l" + juce::String (lane + 1) + "_" + name;
}

const std::array<juce::String, numParams>& paramIds()
{
    // The static initialiser runs once even when callers race. For example, lane 2 with k = 3
    // lands at 2 × 9 + 3 = 21 as "l3_rot", and the first global lands at 4 × 9 = 36.
    static const std::array<juce::String, numParams> ids = [] {
        std::array<juce::String, numParams> a;
        for (int lane = 0; lane < numLanes; ++lane)
            for (int k = 0; k < paramsPerLane; ++k)
                a[(size_t) (lane * paramsPerLane + k)] = lid (lane, laneParamNames[k]);
        for (int g = 0; g < numGlobalParams; ++g)
            a[(size_t) (numLanes * paramsPerLane + g)] = globalParamIds[g];
        return a;
    }();
    return ids;
}

const juce::StringArray& fxNames()
{
    // A choice stores its position, so reordering this list changes the meaning of saved values;
    // its nine entries match readPatch's 0..8 clamp.
    static const juce::StringArray list = utf8List ({ "POP", "SKÄR", "STUTT", "KRASCH", "KAM", "TYST",
                                                      "TEJPSTOPP", "BAKLÄNGES", "FRYS" });
    return list;
}

const juce::StringArray& taktNames()
{
    static const juce::StringArray list = utf8List ({ "1/2 takt", "1 takt", "2 takter", "4 takter" });
    return list;
}

const juce::StringArray& condNames()
{
    // Ten entries, matching readPatch's 0..9 clamp on cond.
    static const juce::StringArray list = utf8List ({ "ALLTID", "1:2", "2:2", "1:4", "2:4", "3:4", "4:4",
                                                      "FYLL", "EJ FYLL", "GRANNE" });
    return list;
}

const juce::StringArray& loopNames()
{
    static const juce::StringArray list = utf8List ({ "LOOP AV", "1 varv", "2 varv", "4 varv", "8 varv", "16 varv" });
    return list;
}

const juce::StringArray& pelmNames()
{
    static const juce::StringArray list = utf8List ({ "PELMFYLL AV", "var 2:a takt", "var 4:e takt",
                                                      "var 8:e takt", "var 16:e takt" });
    return list;
}

juce::String percentText (float value, int)
{
    const float product = value * 100.0f;
    // For example, 0.35 becomes "35%".
    return juce::String (juce::roundToInt (product)) + "%";
}

juce::String signedText (float value, int)
{
    const float product = value * 100.0f;
    // Only positive values get a sign; negatives carry the integer's own minus, so 0.25 gives
    // "+25", -0.5 gives "-50" and 0 gives "0".
    return (value > 0.0f ? "+" : "") + juce::String (juce::roundToInt (product));
}

juce::String degreeText (float value, int)
{
    const float product = value * 360.0f;
    // The value is in turns, so 0.25 becomes "90°".
    return juce::String (juce::roundToInt (product)) + utf8 ("°");
}

juce::String decibelText (float value, int)
{
    // Shows one decimal, so -6 becomes "-6.0 dB".
    return juce::String (value, 1) + " dB";
}

Layout createLayout()
{
    const auto& ids = paramIds();
    Layout layout;

    for (int lane = 0; lane < numLanes; ++lane)
    {
        const juce::String prefix = "Form " + juce::String (lane + 1) + " ";
        // Position k within the lane must agree with laneParamNames, because the ID comes from the
        // table and not from the name passed here.
        const auto id = [&] (int k) { return ids[(size_t) (lane * paramsPerLane + k)]; };

        addSwitch (layout, id (0), 1, prefix + "Pa", defOn[lane]);
        addChoice (layout, id (1), 1, prefix + "Effekt", fxNames(), defFx[lane]);
        // Corner count as an integer, 1..16.
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id (2), 1 },
                                                               prefix + "Horn", 1, 16, defSides[lane]));
        addFloat (layout, id (3), 1, prefix + "Vrid", 0.0f, 1.0f, 0.0f, degreeText);
        addFloat (layout, id (4), 1, prefix + "Snurr", -1.0f, 1.0f, 0.0f, signedText);
        addFloat (layout, id (5), 1, prefix + "Djup", 0.0f, 1.0f, 0.8f, percentText);
        addFloat (layout, id (6), 1, prefix + "Ton", 0.0f, 1.0f, 0.5f, percentText);
        // This ID and the later global IDs with version 2 use a different ID version from the
        // others.
        addChoice (layout, id (7), 2, prefix + "Villkor", condNames(), 0);
        // A skew below 1 gives the short lengths more of the control's travel, with a default of
        // 0.35.
        addFloat (layout, id (8), 1, prefix + "Langd",
                  juce::NormalisableRange<float> (0.02f, 1.0f, 0.0f, 0.6f), 0.35f, percentText);
    }

    // Default position 1 is "1 takt".
    addChoice (layout, "takt", 1, "Takt", taktNames(), 1);
    addFloat (layout, "svang", 1, "Svang", 0.0f, 1.0f, 0.0f, percentText);
    addFloat (layout, "kaos", 1, "Kaos", 0.0f, 1.0f, 0.0f, percentText);
    addFloat (layout, "makro", 1, "Makro", 0.0f, 1.0f, 0.5f, percentText);
    addSwitch (layout, "linjar", 1, "Linjar", false);
    // Default position 2 is "2 varv".
    addChoice (layout, "loop", 2, "Loop", loopNames(), 2);
    addFloat (layout, "dejavu", 2, "Deja vu", 0.0f, 1.0f, 0.0f, percentText);
    addSwitch (layout, "fyll", 2, "Fyll", false);
    addChoice (layout, "pelmfyll", 2, "Pelmfyll", pelmNames(), 0);
    addSwitch (layout, "kspar", 2, "Kickspar", false);
    addFloat (layout, "pump", 2, "Pump", 0.0f, 1.0f, 0.0f, percentText);
    addFloat (layout, "mix", 1, "Mix", 0.0f, 1.0f, 1.0f, percentText);
    // Output gain in decibels from -24 to 12, where 0 leaves the level unchanged.
    addFloat (layout, "ut", 1, "Ut", -24.0f, 12.0f, 0.0f, decibelText);

    return layout;
}

} // namespace nk
