// The wheel and the strip against the real engine: the engine runs block by block, one sample
// per block, and every chop it fires is recorded with its sample. Each step the views show as
// a chop must be a chop the engine fired at the sample where that step's time falls, each
// step they show as muted must be one the engine did not fire, and the strip's turns together
// must hold every chop the engine fired.

#include "editor/views/Strip.h"
#include "editor/views/ViewInputs.h"
#include "editor/views/Wheel.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double bpm = 120.0;

struct Probe
{
    double turn;
    bool fill;
};

struct EngineRun
{
    nk::Patch patch;
    double startBeat;
    int64_t numSamples;
    double bps = bpm / 60.0 / sampleRate; // as the engine forms it
    std::map<int64_t, int> chops[4];       // sample → chops fired there
    std::map<int64_t, Probe> probes;       // published values after chosen blocks
    float kickView[16] {};

    // The turn positions of block j's start and end, as the engine's block frame forms them.
    double beat (int64_t j) const { return startBeat + static_cast<double> (j) * bps; }
    double t0 (int64_t j) const { return beat (j) / patch.beatsPerTurn; }
    double t1 (int64_t j) const { return (1 * bps + beat (j)) / patch.beatsPerTurn; }

    double stepCoordinate (int lane, double t) const
    {
        const auto& lp = patch.lanes[lane];
        return nk::geo::stepCoordinate (t, lp.rot, lp.spin, nk::geo::clampSides (lp.sides));
    }

    // The block (one sample) whose interval of step coordinates holds a step time, or -1.
    int64_t sampleOf (int lane, double time) const
    {
        int64_t lo = 0, hi = numSamples - 1;
        if (stepCoordinate (lane, t0 (lo)) > time)
            return -1;
        while (lo < hi)
        {
            const int64_t mid = (lo + hi + 1) / 2;
            if (stepCoordinate (lane, t0 (mid)) <= time)
                lo = mid;
            else
                hi = mid - 1;
        }
        return time < stepCoordinate (lane, t1 (lo)) ? lo : -1;
    }

    // Runs every sample as its own block, recording the chops of each block, the published
    // turn position and fill after the probe blocks, and calling afterBlock (engine, j).
    template <typename AfterBlock>
    void run (const std::vector<int64_t>& probeSamples, AfterBlock&& afterBlock)
    {
        nk::Engine engine;
        engine.prepare (sampleRate);
        size_t nextProbe = 0;
        for (int64_t j = 0; j < numSamples; ++j)
        {
            float l = 0.0f, r = 0.0f;
            int before[4];
            for (int lane = 0; lane < 4; ++lane)
                before[lane] = engine.chopCount[lane].load();
            engine.process (patch, beat (j), bpm, &l, &r, 1, nullptr, 0);
            for (int lane = 0; lane < 4; ++lane)
                if (const int n = engine.chopCount[lane].load() - before[lane]; n > 0)
                    chops[lane][j] += n;
            if (nextProbe < probeSamples.size() && probeSamples[nextProbe] == j)
            {
                probes[j] = { engine.turnPosition.load(), engine.fillActive.load() };
                ++nextProbe;
            }
            afterBlock (engine, j);
        }
    }

    // A sample whose block lies wholly inside the turns [first, last + 1).
    bool inside (int64_t j, int firstTurn, int lastTurn) const
    {
        return j >= 0 && t0 (j) >= firstTurn && t1 (j) <= lastTurn + 1;
    }

    nk::geo::Global global (bool fill) const { return makeViewInputs (patch, fill, 0.0).global; }
};

double frac (double x) { return x - std::floor (x); }

struct Tally
{
    int chops = 0, dropped = 0, conditioned = 0, kickGuarded = 0;
};

