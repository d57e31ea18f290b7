#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nk;
using namespace nktest;

namespace
{
Patch oneLane (int lane, int fx, int sides = 4, float rot = 0.0f)
{
    Patch p = silentPatch();
    p.lanes[lane].on = true;
    p.lanes[lane].fx = fx;
    p.lanes[lane].sides = sides;
    p.lanes[lane].rot = rot;
    return p;
}
} // namespace

TEST (ChopTrigger, HandTriggerStrengthFromVelocity)
{
    struct Case { float velocity, strength; };
    const Case cases[] = { { 0.0f, 0.55f }, { 0.2f, 0.6f }, { 1.0f, 1.0f }, { 1.7f, 1.0f }, { -2.0f, 0.55f }, { NAN, 0.55f } };
    for (const auto& c : cases)
    {
        Harness h (silentPatch());  // the lane is off: a hand trigger still sounds
        h.run (8, { noteOn (3, 48, c.velocity) });
        EXPECT_FLOAT_EQ (h.engine.lanes[0].strength, c.strength) << c.velocity;
        EXPECT_EQ (h.chops (0), 1);
        EXPECT_EQ (h.engine.lastChopSample[0], 1 + 3);
        EXPECT_NE (h.engine.lanes[0].stage, Engine::Idle);
        // A hand trigger is not a scheduled chop.
        EXPECT_EQ (h.engine.lanes[0].lastTriggerSample, std::numeric_limits<int64_t>::min());
    }
}

TEST (ChopTrigger, NoteOnAndOffOnOneSampleTriggerOnce)
{
    Harness h (silentPatch());
    h.run (4, { noteOn (2, 48), noteOff (2, 48) });
    EXPECT_EQ (h.chops (0), 1);
    EXPECT_FALSE (h.engine.noteHeld[48]);
}

TEST (ChopTrigger, GrainAndTapeSetupAt120Bpm)
{
    // samplesPerBeat 22050, history 176408 samples.
    struct Case { int fx; float tone; double bpm; int grainLen; };
    const Case cases[] = {
        { 2, 0.5f, 120.0, 5512 }, { 2, 0.375f, 120.0, 5512 }, { 2, 0.0f, 120.0, 1378 }, { 2, 1.0f, 120.0, 22050 },
        { 7, 0.25f, 120.0, 2756 }, { 7, 0.1f, 120.0, 1378 }, { 8, 0.0f, 120.0, 441 }, { 8, 1.0f, 120.0, 5292 },
        // 4 × tone on a half rounds away from zero: 2.5 gives half a beat (not a quarter),
        // 0.5 an eighth of a beat (not a sixteenth).
        { 2, 0.625f, 120.0, 11025 }, { 7, 0.125f, 120.0, 2756 },
        { 2, 1.0f, 20.0, 88204 },   // a beat longer than half the history
        { 2, 0.0f, 400.0, 413 },
    };
    for (const auto& c : cases)
    {
        Patch p = silentPatch();
        p.lanes[0].fx = c.fx;
        p.lanes[0].tone = c.tone;
        Harness h (44100.0);
        h.bpm = c.bpm;
        h.patch = p;
        h.run (100);
        const int writePos = h.engine.writePos;
        h.run (1, { noteOn (0, 48) });
        const auto& st = h.engine.lanes[0];
        EXPECT_EQ (st.grainLen, c.grainLen) << c.fx << " " << c.tone;
        EXPECT_EQ (st.grainStart, writePos - c.grainLen + 176408);
        EXPECT_EQ (st.grainPos, 1); // the lane ran once in the trigger's own sample
    }

    // Tape stop: the head starts on the trigger's sample; its slow-down lasts the hold.
    Patch p = silentPatch();
    p.lanes[0].fx = 6;
    p.lanes[0].sides = 4;
    p.lanes[0].len = 0.5f;
    Harness h (p);
    h.run (50);
    const int writePos = h.engine.writePos;
    h.run (1, { noteOn (0, 48) });
    const auto& st = h.engine.lanes[0];
    EXPECT_EQ (st.tapeLen, 11025);
    EXPECT_EQ (st.holdLeft, 11025);
    EXPECT_EQ (st.tapeElapsed, 1);
    EXPECT_EQ (st.tapePos, writePos + 1.0);  // full speed in the first sample
}

