/*
 * Checks the preset table and NirkProcessor::applyPreset: the state a new processor starts in,
 * that indices outside the table change nothing, the order and gesture wrapping of each parameter
 * write as a host listener sees it, which parameters a preset leaves alone, and spot values from
 * chosen presets. expectLane and expectGlobals compare raw parameter values with rows laid out
 * like the tables, turning rotation in degrees into the stored fraction of a turn.
 * presetWriteOrder rebuilds the layout indices a preset writes and the order it writes them in.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"
#include "processor/Presets.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace testing_support;

// Returns the plain stored value, not the normalised one, so rows are compared in parameter units.
float raw (const NirkProcessor& p, const juce::String& id) { return p.apvts.getRawParameterValue (id)->load(); }

// A lane as the tables give it: on, fx, sides, rotation in degrees, spin, amt, tone, len, cond.
struct LaneRow { bool on; int fx, sides; float rotDeg, spin, amt, tone, len; int cond; };
// Values each off lane in the table holds, as OffLanesHoldTheOffLaneValues checks.
const LaneRow offLane { false, 0, 4, 0, 0, 0.5f, 0.5f, 0.3f, 0 };

void expectLane (const NirkProcessor& p, int lane, const LaneRow& r)
{
    SCOPED_TRACE ("lane " + std::to_string (lane + 1));
    EXPECT_EQ (raw (p, nk::lid (lane, "on")), r.on ? 1.0f : 0.0f);
    EXPECT_EQ (raw (p, nk::lid (lane, "fx")), (float) r.fx);
    EXPECT_EQ (raw (p, nk::lid (lane, "sides")), (float) r.sides);
    // Rotation is stored as a fraction of a turn, so a row's 22 degrees is expected as 22 / 360 ≈
    // 0.0611.
    EXPECT_NEAR (raw (p, nk::lid (lane, "rot")), r.rotDeg / 360.0, 1e-6);
    EXPECT_NEAR (raw (p, nk::lid (lane, "spin")), r.spin, 1e-6);
    EXPECT_NEAR (raw (p, nk::lid (lane, "amt")), r.amt, 1e-6);
    EXPECT_NEAR (raw (p, nk::lid (lane, "tone")), r.tone, 1e-6);
    EXPECT_NEAR (raw (p, nk::lid (lane, "len")), r.len, 1e-6);
    EXPECT_EQ (raw (p, nk::lid (lane, "cond")), (float) r.cond);
}

// Globals as the table gives them: takt, svang, kaos, makro, linjar, loop, dejavu, pelmfyll, kspar, pump.
struct GlobalRow { int takt; float svang, kaos, makro; bool linjar; int loop; float dejavu; int pelm; bool kspar; float pump; };

void expectGlobals (const NirkProcessor& p, const GlobalRow& g)
{
    EXPECT_EQ (raw (p, "takt"), (float) g.takt);
    EXPECT_NEAR (raw (p, "svang"), g.svang, 1e-6);
    EXPECT_NEAR (raw (p, "kaos"), g.kaos, 1e-6);
    EXPECT_NEAR (raw (p, "makro"), g.makro, 1e-6);
    EXPECT_EQ (raw (p, "linjar"), g.linjar ? 1.0f : 0.0f);
    EXPECT_EQ (raw (p, "loop"), (float) g.loop);
    EXPECT_NEAR (raw (p, "dejavu"), g.dejavu, 1e-6);
    EXPECT_EQ (raw (p, "pelmfyll"), (float) g.pelm);
    EXPECT_EQ (raw (p, "kspar"), g.kspar ? 1.0f : 0.0f);
    EXPECT_NEAR (raw (p, "pump"), g.pump, 1e-6);
}

// Layout indices in the order a preset writes them.
std::vector<int> presetWriteOrder()
{
    // Layout index is lane × 9 + k; within each lane 0 to 6 go in order, then 8 before 7.
    std::vector<int> order;
    for (int lane = 0; lane < 4; ++lane)
        for (int k : { 0, 1, 2, 3, 4, 5, 6, 8, 7 })
            order.push_back (lane * 9 + k);
    // Global indices 36 to 46 without 43, which a preset does not write; with the 36 lane indices
    // this gives the 46 writes checked below.
    for (int g : { 36, 37, 38, 39, 40, 41, 42, 44, 45, 46 })
        order.push_back (g);
    return order;
}

} // namespace

TEST (Presets, StateAfterConstruction)
{
    NirkProcessor p;
    // A new processor reports preset 0, no active scene (-1) and empty scene slots.
    EXPECT_EQ (p.currentPreset.load(), 0);
    EXPECT_EQ (p.activeScene.load(), -1);
    for (const auto& slot : p.scenes)
        EXPECT_TRUE (slot.empty());

    // Preset 0, "Femkantig funk".
    expectLane (p, 0, { true, 0, 5, 0, 0, 0.8f, 0.62f, 0.45f, 0 });
    expectLane (p, 1, { true, 5, 8, 22, 0, 0.55f, 0.5f, 0.25f, 0 });
    expectLane (p, 2, offLane);
    expectLane (p, 3, offLane);
    // takt index 1 and svang 0.45, makro 0.5, every other global zero or off.
    expectGlobals (p, { 1, 0.45f, 0, 0.5f, false, 0, 0, 0, false, 0 });

    // Left alone by the preset: their defaults.
    EXPECT_EQ (raw (p, "fyll"), 0.0f);
    EXPECT_EQ (raw (p, "mix"), 1.0f);
    EXPECT_EQ (raw (p, "ut"), 0.0f);
}

TEST (Presets, IndicesOutsideTheTableChangeNothing)
{
    NirkProcessor p;
    // Preset 7 first, so a currentPreset reset to 0 by a rejected index would show.
    p.applyPreset (7);
    const auto before = allRaw (p);

    HostLog log;
    p.addListener (&log);
    // The table holds 34 presets (0..33), so 34 and negative indices must change no parameter,
    // leave currentPreset at 7 and raise no listener event.
    for (int index : { -1, 34, -1000, 1000 })
    {
        p.applyPreset (index);
        EXPECT_EQ (allRaw (p), before);
        EXPECT_EQ (p.currentPreset.load(), 7);
    }
    p.removeListener (&log);
    // HostLog records every listener call; empty means nothing reached the host.
    EXPECT_TRUE (log.events.empty());
}

TEST (Presets, EachWriteIsItsOwnGestureEveryTime)
{
    NirkProcessor p;
    HostLog log;
    p.addListener (&log);
    // Applying the same preset twice must still write every parameter, even those already at their
    // target.
    p.applyPreset (3);
    p.applyPreset (3);
    p.removeListener (&log);

    std::vector<std::pair<char, int>> expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int index : presetWriteOrder())
        {
            // Each index must get its own 'b', 'v', 'e' triple in presetWriteOrder, repeated for
            // the second pass, rather than one gesture around the whole preset.
            expected.push_back ({ 'b', index });
            expected.push_back ({ 'v', index });
            expected.push_back ({ 'e', index });
        }
    EXPECT_EQ (log.events, expected);
    // 4 lanes × 9 plus 10 globals.
    EXPECT_EQ (presetWriteOrder().size(), 46u);
}

TEST (Presets, FillMixAndOutputStayAsTheyWere)
{
    NirkProcessor p;
    // Non-default values, so a preset that reset these three would not pass by chance.
    nk::writeParameter (*p.apvts.getParameter ("fyll"), 1.0f);
    nk::writeParameter (*p.apvts.getParameter ("mix"), 0.25f);
    nk::writeParameter (*p.apvts.getParameter ("ut"), -7.5f);
    for (int i = 0; i < nk::numPresets; ++i)
    {
        p.applyPreset (i);
        EXPECT_EQ (p.currentPreset.load(), i);
        EXPECT_EQ (raw (p, "fyll"), 1.0f);
        EXPECT_EQ (raw (p, "mix"), 0.25f);
        EXPECT_EQ (raw (p, "ut"), -7.5f);
    }
}

TEST (Presets, PresetTwelveAfterElevenSwitchesLaneFourOff)
{
    NirkProcessor p;
    // Preset 11 turns lane 4 on and preset 12 has it off, so applyPreset must write an off lane's
    // values rather than skip it.
    p.applyPreset (11);
    expectLane (p, 3, { true, 4, 11, 0, -0.5f, 0.7f, 0.7f, 0.3f, 0 });
    p.applyPreset (12);
    expectLane (p, 3, offLane);
    expectLane (p, 2, { true, 5, 5, 0, 0, 0.7f, 0.5f, 0.5f, 0 });
}

TEST (Presets, SpotChecksAgainstTheTables)
{
    struct Case { int index; LaneRow lanes[4]; GlobalRow g; };
    const Case cases[] = {
        { 9, { { true, 0, 7, 0, 0.6f, 0.9f, 0.7f, 0.3f, 0 }, { true, 4, 5, 0, -0.6f, 0.75f, 0.55f, 0.35f, 0 },
               { true, 3, 3, 40, 0.3f, 0.6f, 0.7f, 0.5f, 0 }, { true, 2, 9, 0, 0, 0.5f, 0.25f, 0.3f, 0 } },
          { 1, 0.2f, 0.45f, 0.75f, false, 0, 0, 0, false, 0 } },
        { 17, { { true, 0, 4, 0, 0, 0.9f, 0.6f, 0.6f, 0 }, { true, 4, 6, 0, 0, 0.7f, 0.45f, 0.5f, 0 },
                { true, 2, 5, 0, 0, 0.7f, 0.25f, 0.5f, 0 }, { true, 3, 3, 0, 0, 0.6f, 0.7f, 0.5f, 0 } },
          { 2, 0.2f, 0.1f, 0.55f, true, 0, 0, 0, false, 0 } },
        { 23, { { true, 0, 11, 0, 0.3f, 0.8f, 0.6f, 0.4f, 0 }, { true, 4, 7, 0, -0.3f, 0.6f, 0.4f, 0.5f, 0 },
                { true, 2, 5, 0, 0, 0.5f, 0.5f, 0.4f, 0 }, offLane },
          { 3, 0.15f, 0.15f, 0.6f, false, 0, 0, 0, false, 0 } },
        { 25, { { true, 0, 5, 0, 0.2f, 0.85f, 0.55f, 0.5f, 0 }, { true, 7, 4, 45, 0, 0.8f, 0.5f, 0.6f, 6 },
                { true, 4, 7, 0, 0, 0.6f, 0.45f, 0.4f, 2 }, offLane },
          { 1, 0.3f, 0.5f, 0.6f, false, 3, 0.85f, 3, false, 0 } },
        { 27, { { true, 0, 4, 45, 0, 0.8f, 0.5f, 0.5f, 8 }, { true, 6, 2, 0, 0, 0.9f, 0.4f, 0.9f, 7 },
                { true, 2, 8, 0, 0, 0.85f, 0, 0.5f, 7 }, { true, 1, 5, 0, 0, 0.6f, 0.5f, 0.4f, 0 } },
          { 1, 0.25f, 0.3f, 0.55f, false, 2, 0.7f, 2, false, 0 } },
        { 28, { { true, 4, 9, 0, 0.3f, 0.7f, 0.55f, 0.35f, 0 }, { true, 0, 5, 0, 0, 0.85f, 0.65f, 0.4f, 0 },
                { true, 8, 3, 30, 0, 0.7f, 0.6f, 0.5f, 3 }, offLane },
          { 2, 0.15f, 0.6f, 0.65f, false, 5, 0.6f, 4, false, 0 } },
        { 30, { { true, 2, 7, 0, 0, 0.9f, 0.25f, 0.5f, 0 }, { true, 0, 5, 0, 0, 0.85f, 0.6f, 0.45f, 0 },
                { true, 3, 9, 0, 0, 0.7f, 0.65f, 0.4f, 0 }, offLane },
          { 1, 0.25f, 0.35f, 0.6f, false, 2, 0.7f, 0, true, 0.6f } },
        { 33, { { true, 2, 11, 0, 0.5f, 0.9f, 0, 0.4f, 0 }, { true, 3, 7, 0, -0.4f, 0.8f, 0.8f, 0.4f, 0 },
                { true, 6, 2, 45, 0, 0.9f, 0.5f, 0.9f, 4 }, { true, 0, 5, 0, 0, 0.9f, 0.75f, 0.35f, 9 } },
          { 1, 0.3f, 0.6f, 0.8f, false, 3, 0.8f, 2, true, 0.8f } },
    };

    // One processor for all cases in turn, so any value left over from the previous preset would
    // fail.
    NirkProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("preset " + std::to_string (c.index));
        p.applyPreset (c.index);
        for (int lane = 0; lane < 4; ++lane)
            expectLane (p, lane, c.lanes[lane]);
        expectGlobals (p, c.g);
    }
}

TEST (Presets, NamesAndCategories)
{
    const auto& list = nk::presets();
    ASSERT_EQ (list.size(), 34u);
    EXPECT_STREQ (list[0].name, "Femkantig funk");
    EXPECT_STREQ (list[1].name, "Gummiband");
    EXPECT_STREQ (list[32].name, "Linj\xc3\xa4rt mot kick");
    EXPECT_STREQ (list[33].name, "Nirken k\xc3\xb6r \xc3\xb6ver");
    EXPECT_STREQ (list[7].name, "Sp\xc3\xa5nkross");

    const auto& cats = nk::presetCats();
    const char* headings[] = { "FUNK", "ST\xc3\x96K", "LINJ\xc3\x84RT", "FABRIK", "D\xc3\x89J\xc3\x80 VU", "KICKEN STYR" };
    ASSERT_EQ (cats.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (cats[i].toStdString(), std::string (headings[i]));

    // Six presets in each category but the last, which has four, kept together in menu order.
    const int firstOf[] = { 0, 6, 12, 18, 24, 30, 34 };
    // firstOf holds each category's first index plus a closing 34, so category c spans firstOf[c]
    // to firstOf[c + 1] − 1; the last runs 30 to 33.
    for (int c = 0; c < 6; ++c)
        for (int i = firstOf[c]; i < firstOf[c + 1]; ++i)
            EXPECT_STREQ (list[(size_t) i].category, headings[c]) << i;
}

TEST (Presets, OffLanesHoldTheOffLaneValues)
{
    int offLanes = 0;
    for (const auto& preset : nk::presets())
        for (const auto& l : preset.lanes)
            if (! l.on)
            {
                ++offLanes;
                EXPECT_EQ (l.fx, 0);
                EXPECT_EQ (l.sides, 4);
                EXPECT_EQ (l.rotDeg, 0.0f);
                EXPECT_EQ (l.spin, 0.0f);
                EXPECT_EQ (l.amt, 0.5f);
                EXPECT_EQ (l.tone, 0.5f);
                EXPECT_EQ (l.len, 0.3f);
                EXPECT_EQ (l.cond, 0);
            }
    // 34 presets × 4 lanes = 136, minus the 97 on, leaves 39 lanes that must hold the off values.
    EXPECT_EQ (offLanes, 34 * 4 - 97); // the lane table lists 97 lanes that are on
}
