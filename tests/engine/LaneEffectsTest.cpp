#include "EngineHarness.h"
#include "engine/LaneEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nk;
using namespace nktest;

namespace
{
// One lane outside the engine: a history, the lane's block values and its state.
struct LaneRig
{
    std::vector<float> history[2];
    LaneValues values;
    LaneContext context;
    LaneState state;

    LaneRig (int fx, float tone, float depth, float drive = 0.0f, double rate = 44100.0)
    {
        const int n = static_cast<int> (rate * 4.0) + 8;
        const int laneLength = static_cast<int> (rate * 0.06) + 8;
        history[0].assign ((size_t) n, 0.0f);
        history[1].assign ((size_t) n, 0.0f);
        LanePatch lp;
        lp.fx = fx;
        lp.tone = tone;
        lp.amt = depth;
        values = laneValues (lp, 1.0f, drive, rate, laneLength);
        context = laneContext (history, n, laneLength, 1.0f / static_cast<float> (0.0012 * rate), rate);
        state.combL.assign ((size_t) laneLength, 0.0f);
        state.combR.assign ((size_t) laneLength, 0.0f);
    }

    // A chop held at a fixed envelope: Release with a factor of 1 keeps env where it is.
    void holdEnvelope (float env, float strength = 1.0f)
    {
        state.stage = LaneState::Release;
        state.releaseCoef = 1.0f;
        state.env = env;
        state.strength = strength;
    }

    float step (float x)
    {
        float l = x, r = x;
        runLane (state, values, context, l, r);
        EXPECT_EQ (l, r);
        return l;
    }
};
} // namespace

TEST (LaneEffects, IdleLanesPassThePairBitIdentical)
{
    for (int fx = 0; fx < numEffects; ++fx)
    {
        LaneRig rig (fx, 0.7f, 1.0f);
        for (float x : { 0.0f, 0.3f, -0.99f, 1.7f, 1e-30f, -12.5f })
        {
            float l = x, r = -x;
            runLane (rig.state, rig.values, rig.context, l, r);
            EXPECT_EQ (l, x);
            EXPECT_EQ (r, -x);
        }
    }

    // Through the whole engine: no chop sounds, so within ±0.8 the output is the input.
    Patch p = silentPatch();
    Harness h (p);
    h.source = [] (int64_t i, float& l, float& r) {
        l = 0.79f * std::sin (0.01f * (float) i);
        r = -0.6f * std::cos (0.013f * (float) i);
    };
    for (int b = 0; b < 20; ++b)
    {
        h.run (512);
        for (int i = 0; i < 512; ++i)
        {
            float l, r;
            h.source (h.position - 512 + i, l, r);
            ASSERT_EQ (h.left[(size_t) i], l);
            ASSERT_EQ (h.right[(size_t) i], r);
        }
    }
}

