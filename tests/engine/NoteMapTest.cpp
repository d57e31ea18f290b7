#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace nk;
using namespace nktest;

TEST (NoteMap, EventCursorRules)
{
    Harness h (silentPatch());
    // Offset −4 counts as 0; notes outside 0..127 are consumed and ignored; an event with a
    // later offset holds back the ones after it; an offset past the block is never applied.
    h.run (10, { noteOn (-4, 49), noteOn (2, 200), noteOn (2, -1), noteOn (5, 48), noteOn (3, 50), noteOn (10, 51) });
    EXPECT_EQ (h.engine.lastChopSample[1], 1);
    EXPECT_EQ (h.engine.lastChopSample[0], 1 + 5);
    EXPECT_EQ (h.engine.lastChopSample[2], 1 + 5);
    EXPECT_EQ (h.chops (3), 0);
    EXPECT_FALSE (h.engine.noteHeld[51]);
    EXPECT_TRUE (h.engine.noteHeld[49]);
    EXPECT_EQ (h.chops (0) + h.chops (1) + h.chops (2), 3);
}


TEST (NoteMap, GlobalNotesAreHeldAndReplaced)
{
    Harness h (silentPatch());
    struct Step { std::vector<MidiEv> events; int held, last; };
    const Step steps[] = {
        { { noteOn (0, 36) }, 36, 36 },
        { { noteOn (5, 40) }, 40, 40 },   // replaces the brake at once
        { { noteOff (1, 36) }, 40, 40 },  // not the held one: only noteHeld changes
        { { noteOn (1, 38), noteOff (3, 38) }, -1, 38 },
    };
    for (const auto& s : steps)
    {
        h.run (16, s.events);
        EXPECT_EQ (h.engine.heldGlobalNote, s.held);
        EXPECT_EQ (h.engine.heldGlobalEffectView.load(), s.held);
        EXPECT_EQ (h.engine.lastGlobalNote, s.last);
    }
    EXPECT_FALSE (h.engine.noteHeld[36]);
}


TEST (NoteMap, SceneRequestsKeepTheLastNote)
{
    Harness h (silentPatch());
    h.run (32, { noteOn (0, 60), noteOn (9, 67), noteOff (12, 62) });
    EXPECT_EQ (h.engine.sceneRequest.load(), 7);
    EXPECT_EQ (h.engine.sceneRequest.exchange (-1), 7);
    h.run (32, { noteOn (0, 59), noteOn (1, 68) });
    EXPECT_EQ (h.engine.sceneRequest.load(), -1);
}


