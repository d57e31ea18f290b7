#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace nk;

namespace
{
struct Block
{
    explicit Block (int n) : left ((size_t) n, 0.25f), right ((size_t) n, -0.25f) {}
    std::vector<float> left, right;
};

Patch defaultPatch()
{
    Patch p;
    p.lanes[0].on = true;
    p.lanes[1].on = true;
    p.lanes[1].fx = 2;
    p.lanes[1].sides = 3;
    return p;
}
} // namespace

TEST (EngineFrame, PrepareSizesBuffers)
{
    struct Case { double rate; int history, lane; };
    const Case cases[] = { { 44100.0, 176408, 2654 }, { 48000.0, 192008, 2888 } };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (c.rate);
        EXPECT_EQ (e.historyLength, c.history);
        EXPECT_EQ (e.laneBufferLength, c.lane);
        for (auto& h : e.inputHistory)
            EXPECT_EQ ((int) h.size(), c.history);
        for (auto& h : e.outputHistory)
            EXPECT_EQ ((int) h.size(), c.history);
        for (auto& l : e.lanes)
        {
            EXPECT_EQ ((int) l.combL.size(), c.lane);
            EXPECT_EQ ((int) l.combR.size(), c.lane);
        }
        EXPECT_FLOAT_EQ (e.attackStep, 1.0f / (float) (0.0012 * c.rate));
    }
}

// The rate-dependent coefficients, bit for bit. The kick detector's are evaluated wholly in
// single precision (1 − expf of a float quotient), which differs from the double-precision
// value in the last bits: at 44.1 kHz kickLpCoef would be 0x1.15bce8p-6 in double. The attack
// step divides in float by the double product 0.0012 × rate rounded to float (all-float
// arithmetic gives 0x1.1c71c6p-6 at 48 kHz). Values from an independent float32 calculation.
TEST (EngineFrame, RateCoefficientsInTheirPrecision)
{
    struct Case { double rate; float attackStep, kickLp, fastAtt, fastRel, slowRel; };
    const Case cases[] = {
        { 44100.0, 0x1.359972p-6f, 0x1.15bdp-6f, 0x1.6b388p-5f, 0x1.8c2p-11f, 0x1.7c8p-14f },
        { 48000.0, 0x1.1c71c8p-6f, 0x1.feb28p-7f, 0x1.4e51ep-5f, 0x1.6bf8p-11f, 0x1.5d8p-14f },
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (c.rate);
        EXPECT_EQ (e.attackStep, c.attackStep) << c.rate;
        EXPECT_EQ (e.kickLpCoef, c.kickLp) << c.rate;
        EXPECT_EQ (e.fastAtt, c.fastAtt) << c.rate;
        EXPECT_EQ (e.fastRel, c.fastRel) << c.rate;
        EXPECT_EQ (e.slowAtt, c.fastRel) << c.rate;
        EXPECT_EQ (e.slowRel, c.slowRel) << c.rate;
    }
}

TEST (EngineFrame, ConstructionValuesBeforeAnyBlock)
{
    Engine e;
    EXPECT_EQ (e.turnPosition.load(), 0.0);
    EXPECT_EQ (e.displayBpm.load(), 120.0);
    EXPECT_FALSE (e.fillActive.load());
    EXPECT_EQ (e.heldGlobalEffectView.load(), -1);
    EXPECT_EQ (e.sceneRequest.load(), -1);
    for (auto& c : e.chopCount)
        EXPECT_EQ (c.load(), 0);
    EXPECT_EQ (e.historyLength, 1);
    EXPECT_TRUE (e.inputHistory[0].empty());
}

TEST (EngineFrame, UnpreparedEngineLeavesAudioAlone)
{
    Engine e;
    Block b (64);
    e.process (defaultPatch(), 0.0, 120.0, b.left.data(), b.right.data(), 64, nullptr, 0);
    EXPECT_EQ (b.left[10], 0.25f);
    EXPECT_EQ (e.displayBpm.load(), 120.0);
}

TEST (EngineFrame, PublishedValuesSurviveASecondPrepare)
{
    Engine e;
    e.prepare (44100.0);
    Patch p = defaultPatch();
    p.fyll = true;
    Block b (256);
    e.process (p, 6.0, 133.0, b.left.data(), b.right.data(), 256, nullptr, 0);
    e.chopCount[2].store (7);
    e.kickPatternView[3].store (0.5f);
    e.pumpView.store (0.25f);
    e.heldGlobalEffectView.store (38);

    e.prepare (48000.0);
    EXPECT_EQ (e.turnPosition.load(), 1.5);
    EXPECT_EQ (e.displayBpm.load(), 133.0);
    EXPECT_TRUE (e.fillActive.load());
    EXPECT_EQ (e.chopCount[2].load(), 7);
    EXPECT_EQ (e.kickPatternView[3].load(), 0.5f);
    EXPECT_EQ (e.pumpView.load(), 0.25f);
    EXPECT_EQ (e.heldGlobalEffectView.load(), 38);
}

