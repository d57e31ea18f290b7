#include "EngineHarness.h"
#include "engine/OutputStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nk;
using namespace nktest;

namespace
{
// A slow ramp: every sample tells where it came from.
void ramp (int64_t i, float& l, float& r)
{
    l = 1e-6f * static_cast<float> (i);
    r = -l;
}

float rampAt (int64_t i)
{
    return 1e-6f * static_cast<float> (i);
}
} // namespace

TEST (OutputStage, SoftClip)
{
    struct Case { float in, out; };
    const Case cases[] = {
        { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.8f, 0.8f }, { -0.8f, -0.8f },
        { 1.0f, 0.98484686f }, { -1.0f, -0.98484686f }, { 1e9f, 1.2f }, { -1e9f, -1.2f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (softClip (c.in), c.out, 1e-6f) << c.in;

    // Continuous with slope 1 at 0.8, never beyond 1.2.
    EXPECT_NEAR ((softClip (0.8001f) - softClip (0.8f)) / 0.0001f, 1.0f, 1e-2f);
    for (float x = 0.0f; x < 50.0f; x += 0.01f)
        ASSERT_LE (softClip (x), 1.2f);
}

TEST (OutputStage, GlobalEffectLengthsAt120Bpm)
{
    // samplesPerBeat 22050, history 176408.
    struct Case { int note, len; };
    for (const Case c : { Case { 36, 22050 }, Case { 38, 5512 }, Case { 40, 22050 } })
    {
        Harness h (silentPatch());
        h.run (99);
        const int writePos = h.engine.writePos;
        h.run (10, { noteOn (0, c.note) });
        EXPECT_EQ (h.engine.globalLen, c.len) << c.note;
        if (c.note == 36)
        {
            // From the note's own sample, at just under full speed.
            EXPECT_GT (h.engine.globalReadPos, writePos + 9.99);
            EXPECT_LT (h.engine.globalReadPos, writePos + 10.0);
        }
        else
            EXPECT_EQ (h.engine.globalStart, writePos - c.len + 176408);
        EXPECT_EQ (h.engine.globalElapsed, 10);
    }

    // A sixteenth shorter than 64 samples takes 64; a long beat at most half the history.
    Harness slow (8000.0);
    slow.patch = silentPatch();
    slow.bpm = 20.0;
    slow.run (1, { noteOn (0, 40) });
    EXPECT_EQ (slow.engine.globalLen, (8000 * 4 + 8) / 2);
    Harness fast (1000.0);
    fast.patch = silentPatch();
    fast.bpm = 400.0;
    fast.run (1, { noteOn (0, 38) });
    EXPECT_EQ (fast.engine.globalLen, 64);   // a sixteenth of 37 samples
}

TEST (OutputStage, BackwardsPlaysTheLastBeatReversed)
{
    Harness h (silentPatch());
    h.source = ramp;
    h.runUntil (50000, 512);
    const int64_t start = h.position;
    h.run (1, { noteOn (0, 40) });
    h.runUntil (start + 10000, 512);
    h.run (1);
    // Output history holds the mix (the dry ramp here); the head reads start − 1 − p.
    EXPECT_NEAR (h.left[0], rampAt (start - 1 - 10000), 1e-6f);
    EXPECT_NEAR (h.right[0], -rampAt (start - 1 - 10000), 1e-6f);
    // The grain repeats every beat.
    h.runUntil (start + 22050 + 10000, 512);
    h.run (1);
    EXPECT_NEAR (h.left[0], rampAt (start - 1 - 10000), 1e-6f);
}

TEST (OutputStage, FreezeLoopsTheLastSixteenth)
{
    Harness h (silentPatch());
    h.source = ramp;
    h.runUntil (50000, 512);
    const int64_t start = h.position;
    h.run (1, { noteOn (0, 38) });
    // In the middle of a pass the first head has all the weight.
    h.runUntil (start + 2 * 5512 + 2756, 512);
    h.run (1);
    EXPECT_NEAR (h.left[0], rampAt (start - 5512 + 2756), 1e-6f);
}

TEST (OutputStage, BrakeSinksToSilenceAndEndsAfterRelease)
{
    Harness h (silentPatch());
    h.source = [] (int64_t i, float& l, float& r) { l = r = 0.5f * std::sin (0.05f * (float) i); };
    h.runUntil (20000, 512);
    h.run (512, { noteOn (0, 36) });
    EXPECT_EQ (h.engine.heldGlobalEffectView.load(), 36);
    h.runUntil (20000 + 30000, 512);
    h.run (512);
    // (1 − globalMix) × out: the single-precision smoother settles a few millionths below 1.
    for (float y : h.left)
        ASSERT_NEAR (y, 0.0f, 1e-5f);

    // Released: the effect fades over 4 ms and then ends.
    h.run (512, { noteOff (0, 36) });
    h.run (2048);
    EXPECT_EQ (h.engine.lastGlobalNote, -1);
    EXPECT_EQ (h.engine.heldGlobalEffectView.load(), -1);
    float peak = 0.0f;
    for (float y : h.left)
        peak = std::max (peak, std::abs (y));
    EXPECT_GT (peak, 0.45f);
}

TEST (OutputStage, FreezePressedWhileBrakeHeldTakesOverAtOnce)
{
    Harness h (silentPatch());
    h.source = ramp;
    h.runUntil (40000, 512);
    h.run (512, { noteOn (0, 36) });
    h.run (4096);
    const float mixBefore = h.engine.globalMix;
    ASSERT_GT (mixBefore, 0.99f);
    const int writePos = h.engine.writePos;
    h.run (1, { noteOn (0, 38) });
    EXPECT_EQ (h.engine.heldGlobalNote, 38);
    EXPECT_EQ (h.engine.lastGlobalNote, 38);
    EXPECT_EQ (h.engine.globalElapsed, 1);
    EXPECT_EQ (h.engine.globalStart, writePos - 5512);
    EXPECT_GE (h.engine.globalMix, mixBefore);   // no fade between the two
    // The freeze's first sample: its second head, half a grain in.
    EXPECT_NEAR (h.left[0], rampAt (h.position - 1 - 5512 + 2756), 2e-6f);
}

TEST (OutputStage, MixZeroKeepsTheDryPathAndTheBrakeStillActs)
{
    // Four muting lanes chopping hard, mix 0: once the mix has settled, the output is the dry
    // input times the output gain.
    Patch p;
    for (auto& lane : p.lanes)
    {
        lane.on = true;
        lane.fx = 5;
        lane.amt = 1.0f;
        lane.len = 1.0f;
        lane.sides = 16;
    }
    p.mix = 0.0f;
    p.outGain = 0.5f;
    Harness h (p);
    h.source = [] (int64_t i, float& l, float& r) { l = 0.9f * std::sin (0.031f * (float) i); r = -l; };
    h.runUntil (44100, 512);
    h.run (512, { noteOn (0, 48), noteOn (0, 50) });
    for (int i = 0; i < 512; ++i)
    {
        float l, r;
        h.source (h.position - 512 + i, l, r);
        // The single-precision gain smoother settles within about 3e-5 of its target.
        ASSERT_NEAR (h.left[(size_t) i], 0.5f * l, 1e-4f * std::abs (l) + 1e-7f);
        ASSERT_NEAR (h.right[(size_t) i], 0.5f * r, 1e-4f * std::abs (r) + 1e-7f);
    }
    EXPECT_GE (h.chops (0), 9);   // eight steps in half a turn and the hand trigger

    // The brake reads the output history, which holds the dry signal: a beat later, silence.
    h.run (512, { noteOn (0, 36) });
    h.runUntil (h.position + 30000, 512);
    h.run (512);
    for (float y : h.left)
        ASSERT_NEAR (y, 0.0f, 1e-5f);
}

TEST (OutputStage, MixAndGainSmoothOver20Ms)
{
    Harness h (silentPatch());
    h.run (4410);
    h.patch.mix = 0.0f;
    h.patch.outGain = 0.25f;
    h.run (882);
    // 63 % of the way after 882 samples (20 ms).
    EXPECT_NEAR (h.engine.mixSmoothed, 0.36788f, 2e-4f);
    EXPECT_NEAR (h.engine.outGainSmoothed, 0.25f + 0.75f * 0.36788f, 2e-4f);
}

TEST (OutputStage, PumpPushesTheEffectAsideAtTheDetectedKick)
{
    // Lane 0 mutes fully for the whole passage, so the output is dry × (1 − wet) and shows
    // the wet share: mix × (1 − pump × pumpEnvelope).
    Patch p = silentPatch();
    fullDepthLane (p, 0, 5);
    p.lanes[0].sides = 1;
    p.pump = 1.0f;
    Harness h (p);
    h.source = [] (int64_t i, float& l, float& r) {
        const double t = static_cast<double> (i - 20000) / 44100.0;
        l = r = i < 20000 ? 0.0f : static_cast<float> (0.7 * std::exp (-t * 5.0) * std::sin (2.0 * M_PI * 55.0 * t) + 0.05);
    };
    h.run (10000, { noteOn (0, 48) });
    int64_t detected = -1;
    float wetAtDetection = 0.0f;
    while (detected < 0 && h.position < 30000)
    {
        h.run (1);
        if (h.engine.samplesSinceKick == 0)
        {
            detected = h.position - 1;
            float dry, unused;
            h.source (detected, dry, unused);
            wetAtDetection = 1.0f - h.left[0] / dry;
        }
    }
    ASSERT_GE (detected, 0);
    EXPECT_NEAR (wetAtDetection, 1.0 - std::exp (-1.0 / 3528.0), 2e-6);

    // 80 ms later the envelope is down to 1/e and the wet share back to about 63 %.
    h.runUntil (detected + 3528, 512);
    h.run (1);
    float dry, unused;
    h.source (h.position - 1, dry, unused);
    EXPECT_NEAR (1.0f - h.left[0] / dry, 1.0f - 0.3679f, 2e-3f);
}