TEST (LaneEffects, BlockValuesAtToneAndDepthExtremes)
{
    struct Case { int fx; float tone, depth, drive, freq, q; };
    const Case cases[] = {
        { 0, 0.0f, 1.0f, 0.0f, 200.0f, 10.2f },
        { 0, 1.0f, 0.0f, 1.0f, 12000.0f, 7.2f },
        { 1, 0.0f, 1.0f, 0.0f, 120.0f, 4.0f },
        { 1, 1.0f, 0.5f, 1.0f, 7200.0f, 5.5f },
    };
    for (const auto& c : cases)
    {
        LanePatch lp;
        lp.fx = c.fx;
        lp.tone = c.tone;
        lp.amt = c.depth;
        const auto v = laneValues (lp, 1.0f, c.drive, 44100.0, 2654);
        EXPECT_NEAR (v.filterFreq, c.freq, c.freq * 1e-6f) << c.fx << " " << c.tone;
        EXPECT_FLOAT_EQ (v.filterQ, c.q);
        EXPECT_LT (v.filterFreq, 0.45f * 44100.0f);
    }

    // Depth is the lane's amount times the block's amount scale, at most 1.
    LanePatch lp;
    lp.amt = 0.8f;
    EXPECT_FLOAT_EQ (laneValues (lp, 0.875f, 0.0f, 44100.0, 2654).depth, 0.7f);
    EXPECT_EQ (laneValues (lp, 1.5f, 0.0f, 44100.0, 2654).depth, 1.0f);

    // Comb: MIDI note 33 (55 Hz) at tone 0, 81 (880 Hz) at tone 1; feedback with depth and drive.
    struct Comb { float tone, depth, drive; double rate; int laneLength; float period, feedback; };
    const Comb combs[] = {
        { 0.0f, 0.0f, 0.0f, 44100.0, 2654, 801.818f, 0.55f },
        { 1.0f, 1.0f, 0.0f, 44100.0, 2654, 50.1136f, 0.93f },
        { 1.0f, 1.0f, 1.0f, 44100.0, 2654, 50.1136f, 0.97f },
        { 0.0f, 0.5f, 0.0f, 192000.0, 11528, 3490.91f, 0.74f },
        { 0.0f, 0.5f, 0.0f, 44100.0, 500, 496.0f, 0.74f },    // at most the line length − 4
    };
    for (const auto& c : combs)
    {
        LanePatch comb;
        comb.fx = 4;
        comb.tone = c.tone;
        comb.amt = c.depth;
        const auto v = laneValues (comb, 1.0f, c.drive, c.rate, c.laneLength);
        EXPECT_NEAR (v.combPeriod, c.period, 0.01f) << c.tone << " " << c.rate;
        EXPECT_FLOAT_EQ (v.combFeedback, c.feedback);
        EXPECT_EQ (v.combWhole + v.combFrac, v.combPeriod);
    }

    // Crush: tone 0 keeps 16384 levels and a new value every sample; tone 1 at depth 1 gives
    // 8 levels and holds each value for 41 samples.
    LanePatch crush;
    crush.fx = 3;
    crush.tone = 0.0f;
    crush.amt = 1.0f;
    auto v = laneValues (crush, 1.0f, 0.0f, 44100.0, 2654);
    EXPECT_EQ (v.crushLevels, 16384.0f);
    EXPECT_EQ (v.crushHold, 1.0f);
    crush.tone = 1.0f;
    v = laneValues (crush, 1.0f, 0.0f, 44100.0, 2654);
    EXPECT_FLOAT_EQ (v.crushLevels, 8.0f);
    EXPECT_FLOAT_EQ (v.crushHold, 41.0f);
}

TEST (LaneEffects, LowPassShareAndCutoff)
{
    // Depth 1 and strength 1: the share is min(1, 2.5 × env). On DC the settled low-pass is 1,
    // scaled by 1 / (1 + 0.06 Q).
    struct Case { float env, share; };
    for (const Case c : { Case { 0.5f, 1.0f }, Case { 0.4f, 1.0f }, Case { 0.3f, 0.75f }, Case { 0.1f, 0.25f } })
    {
        LaneRig rig (0, 0.5f, 1.0f);
        rig.holdEnvelope (c.env);
        float y = 0.0f;
        for (int i = 0; i < 20000; ++i)
            y = rig.step (1.0f);
        const float scaled = 1.0f / (1.0f + 0.06f * 10.2f);
        EXPECT_NEAR (y, 1.0f + c.share * (scaled - 1.0f), 1e-4f) << c.env;
    }

    // At env 0.5 the cutoff is filterFreq / 2^1.5 (547.7 Hz at tone 0.5): there the
    // resonant low-pass has a gain of Q, and the scaled output Q / (1 + 0.06 Q) = 6.33.
    auto gainAt = [] (double hz) {
        LaneRig rig (0, 0.5f, 1.0f);
        rig.holdEnvelope (0.5f);
        float peak = 0.0f;
        for (int i = 0; i < 88200; ++i)
        {
            const float y = rig.step (static_cast<float> (0.01 * std::sin (2.0 * M_PI * hz * i / 44100.0)));
            if (i > 66150)
                peak = std::max (peak, std::abs (y));
        }
        return peak / 0.01f;
    };
    EXPECT_NEAR (gainAt (547.7226), 6.3275, 0.02);
    EXPECT_LT (gainAt (520.0), 6.3);
    EXPECT_LT (gainAt (580.0), 6.3);
    EXPECT_LT (gainAt (5477.0), 0.1);
}

TEST (LaneEffects, HighPassRemovesDcAtFullShare)
{
    // Depth 1, env 0.5: share min(1, 2 × 0.5) = 1; cutoff 20 + (filterFreq − 20) / 2.
    LaneRig rig (1, 0.5f, 1.0f);
    rig.holdEnvelope (0.5f);
    float y = 1.0f;
    for (int i = 0; i < 20000; ++i)
        y = rig.step (1.0f);
    EXPECT_NEAR (y, 0.0f, 1e-4f);
}