TEST (NoteMap, FillConditionsFollowPhraseFillAndNote39)
{
    // Lane 0 chops only in fill, lane 1 only outside it; steps at beats 0.4, 1.4, 2.4, 3.4 of
    // every bar, clear of the bar lines. Blocks of 441 samples (0.02 beat). Fill raises the
    // effective chaos to 0.35, so some fill steps move or drop out; the others are exact.
    Patch p = silentPatch();
    for (int lane : { 0, 1 })
    {
        p.lanes[lane].on = true;
        p.lanes[lane].rot = 0.1f;
        p.lanes[lane].cond = lane == 0 ? condFill : condNotFill;
    }

    struct Counts { int fill = 0, notFill = 0; };
    auto runBlock = [] (Harness& h, Counts (&counts)[2], const std::vector<MidiEv>& events = {}) {
        const int c0 = h.chops (0), c1 = h.chops (1);
        h.run (441, events);
        Counts* c = counts;
        (h.engine.fillActive.load() ? c[0].fill : c[0].notFill) += h.chops (0) - c0;
        (h.engine.fillActive.load() ? c[1].fill : c[1].notFill) += h.chops (1) - c1;
    };

    // Phrase fill every second bar: bars 1 and 3 of 0..3 are fill bars.
    p.phraseBars = 2;
    {
        Harness h (p);
        Counts counts[2];
        int fillBlocks = 0;
        while (h.position < h.sampleAtBeat (16.0))
        {
            const double beat = h.beatAt (h.position);
            runBlock (h, counts);
            const bool fillBar = ((int) (beat / 4.0 + 1e-9)) % 2 == 1;
            EXPECT_EQ (h.engine.fillActive.load(), fillBar) << beat;
            fillBlocks += fillBar ? 1 : 0;
        }
        EXPECT_EQ (fillBlocks, 400);
        EXPECT_EQ (counts[0].notFill, 0);
        EXPECT_GE (counts[0].fill, 5);
        EXPECT_EQ (counts[1].fill, 0);
        EXPECT_EQ (counts[1].notFill, 8);
    }

    // Note 39 held from beat 4 to beat 8: fill from the block after the note-on to the block
    // with the note-off.
    p.phraseBars = 0;
    Harness h (p);
    Counts counts[2];
    while (h.position < h.sampleAtBeat (4.0))
        runBlock (h, counts);
    runBlock (h, counts, { noteOn (0, 39) });
    EXPECT_FALSE (h.engine.fillActive.load());
    runBlock (h, counts);
    EXPECT_TRUE (h.engine.fillActive.load());
    while (h.position < h.sampleAtBeat (8.0))
        runBlock (h, counts);
    runBlock (h, counts, { noteOff (0, 39) });
    EXPECT_TRUE (h.engine.fillActive.load());
    runBlock (h, counts);
    EXPECT_FALSE (h.engine.fillActive.load());
    while (h.position < h.sampleAtBeat (16.0))
        runBlock (h, counts);
    EXPECT_EQ (counts[0].notFill, 0);
    EXPECT_GE (counts[0].fill, 2);
    EXPECT_EQ (counts[1].fill, 0);
    EXPECT_EQ (counts[1].notFill, 12);
}

TEST (NoteMap, SpeedNotesAndTheJumpGuard)
{
    // Sixteen corners per four-beat turn: a step every quarter beat (5512.5 samples).
    Patch p = silentPatch();
    p.lanes[0].on = true;
    p.lanes[0].sides = 16;
    Harness h (p);
    const int n = 441;  // 0.02 beat
    h.runUntil (h.sampleAtBeat (1.0), n);

    // 37 takes effect from the block after its note-on; held for one beat (50 blocks) the
    // turn runs a quarter turn ahead of the real position.
    h.run (n, { noteOn (0, 37) });
    const double heldFrom = h.beatAt (h.position) / 4.0;
    for (int i = 0; i < 49; ++i)
        h.run (n);
    h.run (n, { noteOff (n - 1, 37) });
    EXPECT_NEAR (h.engine.turnPosition.load() - heldFrom, 2.0 * 49 * n * h.beatsPerSample() / 4.0, 1e-9);
    const double ahead = h.engine.prevEndTurnPos - h.beatAt (h.position) / 4.0;
    EXPECT_NEAR (ahead, 0.25, 1e-9);

    // Released: the next block returns to the real position and schedules nothing, though it
    // spans more than a step; the one after schedules again.
    const int before = h.chops (0);
    h.run (6000);
    EXPECT_DOUBLE_EQ (h.engine.turnPosition.load(), h.beatAt (h.position - 6000) / 4.0);
    EXPECT_EQ (h.chops (0), before);
    h.run (6000);
    EXPECT_EQ (h.chops (0), before + 1);

    // 37 and 41 held together: double speed; 41 alone: half speed.
    h.run (n, { noteOn (0, 37), noteOn (1, 41) });
    h.run (n);
    double t = h.engine.turnPosition.load();
    h.run (n);
    EXPECT_NEAR (h.engine.turnPosition.load() - t, 2.0 * n * h.beatsPerSample() / 4.0, 1e-12);
    EXPECT_EQ (h.engine.rateMultiplier, 2.0);
    h.run (n, { noteOff (0, 37) });
    h.run (n);
    t = h.engine.turnPosition.load();
    h.run (n);
    EXPECT_NEAR (h.engine.turnPosition.load() - t, 0.5 * n * h.beatsPerSample() / 4.0, 1e-12);
    EXPECT_EQ (h.engine.rateMultiplier, 0.5);
}