TEST (ChopTrigger, HoldAndSweepGroups)
{
    // Four corners of a four-beat turn at 120 BPM: 22050 samples per step.
    const float holdRelease = static_cast<float> (std::exp (-1.0 / 176.4));
    struct Case { int fx; float len; int holdLeft; float releaseCoef; };
    const Case cases[] = {
        { 3, 0.35f, 7717, holdRelease },
        { 5, 0.0002f, 8, holdRelease },     // 4.41 samples: at least 8
        { 8, 0.02f, 441, holdRelease },
        { 0, 0.35f, 0, static_cast<float> (std::exp (-1.0 / (0.45 * 7717.5))) },
        { 4, 1.0f, 0, static_cast<float> (std::exp (-1.0 / (0.45 * 22050.0))) },
        { 1, 0.01f, 0, holdRelease },       // 45 % of 220.5 samples is below 4 ms
    };
    for (const auto& c : cases)
    {
        Patch p = silentPatch();
        p.lanes[2].fx = c.fx;
        p.lanes[2].len = c.len;
        Harness h (p);
        h.run (1, { noteOn (0, 50) });
        const auto& st = h.engine.lanes[2];
        EXPECT_EQ (st.holdLeft, c.holdLeft) << c.fx << " " << c.len;
        EXPECT_FLOAT_EQ (st.releaseCoef, c.releaseCoef) << c.fx << " " << c.len;
        EXPECT_EQ (st.stage, Engine::Attack);
    }
}

TEST (ChopTrigger, RetriggerRisesFromThePresentEnvelope)
{
    Patch p = silentPatch();
    p.lanes[1].fx = 5;
    p.lanes[1].len = 0.01f;
    Harness h (p);
    h.run (1, { noteOn (0, 49) });
    h.runUntil (h.position + 300, 1);
    const auto& st = h.engine.lanes[1];
    ASSERT_EQ (st.stage, Engine::Release);
    const float before = st.env;
    ASSERT_GT (before, 0.05f);
    ASSERT_LT (before, 0.9f);
    h.run (1, { noteOn (0, 49, 0.5f) });
    EXPECT_EQ (st.stage, Engine::Attack);
    EXPECT_EQ (st.env, before + h.engine.attackStep);
    EXPECT_FLOAT_EQ (st.strength, 0.75f);
}

TEST (ChopTrigger, LinearModeLetsTheLowestLaneFireAndChokesTheRest)
{
    for (bool linear : { false, true })
    {
        Patch p = oneLane (0, 0);
        p.lanes[2] = p.lanes[0];
        p.lanes[2].fx = 3;
        p.lanes[2].len = 1.0f;
        p.linjar = linear;
        Harness h (p);
        // Lane 2 is sounding (in its hold) when both lanes' step 1 falls on one sample.
        h.runUntil (h.sampleAtBeat (0.9));
        h.run (1, { noteOn (0, 50) });
        h.runUntil (h.sampleAtBeat (0.99));
        const int before0 = h.chops (0), before2 = h.chops (2);
        h.run (1000);
        const auto& lane2 = h.engine.lanes[2];
        EXPECT_EQ (h.chops (0), before0 + 1);
        EXPECT_EQ (h.engine.lanes[0].lastTriggerSample, h.engine.lastChopSample[0]);
        if (linear)
        {
            EXPECT_EQ (h.chops (2), before2);
            EXPECT_EQ (lane2.stage, Engine::Release);
            EXPECT_EQ (lane2.releaseCoef, 0.993f);
        }
        else
        {
            EXPECT_EQ (h.chops (2), before2 + 1);
            EXPECT_EQ (h.engine.lanes[2].lastTriggerSample, h.engine.lanes[0].lastTriggerSample);
        }
    }
}

TEST (ChopTrigger, LinearHandTriggerIsChokedByAScheduledHitOnTheSameSample)
{
    Patch p = oneLane (0, 0);
    p.lanes[3].fx = 5;
    p.linjar = true;

    // Find the sample of lane 0's step at beat 1 with a dry run.
    Harness dry (p);
    dry.runUntil (dry.sampleAtBeat (0.99));
    dry.run (1000);
    const int64_t stepSample = dry.engine.lanes[0].lastTriggerSample;
    ASSERT_GT (stepSample, 0);

    Harness h (p);
    h.runUntil (stepSample - 10);
    h.run (20, { noteOn (10, 51) });
    EXPECT_EQ (h.engine.lastChopSample[3], stepSample);
    EXPECT_EQ (h.engine.lanes[0].lastTriggerSample, stepSample);
    EXPECT_EQ (h.chops (3), 1);
    // Choked before its envelope rose: from 0 its release ends at once.
    EXPECT_EQ (h.engine.lanes[3].stage, Engine::Idle);
    EXPECT_EQ (h.engine.lanes[3].releaseCoef, 0.993f);
    EXPECT_NE (h.engine.lanes[0].stage, Engine::Idle);
}

TEST (ChopTrigger, NeighbourConditionFollowsTheLaneAbove)
{
    // Lane above: one corner per four-beat turn, chopping on beats 0, 4, 8 …
    struct Case { int lane; float rot; bool aboveOn; int expected; };
    const Case cases[] = {
        { 1, 0.0f, true, 2 },    // same sample as lane 0, which fires first
        { 1, 0.1f, true, 2 },    // 0.4 beat later: within half a beat
        { 1, 0.15f, true, 0 },   // 0.6 beat later: too late
        { 1, 0.0f, false, 0 },   // the lane above is off
        { 0, 0.1f, false, 0 },   // lane 0 looks at lane 3, which is off
    };
    for (const auto& c : cases)
    {
        Patch p = silentPatch();
        const int above = (c.lane + 3) % 4;
        p.lanes[above].on = c.aboveOn;
        p.lanes[above].sides = 1;
        p.lanes[c.lane].on = true;
        p.lanes[c.lane].sides = 1;
        p.lanes[c.lane].rot = c.rot;
        p.lanes[c.lane].cond = condNeighbour;
        Harness h (p);
        h.runUntil (h.sampleAtBeat (11.0), 512);
        EXPECT_EQ (h.chops (c.lane), c.expected) << c.lane << " " << c.rot;
    }
}