TEST (EngineFrame, EmptyBlockChangesNothing)
{
    Engine e;
    e.prepare (44100.0);
    e.process (defaultPatch(), 8.0, 150.0, nullptr, nullptr, 0, nullptr, 0);
    e.process (defaultPatch(), 8.0, 150.0, nullptr, nullptr, -5, nullptr, 0);
    EXPECT_EQ (e.displayBpm.load(), 120.0);
    EXPECT_FALSE (e.havePrevPos);
}

TEST (EngineFrame, TurnPositionsAndStepLengths)
{
    Engine e;
    e.prepare (44100.0);
    Patch p = defaultPatch();
    p.lanes[2].sides = 0;  // counts as one corner
    p.lanes[3].sides = 16;
    const auto f = e.beginBlock (p, 2.0, 120.0, 441);
    EXPECT_DOUBLE_EQ (f.beatsPerSample, 120.0 / 60.0 / 44100.0);
    EXPECT_DOUBLE_EQ (e.samplesPerBeat, 22050.0);
    EXPECT_DOUBLE_EQ (f.t0, 0.5);
    EXPECT_DOUBLE_EQ (f.t1, (441 * (120.0 / 60.0 / 44100.0) + 2.0) / 4.0);
    // One turn of four beats at 120 BPM is 88200 samples.
    EXPECT_FLOAT_EQ (e.lanes[0].samplesPerStep, 88200.0f / 4.0f);
    EXPECT_FLOAT_EQ (e.lanes[1].samplesPerStep, 88200.0f / 3.0f);
    EXPECT_FLOAT_EQ (e.lanes[2].samplesPerStep, 88200.0f);
    EXPECT_FLOAT_EQ (e.lanes[3].samplesPerStep, 88200.0f / 16.0f);

    // A tempo below 20 counts as 20 for the samples per beat.
    e.beginBlock (p, 2.0, 10.0, 441);
    EXPECT_DOUBLE_EQ (e.samplesPerBeat, 44100.0 * 60.0 / 20.0);
}

TEST (EngineFrame, BlockValuesFromMacroChaosAndFill)
{
    struct Case { float makro, kaos; bool fyll; float amtScale, drive, chaos; };
    const Case cases[] = {
        { 0.5f, 0.0f, false, 0.875f, 0.0f, 0.0f },
        { 0.0f, 0.0f, false, 0.25f, 0.0f, 0.0f },
        { 1.0f, 0.5f, true, 1.5f, 1.0f, 1.0f },
        { 0.8f, 0.1f, false, 1.25f, 0.6f, 0.4f },
        { 0.5f, 0.0f, true, 0.875f, 0.0f, 0.35f },
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (44100.0);
        Patch p = defaultPatch();
        p.makro = c.makro;
        p.kaos = c.kaos;
        p.fyll = c.fyll;
        const auto f = e.beginBlock (p, 0.0, 120.0, 64);
        EXPECT_FLOAT_EQ (f.amtScale, c.amtScale);
        EXPECT_FLOAT_EQ (f.drive, c.drive);
        EXPECT_NEAR (f.effChaos, c.chaos, 1e-6f);
        EXPECT_EQ (f.fill, c.fyll);
    }
}