TEST (LaneEffects, CrushQuantisesAndHolds)
{
    // Tone 0: no audible steps, but scaled by 1.3 and limited to ±1.5.
    {
        LaneRig rig (3, 0.0f, 1.0f);
        rig.holdEnvelope (1.0f);
        EXPECT_NEAR (rig.step (0.5f), 0.65f, 1.0f / 16384.0f);
        EXPECT_EQ (rig.step (1.4f), 1.5f);
        EXPECT_EQ (rig.step (-3.0f), -1.5f);
    }
    // Tone 1, depth 1: a new held value every 41 samples, 8 levels per unit. The counter
    // starts at 0, so the first value is taken on the 41st sample.
    LaneRig rig (3, 1.0f, 1.0f);
    rig.holdEnvelope (1.0f);
    struct Case { int from, to; float value; };
    const Case cases[] = { { 0, 39, 0.0f }, { 40, 80, 0.5f }, { 81, 121, 1.0f }, { 122, 150, 1.5f } };
    std::vector<float> out;
    for (int i = 0; i <= 150; ++i)
        out.push_back (rig.step (0.01f * (float) i));  // held 0.40 → 0.52 × 8 = 4.16 → 4 / 8
    for (const auto& c : cases)
        for (int i = c.from; i <= c.to; ++i)
            EXPECT_EQ (out[(size_t) i], c.value) << i;
}

TEST (LaneEffects, StutterAndReverseFadeAShortGrain)
{
    // A 16-sample grain fades over 4 samples at each end.
    const float fades[16] = { 0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f };
    for (int fx : { 2, 7 })
    {
        LaneRig rig (fx, 0.0f, 1.0f);
        for (int i = 0; i < 16; ++i)
            rig.history[0][(size_t) (100 + i)] = rig.history[1][(size_t) (100 + i)] = 1.0f + (float) i;
        rig.holdEnvelope (1.0f);
        rig.state.grainLen = 16;
        rig.state.grainStart = 100;
        for (int round = 0; round < 2; ++round)
            for (int p = 0; p < 16; ++p)
            {
                const float source = 1.0f + (float) (fx == 2 ? p : 15 - p);
                EXPECT_EQ (rig.step (0.0f), fades[p] * source) << fx << " " << p;
            }
    }

    // A grain wrapping around the end of the history reads from its start.
    LaneRig rig (2, 0.0f, 1.0f);
    const int n = rig.context.historyLength;
    rig.history[0][(size_t) (n - 1)] = rig.history[1][(size_t) (n - 1)] = 0.5f;
    rig.history[0][0] = rig.history[1][0] = -0.5f;
    rig.holdEnvelope (1.0f);
    rig.state.grainLen = 64;
    rig.state.grainStart = n - 16;   // past the 16-sample fade at positions 15 and 16
    for (int p = 0; p < 15; ++p)
        rig.step (0.0f);
    EXPECT_EQ (rig.step (0.0f), 0.5f);
    EXPECT_EQ (rig.step (0.0f), -0.5f);

    // A grain too short for the effect passes the pair.
    LaneRig shortGrain (8, 0.0f, 1.0f);
    shortGrain.holdEnvelope (1.0f);
    shortGrain.state.grainLen = 20;
    EXPECT_EQ (shortGrain.step (0.3f), 0.3f);
}

TEST (LaneEffects, TapeStopSlowsAlongItsCurve)
{
    // Speed at the middle of the slow-down: 0.5^0.35 at tone 0, 0.5^2.85 at tone 1.
    struct Case { float tone; double speed; };
    for (const Case c : { Case { 0.0f, 0.7845840978967508 }, Case { 1.0f, 0.1386961840084806 } })
    {
        LaneRig rig (6, c.tone, 1.0f);
        rig.holdEnvelope (1.0f);
        rig.state.tapeLen = 1000;
        rig.state.tapeElapsed = 500;
        rig.state.tapePos = 100.0;
        rig.step (0.0f);
        EXPECT_NEAR (rig.state.tapePos - 100.0, c.speed, 1e-6) << c.tone;
    }

    // The head starts at full speed, comes to rest after tapeLen samples and stays there;
    // it reads the history interpolated between neighbours.
    LaneRig rig (6, 0.5f, 1.0f);
    for (int i = 0; i < 2000; ++i)
        rig.history[0][(size_t) i] = rig.history[1][(size_t) i] = 0.001f * (float) i;
    rig.holdEnvelope (1.0f);
    rig.state.tapeLen = 400;
    rig.state.tapePos = 10.0;
    EXPECT_FLOAT_EQ (rig.step (0.0f), 0.010f);
    EXPECT_EQ (rig.state.tapePos, 11.0);
    for (int i = 1; i < 400; ++i)
        rig.step (0.0f);
    const double rest = rig.state.tapePos;
    EXPECT_LT (rest, 10.0 + 400.0);
    const float held = rig.step (0.0f);
    EXPECT_EQ (rig.state.tapePos, rest);
    EXPECT_EQ (rig.step (0.0f), held);
    const auto i0 = static_cast<int> (rest);
    EXPECT_NEAR (held, 0.001f * (float) i0 + (float) (rest - i0) * 0.001f, 1e-6f);
}

