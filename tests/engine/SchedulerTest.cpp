#include "engine/Scheduler.h"
#include "engine/StepGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using namespace nk;

namespace
{
Patch patchWithLanes (std::initializer_list<int> onLanes, int sides = 4)
{
    Patch p;
    for (auto& lane : p.lanes)
    {
        lane.on = false;
        lane.sides = sides;
    }
    for (int l : onLanes)
        p.lanes[l].on = true;
    p.loopTurns = 0;
    return p;
}

std::vector<Hit> schedule (const Patch& p, double t0, double t1, int n, bool fill = false, float chaos = 0.0f)
{
    Hit hits[maxHitsPerBlock];
    const int count = scheduleChops (p, t0, t1, n, fill, chaos, hits);
    return { hits, hits + count };
}
} // namespace

TEST (Scheduler, LaneOffGetsNoHits)
{
    Patch p = patchWithLanes ({});
    p.lanes[2].sides = 16;
    EXPECT_TRUE (schedule (p, 0.0, 4.0, 100000).empty());
}

TEST (Scheduler, StepAtStartBelongsToTheBlockAndStepAtEndToTheNext)
{
    // Four corners, no chaos: step k lies exactly at turn k/4.
    const Patch p = patchWithLanes ({ 0 });
    auto hits = schedule (p, 0.25, 0.5, 1000);
    ASSERT_EQ (hits.size(), 1u);
    EXPECT_EQ (hits[0].offset, 0);

    hits = schedule (p, 0.5, 0.75, 1000);
    ASSERT_EQ (hits.size(), 1u);
    EXPECT_EQ (hits[0].offset, 0);

    // Offset: (1 − 0.8) / 0.4 × 1000, truncated.
    hits = schedule (p, 0.2, 0.3, 1000);
    ASSERT_EQ (hits.size(), 1u);
    EXPECT_EQ (hits[0].offset, 500);
}

TEST (Scheduler, MatchesAnIndependentTranscription)
{
    // Groove, chaos through the macro, DÉJÀ VU at 0.6 over two turns, rotation, spin and
    // conditions; expected hits from a separate Python transcription with float emulation.
    struct Lane { bool on; int cond, sides; float rot, spin; };
    struct Case
    {
        Lane lanes[4];
        double t0, t1;
        int n;
        float svang, kaos, makro;
        int loop;
        float dejavu;
        std::vector<Hit> expected;
    };
    const Case cases[] = {
        { { { true, 0, 5, 0.1f, 0.0f }, { true, 1, 16, 0.0f, 0.5f }, { true, 4, 3, 0.3f, -0.7f }, { true, 0, 7, 0.9f, 1.0f } },
          3.1, 3.6, 10000, 0.3f, 0.4f, 0.7f, 2, 0.6f,
          { { 1, 786, 0.880141854f }, { 3, 863, 0.829249859f }, { 3, 3661, 0.857731938f },
            { 0, 4179, 0.670704722f }, { 3, 7270, 0.904592454f }, { 0, 8858, 0.690534711f } } },
        // Negative turns: "4:4" passes on turn −1; DÉJÀ VU at amount 1 over four turns.
        { { { true, 6, 4, 0.0f, 0.0f }, { false, 0, 4, 0.0f, 0.0f }, { true, 8, 3, 0.2f, 0.3f }, { false, 0, 1, 0.0f, 0.0f } },
          -1.3, -0.4, 5000, 0.8f, 0.2f, 0.0f, 4, 1.0f,
          { { 2, 663, 0.790072739f }, { 0, 1599, 0.996699631f }, { 2, 3110, 1.0f },
            { 0, 3331, 0.68503058f }, { 2, 4462, 0.858243704f } } },
    };
    for (const auto& c : cases)
    {
        Patch p;
        for (int i = 0; i < 4; ++i)
        {
            p.lanes[i].on = c.lanes[i].on;
            p.lanes[i].cond = c.lanes[i].cond;
            p.lanes[i].sides = c.lanes[i].sides;
            p.lanes[i].rot = c.lanes[i].rot;
            p.lanes[i].spin = c.lanes[i].spin;
        }
        p.svang = c.svang;
        p.loopTurns = c.loop;
        p.dejavu = c.dejavu;
        const float chaos = effectiveChaos (c.kaos, c.makro, false);
        const auto hits = schedule (p, c.t0, c.t1, c.n, false, chaos);
        ASSERT_EQ (hits.size(), c.expected.size());
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ (hits[i].lane, c.expected[i].lane) << i;
            EXPECT_EQ (hits[i].offset, c.expected[i].offset) << i;
            EXPECT_EQ (hits[i].strength, c.expected[i].strength) << i;
        }
    }
}

