#pragma once

#include <type_traits>

namespace nk
{

// One lane's settings for one block, in the units the engine and the views work in.
struct LanePatch
{
    bool on = false;
    int fx = 0;      // position in the effect list, 0..8
    int cond = 0;    // position in the condition list, 0..9
    int sides = 4;   // corners, 1..16
    float rot = 0.0f;   // rotation in turns
    float spin = 0.0f;  // -1..1
    float amt = 0.8f;   // depth
    float tone = 0.5f;
    float len = 0.35f;  // chop length as a share of the distance to the next corner
};

// The per-block copy of every parameter.
struct Patch
{
    LanePatch lanes[4];
    double beatsPerTurn = 4.0;  // 2, 4, 8 or 16
    float svang = 0.0f;         // groove
    float kaos = 0.0f;          // chaos as set (the effective chaos is derived per block)
    float makro = 0.5f;
    bool linjar = false;        // linear mode
    int loopTurns = 2;          // DÉJÀ VU loop length in turns, 0 = off
    float dejavu = 0.0f;
    bool fyll = false;          // the fill switch alone
    int phraseBars = 0;         // phrase-fill period in bars, 0 = off
    bool kspar = false;         // kick guard
    float pump = 0.0f;
    float mix = 1.0f;
    float outGain = 1.0f;       // linear
};

// One timed note event of a block.
struct MidiEv
{
    int offset = 0;        // sample index within the block
    int note = 0;          // only 0..127 are acted on
    float velocity = 0.0f; // 0..1
    bool on = false;
};

static_assert (std::is_trivially_copyable_v<LanePatch>);
static_assert (std::is_trivially_copyable_v<Patch>);
static_assert (std::is_trivially_copyable_v<MidiEv>);

} // namespace nk