TEST (ChopTrigger, KickGuardUsesTheLearnedPatternNearTheSixteenth)
{
    // Kick guard on, slot 4 (beat 1) learned; lane 0's step 1 moved to the given beat.
    struct Case { float level; double beat; bool fires; };
    const Case cases[] = {
        { 0.5f, 1.02, false },   // s = 4.08: within 0.3 of sixteenth 4
        { 0.45f, 1.02, true },   // the level must exceed 0.45
        { 0.5f, 1.1, true },     // s = 4.4: 0.4 away
        { 0.5f, 0.98, false },
        { 0.5f, 1.08, true },    // s = 4.32: 0.32 away
    };
    for (const auto& c : cases)
    {
        Patch p = oneLane (0, 5, 4, static_cast<float> ((c.beat - 1.0) / 4.0));
        p.kspar = true;
        Harness h (p);
        h.engine.kickPattern[4] = c.level;
        h.runUntil (h.sampleAtBeat (0.5));
        const int before = h.chops (0);
        h.runUntil (h.sampleAtBeat (1.5));
        EXPECT_EQ (h.chops (0) - before, c.fires ? 1 : 0) << c.level << " " << c.beat;
    }
}

TEST (ChopTrigger, KickGuardHoldsChopsFor35MsAfterAKick)
{
    struct Case { bool guard; int msAfterKick; bool fires; };
    const Case cases[] = { { true, 20, false }, { false, 20, true }, { true, 40, true } };
    for (const auto& c : cases)
    {
        Patch p = oneLane (0, 5);
        p.kspar = c.guard;
        Harness dry (p);
        dry.runUntil (dry.sampleAtBeat (1.1));
        const int64_t stepSample = dry.engine.lanes[0].lastTriggerSample;

        Harness h (p);
        h.runUntil (stepSample - c.msAfterKick * 441 / 10);
        h.engine.samplesSinceKick = 0;   // as if a kick had just been detected
        const int before = h.chops (0);
        h.runUntil (stepSample + 100);
        EXPECT_EQ (h.chops (0) - before, c.fires ? 1 : 0) << c.guard << " " << c.msAfterKick;
    }
}

TEST (ChopTrigger, KickGateDucksAroundLearnedKicksAndAfterDetectedOnes)
{
    for (bool guard : { false, true })
    {
        Patch p = silentPatch();
        p.kspar = guard;
        Harness h (p);
        h.engine.kickPattern[0] = 1.0f;
        h.runUntil (h.sampleAtBeat (3.95), 256);
        // Open again after the duck around beat 0 (exactly 1 when the guard is off).
        ASSERT_GT (h.engine.kickGate, 0.9999f);
        float previous = h.engine.kickGate;

        // Sample by sample across beat 4 (sixteenth 16): closed from 15.95 to 16.22.
        int64_t firstDown = -1, firstUp = -1;
        float lowest = previous;
        while (h.position < h.sampleAtBeat (4.1))
        {
            const double s = 4.0 * h.beatAt (h.position);
            h.run (1);
            const float gate = h.engine.kickGate;
            if (! guard)
            {
                ASSERT_EQ (gate, 1.0f);
                continue;
            }
            if (gate < previous && firstDown < 0)
                firstDown = h.position - 1;
            if (gate > previous && firstUp < 0)
                firstUp = h.position - 1;
            if (s <= 15.95 || s >= 16.22)
                ASSERT_TRUE (gate >= previous) << s;
            else
                ASSERT_LT (gate, previous) << s;
            previous = gate;
            lowest = std::min (lowest, gate);
        }
        if (guard)
        {
            EXPECT_GT (4.0 * h.beatAt (firstDown), 15.95);
            EXPECT_LE (4.0 * h.beatAt (firstDown - 1), 15.95);
            EXPECT_GE (4.0 * h.beatAt (firstUp), 16.22);
            EXPECT_LT (4.0 * h.beatAt (firstUp - 1), 16.22);
            EXPECT_LT (lowest, 0.01f);
        }

        // For 35 ms (1543 samples) after a detected kick the gate closes too.
        h.runUntil (h.sampleAtBeat (5.0), 256);
        h.engine.samplesSinceKick = 0;
        h.run (1542);
        EXPECT_EQ (h.engine.kickGate < 0.01f, guard);
        const float closed = h.engine.kickGate;
        h.run (1);
        if (guard)
        {
            EXPECT_GT (h.engine.kickGate, closed);
        }
    }
}