TEST (Scheduler, TurnConditionsOnFourCornersIncludingNegativeTurns)
{
    // Turns −4..3, one block per turn: which turns chop with each condition.
    struct Case { int cond; bool turns[8]; };
    const Case cases[] = {
        { 0, { 1, 1, 1, 1, 1, 1, 1, 1 } },
        { 1, { 1, 0, 1, 0, 1, 0, 1, 0 } },  // "1:2": even turns, −4 and −2 included
        { 2, { 0, 1, 0, 1, 0, 1, 0, 1 } },
        { 3, { 1, 0, 0, 0, 1, 0, 0, 0 } },
        { 4, { 0, 1, 0, 0, 0, 1, 0, 0 } },
        { 5, { 0, 0, 1, 0, 0, 0, 1, 0 } },
        { 6, { 0, 0, 0, 1, 0, 0, 0, 1 } },  // "4:4" passes on turn −1
        { 9, { 1, 1, 1, 1, 1, 1, 1, 1 } },  // decided when due
        { 12, { 1, 1, 1, 1, 1, 1, 1, 1 } }, // outside the list: always
    };
    for (const auto& c : cases)
    {
        Patch p = patchWithLanes ({ 1 });
        p.lanes[1].cond = c.cond;
        for (int turn = -4; turn < 4; ++turn)
        {
            const auto hits = schedule (p, turn, turn + 1.0, 4000);
            const size_t expected = c.turns[turn + 4] ? 4u : 0u;
            ASSERT_EQ (hits.size(), expected) << "cond " << c.cond << " turn " << turn;
            for (size_t i = 0; i < hits.size(); ++i)
                EXPECT_EQ (hits[i].offset, 1000 * (int) i);
        }
    }
}

TEST (Scheduler, FillConditions)
{
    for (bool fill : { false, true })
    {
        Patch p = patchWithLanes ({ 0, 1 });
        p.lanes[0].cond = condFill;
        p.lanes[1].cond = condNotFill;
        int lane0 = 0, lane1 = 0;
        for (const auto& h : schedule (p, 0.0, 1.0, 4000, fill))
            (h.lane == 0 ? lane0 : lane1)++;
        EXPECT_EQ (lane0, fill ? 4 : 0);
        EXPECT_EQ (lane1, fill ? 0 : 4);
    }
}

TEST (Scheduler, CapOfThirtyTwoKeepsEarlierLanesAndTiesGoToTheLowerLane)
{
    // Four lanes of 16 corners over one turn: 64 candidates, the first two lanes fill the list.
    const Patch p = patchWithLanes ({ 0, 1, 2, 3 }, 16);
    const auto hits = schedule (p, 0.0, 1.0, 16000);
    ASSERT_EQ (hits.size(), 32u);
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ (hits[i].lane, (int) (i % 2));
        EXPECT_EQ (hits[i].offset, 1000 * (int) (i / 2));
    }

    // A long block of a fast turn: lane 0 alone fills the list with its earliest steps.
    const auto many = schedule (patchWithLanes ({ 0, 1 }, 16), 0.0, 3.0, 48000);
    ASSERT_EQ (many.size(), 32u);
    for (size_t i = 0; i < many.size(); ++i)
    {
        EXPECT_EQ (many[i].lane, 0);
        EXPECT_EQ (many[i].offset, 1000 * (int) i);
    }

    // Lanes 2 and 0 on the same sample: lane 0 first.
    const auto tie = schedule (patchWithLanes ({ 2, 0 }), 0.0, 0.5, 200);
    ASSERT_EQ (tie.size(), 4u);
    EXPECT_EQ (tie[0].lane, 0);
    EXPECT_EQ (tie[1].lane, 2);
    EXPECT_EQ (tie[0].offset, tie[1].offset);
}

TEST (Scheduler, OneSampleBlockPutsEveryHitOnOffsetZero)
{
    // Four lanes of four corners, each with its step 1 inside one sample's interval.
    const Patch p = patchWithLanes ({ 3, 1, 0, 2 });
    const auto hits = schedule (p, 0.25 - 1e-7, 0.25 + 1e-7, 1);
    ASSERT_EQ (hits.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (hits[(size_t) i].offset, 0);
        EXPECT_EQ (hits[(size_t) i].lane, i);
    }
}

TEST (Scheduler, StrengthSpreadAndDropoutFollowChaos)
{
    // Chaos 0: first corners 0.925..1, others 0.705..0.855, nothing dropped.
    Patch p = patchWithLanes ({ 0 });
    std::vector<Hit> hits;
    float firstMin = 2, firstMax = 0, otherMin = 2, otherMax = 0;
    int candidates = 0;
    for (int turn = 0; turn < 400; ++turn)
    {
        hits = schedule (p, turn, turn + 1.0, 4000);
        ASSERT_EQ (hits.size(), 4u);
        for (const auto& h : hits)
        {
            const bool first = h.offset == 0;
            (first ? firstMin : otherMin) = std::min (first ? firstMin : otherMin, h.strength);
            (first ? firstMax : otherMax) = std::max (first ? firstMax : otherMax, h.strength);
        }
    }
    EXPECT_GE (firstMin, 0.925f);
    EXPECT_LE (firstMax, 1.0f);
    EXPECT_GT (firstMax, 0.99f);
    EXPECT_GE (otherMin, 0.705f);
    EXPECT_LE (otherMax, 0.855f);

    // Chaos 1: about 30 % of the steps are dropped; strengths spread by ±0.225, so the first
    // corners reach the upper clamp while the others stay above 0.78 − 0.225.
    float lo = 2, hi = 0;
    for (int turn = 0; turn < 400; ++turn)
    {
        for (const auto& h : schedule (p, turn, turn + 1.0, 4000, false, 1.0f))
        {
            lo = std::min (lo, h.strength);
            hi = std::max (hi, h.strength);
            ++candidates;
        }
    }
    const int dropped = 1600 - candidates;
    EXPECT_NEAR (dropped / 1600.0, 0.3, 0.04);
    EXPECT_GE (lo, 0.555f - 1e-6f);
    EXPECT_LT (lo, 0.57f);
    EXPECT_EQ (hi, 1.0f);
}