TEST (LaneEffects, FreezeCrossfadesTwoHeads)
{
    // Constant history: the two heads' weights always sum to one.
    LaneRig rig (8, 0.0f, 1.0f);
    for (auto& h : rig.history)
        std::fill (h.begin(), h.end(), 0.25f);
    rig.holdEnvelope (1.0f);
    rig.state.grainLen = 441;
    rig.state.grainStart = 1000;
    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (rig.step (0.9f), 0.25f, 1e-6f);
}

TEST (LaneEffects, CombRingsAtItsPeriodAndForgetsNothingBetweenChops)
{
    // An impulse comes back after the period with the feedback's share (through tanh).
    LaneRig rig (4, 1.0f, 1.0f);   // 50.11 samples
    rig.holdEnvelope (1.0f);
    std::vector<float> out;
    out.push_back (rig.step (0.5f));
    for (int i = 1; i < 120; ++i)
        out.push_back (rig.step (0.0f));
    const float gain = 1.0f - 0.6f * rig.values.combFeedback;
    EXPECT_FLOAT_EQ (out[0], gain * std::tanh (0.5f));
    for (int i = 1; i < 50; ++i)
        EXPECT_EQ (out[(size_t) i], 0.0f) << i;
    EXPECT_GT (std::abs (out[50]) + std::abs (out[51]), 0.05f);

    // Idle: the line keeps its contents and its write index.
    const int write = rig.state.combWrite;
    rig.state.stage = LaneState::Idle;
    for (int i = 0; i < 100; ++i)
        rig.step (0.7f);
    EXPECT_EQ (rig.state.combWrite, write);
}

TEST (LaneEffects, EffectChangedMidChopCarriesTheChopOn)
{
    // Lane 1 stutters (hand trigger), then becomes a crush at tone 0: the chop goes on with
    // the stutter's hold, now as a crush (0.5 leaves as 0.65 at full amount).
    Patch p = silentPatch();
    fullDepthLane (p, 1, 2);
    p.lanes[1].tone = 0.0f;
    Harness h (p);
    h.source = [] (int64_t, float& l, float& r) { l = r = 0.5f; };
    h.run (64, { noteOn (0, 49) });
    h.run (64);
    const int holdBefore = h.engine.lanes[1].holdLeft;
    ASSERT_EQ (h.engine.lanes[1].stage, Engine::Hold);

    h.patch.lanes[1].fx = 3;
    h.run (64);
    EXPECT_EQ (h.engine.lanes[1].holdLeft, holdBefore - 64);
    EXPECT_EQ (h.engine.lanes[1].stage, Engine::Hold);
    for (float y : h.left)
        EXPECT_NEAR (y, 0.65f, 1.0f / 16384.0f);
}

TEST (LaneEffects, MuteSilencesTheLanesAfterIt)
{
    Patch p = silentPatch();
    fullDepthLane (p, 0, 5);
    p.lanes[1].fx = 3;         // a crush after it, working on silence
    p.lanes[1].tone = 0.0f;
    p.lanes[1].amt = 1.0f;
    Harness h (p);
    h.source = [] (int64_t i, float& l, float& r) { l = 0.5f; r = -0.3f + 1e-4f * (float) (i % 7); };
    h.run (100, { noteOn (0, 48), noteOn (0, 49) });
    h.run (256);
    for (size_t i = 0; i < h.left.size(); ++i)
    {
        ASSERT_EQ (h.left[i], 0.0f);
        ASSERT_EQ (h.right[i], 0.0f);
    }
}
