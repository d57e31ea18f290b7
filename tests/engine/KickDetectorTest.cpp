#include "DrumSignal.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace nk;
using namespace nktest;

namespace
{
// A kick alone: a decaying 55 Hz sine burst with a click, starting at the given samples.
struct KickBursts
{
    std::vector<int64_t> onsets;
    void operator() (int64_t i, float& l, float& r) const
    {
        float v = 0.0f;
        for (auto on : onsets)
            if (i >= on)
            {
                const double t = static_cast<double> (i - on) / 44100.0;
                v += static_cast<float> (0.9 * std::exp (-t * 18.0) * std::sin (2.0 * M_PI * 55.0 * t)
                                         + (t < 0.001 ? 0.3 * (1.0 - t / 0.001) : 0.0));
            }
        l = r = v;
    }
};

// Counts detections sample by sample (the counter restarts at 0 on the detection's sample).
int detections (Harness& h, int64_t until)
{
    int count = 0;
    while (h.position < until)
    {
        h.run (1);
        count += h.engine.samplesSinceKick == 0 ? 1 : 0;
    }
    return count;
}
} // namespace

TEST (KickDetector, LearnsFourOnTheFloorInThreeBars)
{
    Harness h (44100.0);
    h.patch = silentPatch();
    h.source = DrumSignal {};   // kicks, snares and hats at 120 BPM
    h.runUntil (h.sampleAtBeat (11.99), 512);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (h.engine.kickPattern[slot], slot % 4 == 0 ? 0.875f : 0.0f) << slot;
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (h.engine.kickPatternView[slot].load(), h.engine.kickPattern[slot]);

    // A fourth bar goes on climbing: 0.9375.
    h.runUntil (h.sampleAtBeat (15.99), 512);
    EXPECT_EQ (h.engine.kickPattern[8], 0.9375f);
}

TEST (KickDetector, BarChangesWeakenOnlyAfterAFinishedBar)
{
    // Silence; slot 2 set by hand. Only the step from a bar to the next one weakens it.
    struct Case { double toBeat; float expected; };
    const Case cases[] = {
        { 32.5, 0.3f },   // bar 7 → 8
        { 8.5, 0.5f },    // bar 7 → 2: a jump backwards
        { 44.5, 0.5f },   // bar 7 → 11: a jump forwards
        { 29.5, 0.5f },   // still bar 7
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (44100.0);
        const Patch p = silentPatch();
        std::vector<float> l (64, 0.0f), r (64, 0.0f);
        e.process (p, 28.5, 120.0, l.data(), r.data(), 64, nullptr, 0);
        e.kickPattern[2] = 0.5f;
        e.process (p, c.toBeat, 120.0, l.data(), r.data(), 64, nullptr, 0);
        EXPECT_FLOAT_EQ (e.kickPattern[2], c.expected) << c.toBeat;
    }

    // Silence decays a learned slot by 0.6 per bar.
    Harness h (44100.0);
    h.patch = silentPatch();
    h.run (1);
    h.engine.kickPattern[5] = 1.0f;
    h.runUntil (h.sampleAtBeat (8.5), 1024);
    EXPECT_FLOAT_EQ (h.engine.kickPattern[5], 0.36f);
}

TEST (KickDetector, OnsetsWithin90MsCountOnce)
{
    struct Case { int gapMs, count; };
    for (const Case c : { Case { 60, 1 }, Case { 150, 2 } })
    {
        Harness h (44100.0);
        h.patch = silentPatch();
        h.source = KickBursts { { 10000, 10000 + c.gapMs * 441 / 10 } };
        h.run (1);
        EXPECT_EQ (detections (h, 30000), c.count) << c.gapMs;
    }
}

TEST (KickDetector, SlotIsTheSixteenthNearestTo4MsBeforeDetection)
{
    // A kick beginning just before beat 4 is detected a few samples later, still in bar 0:
    // 4 ms back it belongs to sixteenth 16, slot 0, which is then not weakened by bar 1.
    Harness h (44100.0);
    h.patch = silentPatch();
    const int64_t onset = h.sampleAtBeat (3.985);
    h.source = KickBursts { { onset } };
    h.runUntil (onset, 512);
    int64_t detectedAt = -1;
    while (detectedAt < 0 && h.position < onset + 2000)
    {
        h.run (1);
        if (h.engine.samplesSinceKick == 0)
            detectedAt = h.position - 1;
    }
    ASSERT_GE (detectedAt, 0);
    ASSERT_LT (h.beatAt (detectedAt), 4.0);
    EXPECT_EQ (h.engine.kickPattern[0], 0.5f);
    EXPECT_TRUE (h.engine.kickInBar[0]);
    h.runUntil (h.sampleAtBeat (4.2), 64);
    EXPECT_EQ (h.engine.kickPattern[0], 0.5f);
    EXPECT_EQ (h.engine.kickPattern[15], 0.0f);
}

TEST (KickDetector, PumpEnvelopeDecaysOverAFifthOfABeat)
{
    // Detection sample: 1 × pumpDecay; 80 ms later (0.16 beat at 120 BPM) about 1/e.
    const float pumpDecay = static_cast<float> (std::exp (-1.0 / 3528.0));
    Harness h (44100.0);
    h.patch = silentPatch();
    h.source = KickBursts { { 5000 } };
    h.run (1);
    while (h.engine.samplesSinceKick != 0 && h.position < 10000)
        h.run (1);
    EXPECT_EQ (h.engine.pumpEnvelope, pumpDecay);
    EXPECT_EQ (h.engine.pumpView.load(), pumpDecay);
    h.run (3527);
    EXPECT_NEAR (h.engine.pumpView.load(), 0.3679f, 1e-3f);

    // Silence never detects a kick.
    Harness quiet (44100.0);
    quiet.patch = silentPatch();
    quiet.runUntil (44100, 4096);
    EXPECT_EQ (quiet.engine.pumpView.load(), 0.0f);
    EXPECT_GT (quiet.engine.samplesSinceKick, 44100);
}
