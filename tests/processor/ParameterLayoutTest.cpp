/*
 * Tests the parameter layout from nk::createLayout by hosting it in a minimal processor that holds
 * only the value tree state, so the values read are the layout's own defaults and not a preset's.
 * A row table gives index, ID, name, type, range, default and version hint for a subset of the 49
 * parameters, and each row is compared with the created parameter. Further tests tie the ID table
 * and the lid composer to the layout order, compare the choice lists byte for byte, and check the
 * value-to-text functions, including how they round ties. The last tests cover the texts the host
 * shows at defaults and the skewed length range.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{

// Decodes UTF-8 literals such as the choice names with non-ASCII letters.
juce::String u8 (const char* s) { return juce::String::fromUTF8 (s); }

// Picks the parameter class that the dynamic_cast in the first test must find.
enum class Kind { Switch, Choice, Int, Float };

struct ParamRow
{
    // Position in getParameters order, which is the layout order.
    int index;
    const char* id;
    const char* name;
    Kind kind;
    float start, end;  // range of the real value
    float def;         // default real value
    // The expected version hint, 1 or 2 in this table.
    int version;
};

// Every parameter of the layout, from the tables of parameters (lane rows for lanes 1 and 4
// in full, lanes 2 and 3 through their differing defaults).
const ParamRow rows[] = {
    { 0, "l1_on", "Form 1 Pa", Kind::Switch, 0, 1, 1, 1 },
    { 1, "l1_fx", "Form 1 Effekt", Kind::Choice, 0, 8, 0, 1 },
    { 2, "l1_sides", "Form 1 Horn", Kind::Int, 1, 16, 4, 1 },
    { 3, "l1_rot", "Form 1 Vrid", Kind::Float, 0, 1, 0, 1 },
    { 4, "l1_spin", "Form 1 Snurr", Kind::Float, -1, 1, 0, 1 },
    { 5, "l1_amt", "Form 1 Djup", Kind::Float, 0, 1, 0.8f, 1 },
    { 6, "l1_tone", "Form 1 Ton", Kind::Float, 0, 1, 0.5f, 1 },
    { 7, "l1_cond", "Form 1 Villkor", Kind::Choice, 0, 9, 0, 2 },
    { 8, "l1_len", "Form 1 Langd", Kind::Float, 0.02f, 1, 0.35f, 1 },
    { 9, "l2_on", "Form 2 Pa", Kind::Switch, 0, 1, 1, 1 },
    { 10, "l2_fx", "Form 2 Effekt", Kind::Choice, 0, 8, 2, 1 },
    { 11, "l2_sides", "Form 2 Horn", Kind::Int, 1, 16, 3, 1 },
    { 16, "l2_cond", "Form 2 Villkor", Kind::Choice, 0, 9, 0, 2 },
    { 18, "l3_on", "Form 3 Pa", Kind::Switch, 0, 1, 0, 1 },
    { 19, "l3_fx", "Form 3 Effekt", Kind::Choice, 0, 8, 3, 1 },
    { 20, "l3_sides", "Form 3 Horn", Kind::Int, 1, 16, 5, 1 },
    { 25, "l3_cond", "Form 3 Villkor", Kind::Choice, 0, 9, 0, 2 },
    { 27, "l4_on", "Form 4 Pa", Kind::Switch, 0, 1, 0, 1 },
    { 28, "l4_fx", "Form 4 Effekt", Kind::Choice, 0, 8, 4, 1 },
    { 29, "l4_sides", "Form 4 Horn", Kind::Int, 1, 16, 7, 1 },
    { 30, "l4_rot", "Form 4 Vrid", Kind::Float, 0, 1, 0, 1 },
    { 31, "l4_spin", "Form 4 Snurr", Kind::Float, -1, 1, 0, 1 },
    { 32, "l4_amt", "Form 4 Djup", Kind::Float, 0, 1, 0.8f, 1 },
    { 33, "l4_tone", "Form 4 Ton", Kind::Float, 0, 1, 0.5f, 1 },
    { 34, "l4_cond", "Form 4 Villkor", Kind::Choice, 0, 9, 0, 2 },
    { 35, "l4_len", "Form 4 Langd", Kind::Float, 0.02f, 1, 0.35f, 1 },
    { 36, "takt", "Takt", Kind::Choice, 0, 3, 1, 1 },
    { 37, "svang", "Svang", Kind::Float, 0, 1, 0, 1 },
    { 38, "kaos", "Kaos", Kind::Float, 0, 1, 0, 1 },
    { 39, "makro", "Makro", Kind::Float, 0, 1, 0.5f, 1 },
    { 40, "linjar", "Linjar", Kind::Switch, 0, 1, 0, 1 },
    { 41, "loop", "Loop", Kind::Choice, 0, 5, 2, 2 },
    { 42, "dejavu", "Deja vu", Kind::Float, 0, 1, 0, 2 },
    { 43, "fyll", "Fyll", Kind::Switch, 0, 1, 0, 2 },
    { 44, "pelmfyll", "Pelmfyll", Kind::Choice, 0, 4, 0, 2 },
    { 45, "kspar", "Kickspar", Kind::Switch, 0, 1, 0, 2 },
    { 46, "pump", "Pump", Kind::Float, 0, 1, 0, 2 },
    { 47, "mix", "Mix", Kind::Float, 0, 1, 1, 1 },
    { 48, "ut", "Ut", Kind::Float, -24, 12, 0, 1 },
};

// A layout's parameters live in a processor without any preset applied: a bare processor
// with only the tree, so the defaults can be read.
struct LayoutHost : juce::AudioProcessor
{
    // A null undo manager and the tree type "NIRK"; the remaining overrides are empty stubs that
    // only make the class concrete.
    LayoutHost() : apvts (*this, nullptr, "NIRK", nk::createLayout()) {}
    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // Declared as the only data member, so it is fully built when getParameters is read in the
    // tests.
    juce::AudioProcessorValueTreeState apvts;
};

} // namespace

TEST (ParameterLayout, FortyNineParametersWithIdsNamesRangesDefaultsAndVersions)
{
    LayoutHost host;
    const auto& params = host.getParameters();
    // The table covers only some indices, so the count check is what pins the total.
    ASSERT_EQ (params.size(), 49);

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        // The cast reaches the ID, range and version; a null result means the parameter is not
        // ranged and the row is skipped with a failure.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[r.index]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (r.id));
        // A limit of 100 is long enough that no name is shortened.
        EXPECT_EQ (p->getName (100), juce::String (r.name));
        EXPECT_EQ (p->getVersionHint(), r.version);
        EXPECT_EQ (p->getLabel(), juce::String());
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isOrientationInverted());
        EXPECT_EQ (p->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, r.start);
        EXPECT_FLOAT_EQ (range.end, r.end);
        // The raw value is the real, denormalised value, so it compares directly with the table's
        // default.
        EXPECT_FLOAT_EQ (*host.apvts.getRawParameterValue (r.id), r.def);

        switch (r.kind)
        {
            case Kind::Switch: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr); break;
            case Kind::Choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr); break;
            case Kind::Int: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr); break;
            case Kind::Float:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_EQ (range.interval, 0.0f);
                EXPECT_FALSE (range.symmetricSkew);
                // Float parameters are continuous and unskewed except the "_len" lengths, which
                // use skew 0.6.
                EXPECT_EQ (range.skew, juce::String (r.id).endsWith ("_len") ? 0.6f : 1.0f);
                break;
        }
    }
}

TEST (ParameterLayout, IdTableFollowsLayoutOrderAndLaneIdComposer)
{
    // Lanes are counted from 0 but written from 1: lid(3, "len") gives "l4_len".
    EXPECT_EQ (nk::lid (0, "on"), "l1_on");
    EXPECT_EQ (nk::lid (3, "len"), "l4_len");
    EXPECT_EQ (nk::lid (1, "fx"), "l2_fx");

    LayoutHost host;
    const auto& ids = nk::paramIds();
    // Entry i of the ID table must name parameter i, so indexing by either one finds the same
    // parameter.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ (ids[(size_t) i], dynamic_cast<juce::AudioProcessorParameterWithID*> (host.getParameters()[i])->paramID);
}

TEST (ParameterLayout, ChoiceListsByteForByte)
{
    const juce::StringArray fx { "POP", u8 ("SK\xc3\x84R"), "STUTT", "KRASCH", "KAM", "TYST", "TEJPSTOPP",
                                 u8 ("BAKL\xc3\x84NGES"), "FRYS" };
    const juce::StringArray cond { "ALLTID", "1:2", "2:2", "1:4", "2:4", "3:4", "4:4", "FYLL", "EJ FYLL", "GRANNE" };
    const juce::StringArray takt { "1/2 takt", "1 takt", "2 takter", "4 takter" };
    const juce::StringArray loop { "LOOP AV", "1 varv", "2 varv", "4 varv", "8 varv", "16 varv" };
    const juce::StringArray pelm { "PELMFYLL AV", "var 2:a takt", "var 4:e takt", "var 8:e takt", "var 16:e takt" };

    EXPECT_EQ (nk::fxNames(), fx);
    EXPECT_EQ (nk::condNames(), cond);
    EXPECT_EQ (nk::taktNames(), takt);
    EXPECT_EQ (nk::loopNames(), loop);
    EXPECT_EQ (nk::pelmNames(), pelm);
    // Checks that the stored UTF-8 bytes survive toStdString unchanged, not just the comparison
    // between juce::Strings.
    EXPECT_EQ (nk::fxNames()[1].toStdString(), std::string ("SK\xc3\x84R"));

    // Each function hands out its one list.
    EXPECT_EQ (&nk::fxNames(), &nk::fxNames());

    // The host sees these texts through the choice parameters.
    LayoutHost host;
    // The host sees exactly these lists, and lane 2 uses the same effect list.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (host.apvts.getParameter ("l2_fx"))->choices, fx);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (host.apvts.getParameter ("pelmfyll"))->choices, pelm);
}

TEST (ParameterLayout, ValueTexts)
{
    // Each text function takes the real value and a maximum length, which is 4 in every case
    // below.
    struct Case { juce::String (*fn) (float, int); float value; const char* text; };
    // percentText multiplies by 100 and rounds ties to the even integer (0.125 gives "12", 0.375
    // gives "38"). signedText writes "+" for positive values, so 0.004 gives "+0", while -0.004
    // gives "0" with no minus. degreeText multiplies by 360 (0.25 gives 90), and decibelText keeps
    // one decimal.
    const Case cases[] = {
        { nk::percentText, 0.8f, "80%" },
        { nk::percentText, 0.35f, "35%" },
        { nk::percentText, 0.02f, "2%" },
        { nk::percentText, 0.125f, "12%" },
        { nk::percentText, 0.375f, "38%" },
        { nk::signedText, 0.25f, "+25" },
        { nk::signedText, -0.5f, "-50" },
        { nk::signedText, 0.0f, "0" },
        { nk::signedText, 0.004f, "+0" },
        { nk::signedText, -0.004f, "0" },
        { nk::degreeText, 0.0f, "0\xc2\xb0" },
        { nk::degreeText, 0.25f, "90\xc2\xb0" },
        { nk::degreeText, 1.0f, "360\xc2\xb0" },
        { nk::decibelText, 0.0f, "0.0 dB" },
        { nk::decibelText, -24.0f, "-24.0 dB" },
        { nk::decibelText, 12.0f, "12.0 dB" },
        { nk::decibelText, -6.0f, "-6.0 dB" },
        // The product is a float and its tie goes to the even integer: formed in double, these
        // would round the other way (0.025f × 100 is 2.50000004 in double, exactly 2.5 in float).
        { nk::percentText, 0.015f, "2%" },
        { nk::percentText, 0.025f, "2%" },
        { nk::percentText, 0.055f, "6%" },
        { nk::signedText, 0.045f, "+4" },
        { nk::signedText, -0.955f, "-96" },
        { nk::degreeText, 0.0125f, "4\xc2\xb0" },
        { nk::degreeText, 0.6125f, "220\xc2\xb0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.fn (c.value, 4).toStdString(), std::string (c.text)) << c.value;
}

TEST (ParameterLayout, HostTextsAtDefaults)
{
    LayoutHost host;
    const auto text = [&] (const char* id) {
        auto* p = host.apvts.getParameter (id);
        // getText takes the normalised value, so each parameter's own conversion turns it back
        // into the real value before formatting.
        return p->getText (p->getValue(), 100).toStdString();
    };

    // Switches read "On"/"Off", and choices show the list entry at their default index ("loop"
    // default 2 is "2 varv").
    EXPECT_EQ (text ("l1_on"), "On");
    EXPECT_EQ (text ("l3_on"), "Off");
    EXPECT_EQ (text ("l1_fx"), "POP");
    EXPECT_EQ (text ("l2_fx"), "STUTT");
    EXPECT_EQ (text ("l3_fx"), "KRASCH");
    EXPECT_EQ (text ("l4_fx"), "KAM");
    EXPECT_EQ (text ("l1_sides"), "4");
    EXPECT_EQ (text ("l4_sides"), "7");
    EXPECT_EQ (text ("l2_cond"), "ALLTID");
    EXPECT_EQ (text ("takt"), "1 takt");
    EXPECT_EQ (text ("loop"), "2 varv");
    EXPECT_EQ (text ("pelmfyll"), "PELMFYLL AV");
    EXPECT_EQ (text ("mix"), "100%");
    EXPECT_EQ (text ("ut"), "0.0 dB");
    EXPECT_EQ (text ("l1_len"), "35%");
    EXPECT_EQ (text ("l1_rot"), "0\xc2\xb0");
    // Spin at its default 0 shows a bare "0", with neither sign.
    EXPECT_EQ (text ("l1_spin"), "0");
}

TEST (ParameterLayout, SkewedLengthRange)
{
    LayoutHost host;
    auto* len = host.apvts.getParameter ("l1_len");
    // ((0.35 - 0.02) / 0.98)^0.6 = 0.52040...; the middle of the travel gives 0.02 + 0.98 × 0.5^(1/0.6).
    EXPECT_NEAR (len->getValue(), 0.5204, 0.00005);
    // Half the travel gives 0.02 + 0.98 × 0.3150 ≈ 0.3287, just below the 0.35 default, whose
    // position is past the middle at 0.5204.
    EXPECT_NEAR (len->convertFrom0to1 (0.5f), 0.02 + 0.98 * std::pow (0.5, 1.0 / 0.6), 1e-6);
    // Both ends of the real range map to the ends of the normalised range.
    EXPECT_NEAR (len->convertTo0to1 (1.0f), 1.0, 1e-7);
    EXPECT_NEAR (len->convertTo0to1 (0.02f), 0.0, 1e-7);
}
