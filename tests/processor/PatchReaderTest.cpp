/*
 * Checks how NirkProcessor::readPatch turns the processor's parameter values into an nk::Patch:
 * defaults, choice indices mapped through the taktBeats, loopVarv and pelmTakter tables, decibels
 * turned into linear gain, switches, and raw values that no parameter would ever hold. The helpers
 * write either through nk::writeParameter, which applies the parameter's own range and snapping,
 * or straight into the raw atomic, which skips both, so the robustness cases can store fractional
 * or out-of-range numbers. Each test builds its own processor and calls readPatch after its
 * writes; the Patch it returns is a value that later writes leave alone.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"
#include "processor/PatchReader.h"

#include <gtest/gtest.h>

namespace
{

// Sets a parameter to a real value as the editor would.
void set (NirkProcessor& p, const char* id, float value)
{
    // Takes the plain value in the parameter's own units, not a normalised one; values outside the
    // range are clamped and stepped ones snapped, so what is stored can differ from what is
    // passed.
    nk::writeParameter (*p.apvts.getParameter (id), value);
}

// Stores a raw value directly, as no parameter class would: for the robustness cases.
void poke (NirkProcessor& p, const char* id, float raw)
{
    // Skips the parameter object, so no clamping or snapping happens and readPatch must cope with
    // whatever lands here, such as 2.5 in a whole-number sides parameter.
    p.apvts.getRawParameterValue (id)->store (raw);
}

// Every parameter back to its default.
void resetAll (NirkProcessor& p)
{
    // getDefaultValue is normalised, as setValueNotifyingHost expects; this is needed because a
    // fresh processor already holds preset 0's values, not the defaults.
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (param->getDefaultValue());
}

} // namespace

TEST (PatchReader, DefaultPatch)
{
    NirkProcessor p;
    resetAll (p);
    const nk::Patch patch = p.readPatch();

    // Lanes 1 and 2 default on and 3 and 4 off, each lane with its own fx and sides default.
    const bool on[] = { true, true, false, false };
    const int fx[] = { 0, 2, 3, 4 };
    const int sides[] = { 4, 3, 5, 7 };
    for (int i = 0; i < 4; ++i)
    {
        const auto& l = patch.lanes[i];
        EXPECT_EQ (l.on, on[i]);
        EXPECT_EQ (l.fx, fx[i]);
        EXPECT_EQ (l.cond, 0);
        EXPECT_EQ (l.sides, sides[i]);
        EXPECT_EQ (l.rot, 0.0f);
        EXPECT_EQ (l.spin, 0.0f);
        EXPECT_FLOAT_EQ (l.amt, 0.8f);
        EXPECT_FLOAT_EQ (l.tone, 0.5f);
        EXPECT_FLOAT_EQ (l.len, 0.35f);
    }
    // 4 is taktBeats (1), so the takt choice defaults to index 1; likewise loopTurns 2 is loopVarv
    // (2) and phraseBars 0 is pelmTakter (0).
    EXPECT_EQ (patch.beatsPerTurn, 4.0);
    EXPECT_EQ (patch.svang, 0.0f);
    EXPECT_EQ (patch.kaos, 0.0f);
    EXPECT_FLOAT_EQ (patch.makro, 0.5f);
    EXPECT_FALSE (patch.linjar);
    EXPECT_EQ (patch.loopTurns, 2);
    EXPECT_EQ (patch.dejavu, 0.0f);
    EXPECT_FALSE (patch.fyll);
    EXPECT_EQ (patch.phraseBars, 0);
    EXPECT_FALSE (patch.kspar);
    EXPECT_EQ (patch.pump, 0.0f);
    // outGain 1 is 10^(0 / 20), so the ut default is 0 dB.
    EXPECT_EQ (patch.mix, 1.0f);
    EXPECT_EQ (patch.outGain, 1.0f);
}

TEST (PatchReader, LookupTablesClampTheirIndex)
{
    // Each row gives an index and the value each of the three tables should return for it; indices
    // below 0 act as 0.
    struct Case { int index; double takt; int loop; int pelm; };
    const Case cases[] = {
        { -5, 2, 0, 0 }, { 0, 2, 0, 0 }, { 1, 4, 1, 2 }, { 2, 8, 2, 4 },
        { 3, 16, 4, 8 }, { 4, 16, 8, 16 }, { 5, 16, 16, 16 }, { 99, 16, 16, 16 },
    };
    // taktBeats stops rising at index 3, pelmTakter at 4 and loopVarv at 5, so rows 4 and 5 differ
    // only in loop.
    for (const auto& c : cases)
    {
        EXPECT_EQ (nk::taktBeats (c.index), c.takt) << c.index;
        EXPECT_EQ (nk::loopVarv (c.index), c.loop) << c.index;
        EXPECT_EQ (nk::pelmTakter (c.index), c.pelm) << c.index;
    }
}

TEST (PatchReader, ChoicePositionsToTableValues)
{
    NirkProcessor p;
    // A choice parameter's plain value is its index, so 0 picks the first entry, taktBeats (0) =
    // 2.
    set (p, "takt", 0);
    EXPECT_EQ (p.readPatch().beatsPerTurn, 2.0);
    set (p, "takt", 3);
    EXPECT_EQ (p.readPatch().beatsPerTurn, 16.0);
    set (p, "loop", 0);
    EXPECT_EQ (p.readPatch().loopTurns, 0);
    set (p, "loop", 5);
    EXPECT_EQ (p.readPatch().loopTurns, 16);
    // pelmfyll index 1 maps to 2 bars and index 4 to 16.
    set (p, "pelmfyll", 1);
    EXPECT_EQ (p.readPatch().phraseBars, 2);
    set (p, "pelmfyll", 4);
    EXPECT_EQ (p.readPatch().phraseBars, 16);
}

TEST (PatchReader, OutputGainFromDecibels)
{
    NirkProcessor p;
    // 10^(dB / 20), by hand: -24 dB 0.063096, -6 dB 0.501187, 12 dB 3.981072.
    const std::pair<float, double> cases[] = { { -24.0f, 0.063096 }, { -6.0f, 0.501187 }, { 12.0f, 3.981072 } };
    for (const auto& [db, gain] : cases)
    {
        set (p, "ut", db);
        // The 5e-6 tolerance absorbs float rounding in the dB-to-gain conversion.
        EXPECT_NEAR (p.readPatch().outGain, gain, 5e-6) << db;
    }
    // 0 dB is checked exactly: the conversion must give exactly 1, not a value off by rounding.
    set (p, "ut", 0.0f);
    EXPECT_EQ (p.readPatch().outGain, 1.0f);
}

TEST (PatchReader, EveryFieldFromItsOwnParameter)
{
    NirkProcessor p;
    // Distinct values per lane so a field read from another lane's parameter shows.
    for (int lane = 0; lane < 4; ++lane)
    {
        // f is 0.1, 0.2, 0.3, 0.4 for lanes 1 to 4, and each float field adds its own offset, so
        // no two float fields across all lanes share a value.
        const float f = 0.1f * (float) (lane + 1);
        // on alternates 1, 0, 1, 0, so reading another lane's switch would show.
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "on")), lane % 2 == 0 ? 1.0f : 0.0f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "fx")), (float) (lane + 5));
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "sides")), (float) (lane + 10));
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "rot")), f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "spin")), -f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "amt")), f + 0.05f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "tone")), f + 0.02f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "len")), f + 0.03f);
        nk::writeParameter (*p.apvts.getParameter (nk::lid (lane, "cond")), (float) (lane + 6));
    }
    // Globals get distinct values 0.11 to 0.66 for the same reason.
    set (p, "svang", 0.11f);
    set (p, "kaos", 0.22f);
    set (p, "makro", 0.33f);
    set (p, "linjar", 1);
    set (p, "dejavu", 0.44f);
    set (p, "fyll", 1);
    set (p, "kspar", 1);
    set (p, "pump", 0.55f);
    set (p, "mix", 0.66f);

    const nk::Patch patch = p.readPatch();
    for (int lane = 0; lane < 4; ++lane)
    {
        const float f = 0.1f * (float) (lane + 1);
        const auto& l = patch.lanes[lane];
        EXPECT_EQ (l.on, lane % 2 == 0);
        EXPECT_EQ (l.fx, lane + 5);
        EXPECT_EQ (l.sides, lane + 10);
        EXPECT_NEAR (l.rot, f, 1e-6);
        EXPECT_NEAR (l.spin, -f, 1e-6);
        EXPECT_NEAR (l.amt, f + 0.05f, 1e-6);
        EXPECT_NEAR (l.tone, f + 0.02f, 1e-6);
        EXPECT_NEAR (l.len, f + 0.03f, 1e-6);
        EXPECT_EQ (l.cond, lane + 6);
    }
    EXPECT_NEAR (patch.svang, 0.11f, 1e-6);
    EXPECT_NEAR (patch.kaos, 0.22f, 1e-6);
    EXPECT_NEAR (patch.makro, 0.33f, 1e-6);
    EXPECT_TRUE (patch.linjar);
    EXPECT_NEAR (patch.dejavu, 0.44f, 1e-6);
    EXPECT_TRUE (patch.fyll);
    EXPECT_TRUE (patch.kspar);
    EXPECT_NEAR (patch.pump, 0.55f, 1e-6);
    EXPECT_NEAR (patch.mix, 0.66f, 1e-6);
}

TEST (PatchReader, RawValuesNoParameterProduces)
{
    NirkProcessor p;
    struct SidesCase { float raw; int sides; };
    // sides rounds to the nearest whole number, halves up (2.5 gives 3, 1.49 gives 1), then clamps
    // to 1..16: 0.4 and -3 give 1, 16.6 gives 16.
    for (const auto& c : { SidesCase { 2.5f, 3 }, SidesCase { 0.4f, 1 }, SidesCase { 16.6f, 16 },
                           SidesCase { 1.5f, 2 }, SidesCase { 1.49f, 1 }, SidesCase { -3.0f, 1 } })
    {
        poke (p, "l2_sides", c.raw);
        EXPECT_EQ (p.readPatch().lanes[1].sides, c.sides) << c.raw;
    }

    struct IntCase { float raw; int value; };
    // fx drops the fraction (8.9 gives 8) and clamps to 0..8: 12 gives 8, -0.5 and -7 give 0.
    for (const auto& c : { IntCase { 8.9f, 8 }, IntCase { -0.5f, 0 }, IntCase { 12.0f, 8 }, IntCase { -7.0f, 0 } })
    {
        poke (p, "l3_fx", c.raw);
        EXPECT_EQ (p.readPatch().lanes[2].fx, c.value) << c.raw;
    }
    // cond drops the fraction the same way and clamps to 0..9, so 10.5 gives 9.
    for (const auto& c : { IntCase { 9.9f, 9 }, IntCase { 10.5f, 9 }, IntCase { -0.9f, 0 } })
    {
        poke (p, "l4_cond", c.raw);
        EXPECT_EQ (p.readPatch().lanes[3].cond, c.value) << c.raw;
    }

    // 3.7 lands on 16 whether the index is rounded or truncated, since both 3 and 4 map to 16.
    poke (p, "takt", 3.7f);
    EXPECT_EQ (p.readPatch().beatsPerTurn, 16.0);
    // Numbers far beyond any int must still end at the tables' last and first entries.
    poke (p, "loop", 1e20f);
    EXPECT_EQ (p.readPatch().loopTurns, 16);
    poke (p, "pelmfyll", -1e20f);
    EXPECT_EQ (p.readPatch().phraseBars, 0);

    // The output level's floor of -100 dB: at or below it the gain is 0, just above it is not
    // (10^(-99 × 0.05) = 1.122e-5).
    for (const auto& [db, gain] : { std::pair { -100.0f, 0.0 }, std::pair { -150.0f, 0.0 }, std::pair { -99.0f, 1.122018e-5 } })
    {
        poke (p, "ut", db);
        // The 1e-10 tolerance makes the zero cases in effect exact.
        EXPECT_NEAR (p.readPatch().outGain, gain, 1e-10) << db;
    }
}

TEST (PatchReader, SwitchIsOnOnlyAboveOneHalf)
{
    NirkProcessor p;
    // 0.5 itself is off: only values strictly greater than one half turn a switch on.
    const std::pair<float, bool> cases[] = { { 0.5f, false }, { 0.5001f, true }, { 0.0f, false }, { 1.0f, true } };
    for (const auto& [raw, on] : cases)
    {
        // All four switch parameters get the same raw value, so all must share that threshold.
        poke (p, "l1_on", raw);
        poke (p, "linjar", raw);
        poke (p, "fyll", raw);
        poke (p, "kspar", raw);
        const auto patch = p.readPatch();
        EXPECT_EQ (patch.lanes[0].on, on) << raw;
        EXPECT_EQ (patch.linjar, on) << raw;
        EXPECT_EQ (patch.fyll, on) << raw;
        EXPECT_EQ (patch.kspar, on) << raw;
    }
}

TEST (PatchReader, PatchIsAPlainCopy)
{
    NirkProcessor p;
    // Taken while the processor holds preset 0 (kaos 0, lane 1 sides 5); the later writes must not
    // reach this copy.
    const nk::Patch before = p.readPatch();
    set (p, "kaos", 0.9f);
    set (p, "l1_sides", 16);
    EXPECT_EQ (before.kaos, 0.0f);
    EXPECT_EQ (before.lanes[0].sides, 5);
    EXPECT_NEAR (p.readPatch().kaos, 0.9f, 1e-6);
}