// The strip over the whole turns first..last against the engine's chops.
Tally checkStrip (const EngineRun& run, int firstTurn, int lastTurn, bool fill, bool kickGuard, int64_t fromSample = 0)
{
    Tally tally;
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto& lp = run.patch.lanes[lane];
        std::map<int64_t, int> shown;
        for (int turn = firstTurn; turn <= lastTurn; ++turn)
        {
            const auto row = Strip::computeRow (lane, lp, run.global (fill), fill, turn + 0.5, run.patch.beatsPerTurn,
                                                kickGuard, run.kickView);
            for (int i = 0; i < row.numSteps; ++i)
            {
                const auto& st = row.steps[i];
                const int64_t j = run.sampleOf (lane, st.time);
                EXPECT_GE (j, 0) << "lane " << lane << " step " << st.step;
                if (! run.inside (j, firstTurn, lastTurn) || j < fromSample)
                    continue;

                if (st.mute == Strip::Mute::none)
                {
                    ++shown[j];
                    ++tally.chops;
                    // The cell holds the turn position of the chop's sample.
                    const double a = (run.t0 (j) - turn) * 32.0, b = (run.t1 (j) - turn) * 32.0;
                    EXPECT_GE (st.cell, std::max (0, (int) std::floor (a))) << "lane " << lane << " step " << st.step;
                    EXPECT_LE (st.cell, std::min (31, (int) std::floor (b))) << "lane " << lane << " step " << st.step;
                    EXPECT_TRUE (row.chop[st.cell]);
                }
                else
                {
                    EXPECT_EQ (run.chops[lane].count (j), 0u) << "lane " << lane << " muted step " << st.step << " fired";
                    EXPECT_TRUE (row.muted[st.cell]);
                    tally.dropped += st.mute == Strip::Mute::dropout;
                    tally.conditioned += st.mute == Strip::Mute::condition;
                    tally.kickGuarded += st.mute == Strip::Mute::kickGuard;
                }
            }
        }

        std::map<int64_t, int> fired;
        for (const auto& [j, n] : run.chops[lane])
            if (run.inside (j, firstTurn, lastTurn) && j >= fromSample)
                fired[j] = n;
        EXPECT_EQ (shown, fired) << "lane " << lane << ": the strip's chops are the engine's";
    }
    return tally;
}

// The wheel at each probe against the engine's chops.
void checkWheel (const EngineRun& run, int firstTurn, int lastTurn)
{
    int corners = 0, mutedCorners = 0;
    for (const auto& [probeSample, probe] : run.probes)
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto& lp = run.patch.lanes[lane];
            if (! lp.on)
                continue;
            const auto poly = Wheel::cornerPhases (lane, lp, run.global (probe.fill), probe.fill, probe.turn);
            for (int i = 0; i < poly.count; ++i)
            {
                const auto& c = poly.corners[i];
                const int64_t j = run.sampleOf (lane, c.time);
                if (! run.inside (j, firstTurn, lastTurn))
                    continue;
                if (c.muted())
                {
                    EXPECT_EQ (run.chops[lane].count (j), 0u) << "lane " << lane << " muted corner " << c.step << " fired";
                    ++mutedCorners;
                    continue;
                }
                EXPECT_EQ (run.chops[lane].count (j), 1u) << "lane " << lane << " corner " << c.step;
                ++corners;

                // The corner stands where the wheel turns the chop's moment to at this turn
                // position: the phase of that moment less the spin's drift in between.
                const double tau = run.t0 (j);
                const double spin = lp.spin;
                const double expected = frac (tau - spin * (tau - probe.turn) / 8.0);
                const double d = std::abs (c.phase - expected);
                EXPECT_LE (std::min (d, 1.0 - d), (run.t1 (j) - tau) * 1.125 + 1e-9)
                    << "lane " << lane << " corner " << c.step;
            }
        }
    EXPECT_GT (corners, 50);
    EXPECT_GT (mutedCorners, 5);
}