TEST (EngineFrame, PhraseFillFollowsTheRealBeatPosition)
{
    Engine e;
    e.prepare (44100.0);
    Patch p = defaultPatch();
    p.phraseBars = 4;
    struct Case { double beat; bool fill; };
    const Case cases[] = {
        { 0.0, false }, { 11.99, false }, { 12.0, true }, { 15.9, true }, { 16.0, false },
        { 28.0, true }, { 31.99, true }, { 32.0, false }, { -4.0, true }, { -0.01, true }, { -4.01, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (e.beginBlock (p, c.beat, 120.0, 32).fill, c.fill) << c.beat;
        EXPECT_EQ (e.fillActive.load(), c.fill);
    }

    // Note 39 and the switch give fill anywhere; with the speed notes the turn moves but
    // phrase fill still follows the real beat position.
    p.phraseBars = 0;
    e.noteHeld[39] = true;
    EXPECT_TRUE (e.beginBlock (p, 1.0, 120.0, 32).fill);
    e.noteHeld[39] = false;
    p.fyll = true;
    EXPECT_TRUE (e.beginBlock (p, 1.0, 120.0, 32).fill);
}

TEST (EngineFrame, JumpGuard)
{
    Engine e;
    e.prepare (44100.0);
    Patch p = defaultPatch();
    const int n = 512;
    const double bps = 120.0 / 60.0 / 44100.0;

    double beat = 0.0;
    EXPECT_FALSE (e.beginBlock (p, beat, 120.0, n).schedule) << "first block after prepare";
    beat += n * bps;
    EXPECT_TRUE (e.beginBlock (p, beat, 120.0, n).schedule);
    beat += n * bps;

    // Changing the turn length from 4 to 8 beats moves the turn position: that block does not
    // schedule, the next one does.
    beat = 16.0;
    e.beginBlock (p, beat - n * bps, 120.0, n);
    p.beatsPerTurn = 8.0;
    auto f = e.beginBlock (p, beat, 120.0, n);
    EXPECT_FALSE (f.schedule);
    EXPECT_DOUBLE_EQ (f.t0, 2.0);
    beat += n * bps;
    EXPECT_TRUE (e.beginBlock (p, beat, 120.0, n).schedule);

    // A jump within 0.02 turn is tolerated; a larger one is not.
    beat += n * bps + 0.02 * 8.0 * 0.99;
    EXPECT_TRUE (e.beginBlock (p, beat, 120.0, n).schedule);
    beat += n * bps + 0.02 * 8.0 * 1.5;
    EXPECT_FALSE (e.beginBlock (p, beat, 120.0, n).schedule);

    // A prepare forgets the previous position.
    e.prepare (44100.0);
    EXPECT_FALSE (e.beginBlock (p, beat + n * bps, 120.0, n).schedule);
}

TEST (EngineFrame, SpeedNotes)
{
    Engine e;
    e.prepare (44100.0);
    Patch p = defaultPatch();
    const double bps = 120.0 / 60.0 / 44100.0;
    const int n = 441;           // 0.02 beat per block
    const int blocksPerBeat = 50;

    double beat = 0.0;
    e.beginBlock (p, beat, 120.0, n);
    beat += n * bps;

    // Hold 37 for one beat of a four-beat turn: the engine runs a quarter turn ahead.
    e.noteHeld[37] = true;
    Engine::Frame f;
    for (int i = 0; i < blocksPerBeat; ++i)
    {
        f = e.beginBlock (p, beat, 120.0, n);
        EXPECT_TRUE (f.schedule);
        beat += n * bps;
    }
    EXPECT_NEAR (f.t1 - beat / 4.0, 0.25, 1e-9);
    EXPECT_EQ (e.rateMultiplier, 2.0);

    // Release: back to the real position at once, and that block does not schedule.
    e.noteHeld[37] = false;
    f = e.beginBlock (p, beat, 120.0, n);
    EXPECT_FALSE (f.schedule);
    EXPECT_DOUBLE_EQ (f.t0, beat / 4.0);
    EXPECT_DOUBLE_EQ (e.turnPosition.load(), beat / 4.0);
    beat += n * bps;

    // 37 and 41 together: double speed; 41 alone: half speed.
    e.noteHeld[37] = e.noteHeld[41] = true;
    f = e.beginBlock (p, beat, 120.0, n);
    EXPECT_NEAR (f.t1 - f.t0, 2.0 * n * bps / 4.0, 1e-12);
    beat += n * bps;
    e.noteHeld[37] = false;
    f = e.beginBlock (p, beat, 120.0, n);
    EXPECT_NEAR (f.t1 - f.t0, 0.5 * n * bps / 4.0, 1e-12);
    EXPECT_EQ (e.rateMultiplier, 0.5);
}

TEST (EngineFrame, PassesAudioUnchangedWhileNothingSounds)
{
    Engine e;
    e.prepare (44100.0);
    Block b (300);
    e.process (defaultPatch(), 0.0, 120.0, b.left.data(), b.right.data(), 300, nullptr, 0);
    e.process (defaultPatch(), 300 * 2.0 / 44100.0, 120.0, b.left.data(), b.right.data(), 300, nullptr, 0);
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ (b.left[(size_t) i], 0.25f);
        ASSERT_EQ (b.right[(size_t) i], -0.25f);
    }
}