nk::Patch busyPatch (bool fill)
{
    nk::Patch p;
    const struct { int sides; float rot, spin; int cond; } lanes[4] = {
        { 16, 0.1f, -1.0f, 0 },  // every turn
        { 5, 0.3f, 0.5f, 1 },    // "1:2"
        { 7, 0.0f, 0.0f, 4 },    // "2:4"
        { 3, 0.7f, -0.3f, 7 },   // "FYLL"
    };
    for (int i = 0; i < 4; ++i)
    {
        p.lanes[i].on = true;
        p.lanes[i].sides = lanes[i].sides;
        p.lanes[i].rot = lanes[i].rot;
        p.lanes[i].spin = lanes[i].spin;
        p.lanes[i].cond = lanes[i].cond;
    }
    p.beatsPerTurn = 2.0;
    p.svang = 0.6f;
    p.kaos = 0.45f;
    p.makro = 0.7f; // the macro adds 0.15 to the chaos
    p.loopTurns = 2;
    p.dejavu = 0.7f;
    p.fyll = fill;
    p.kspar = false;
    p.linjar = false;
    return p;
}
} // namespace

TEST (ViewsAgreeWithTheEngine, ChopsOfEveryTurnWithChaosGrooveDejaVuAndConditions)
{
    for (bool fill : { false, true })
    {
        EngineRun run;
        run.patch = busyPatch (fill);
        // Turns −1 .. 4 of two beats, from a few samples before turn −1 (the first block never
        // schedules) to a few after turn 5.
        run.startBeat = -2.0 - 10 * run.bps;
        run.numSamples = 6 * 44100 + 20;

        std::vector<int64_t> probeSamples;
        for (int64_t j = 500; j < run.numSamples - 44100; j += 6301)
            probeSamples.push_back (j);
        run.run (probeSamples, [] (nk::Engine&, int64_t) {});

        const auto tally = checkStrip (run, -1, 4, fill, false);
        EXPECT_GT (tally.chops, 100) << fill;
        EXPECT_GT (tally.dropped, 5) << fill;
        EXPECT_GT (tally.conditioned, 5) << fill;
        checkWheel (run, -1, 4);

        // Every turn's fill seen by the views is the engine's.
        for (const auto& [j, probe] : run.probes)
            EXPECT_EQ (probe.fill, fill);
    }
}

TEST (ViewsAgreeWithTheEngine, KickGuardPreviewMutesTheChopsTheLearnedPatternHoldsBack)
{
    EngineRun run;
    run.patch = busyPatch (false);
    run.patch.beatsPerTurn = 4.0; // one bar per turn
    run.patch.kspar = true;
    run.patch.lanes[2].cond = 0;
    run.patch.lanes[2].sides = 12;
    run.startBeat = -10 * run.bps;
    run.numSamples = 2 * 44100; // turn 0 only: the learner weakens the pattern when bar 1 begins

    // Once the learner is in bar 0, give it a pattern: strong on 0, 4, 6, 10, 12, 14; the
    // threshold 0.45 itself on 8.
    const float pattern[16] = { 1.0f, 0, 0, 0, 0.9f, 0, 0.6f, 0, 0.45f, 0, 0.5f, 0, 0.8f, 0, 0.7f, 0 };
    int64_t setAt = -1;
    run.run ({}, [&] (nk::Engine& engine, int64_t j) {
        if (setAt < 0 && run.beat (j) >= 0.0)
        {
            std::copy (std::begin (pattern), std::end (pattern), std::begin (engine.kickPattern));
            setAt = j;
        }
        if (j == run.numSamples - 1)
            for (int s = 0; s < 16; ++s)
                run.kickView[s] = engine.kickPatternView[s].load();
    });
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (run.kickView[i], pattern[i]) << "the published pattern is the one set";

    const auto tally = checkStrip (run, 0, 0, false, true, setAt + 1);
    EXPECT_GT (tally.kickGuarded, 5);
    EXPECT_GT (tally.chops, 10);
}
