#include "PatchReader.h"

#include "NirkProcessor.h"
#include "ParameterLayout.h"

#include <cmath>
#include <limits>

namespace nk
{

namespace
{
template <typename T, int N>
T clampedEntry (const T (&table)[N], int index)
{
    return table[index < 0 ? 0 : (index >= N ? N - 1 : index)];
}
} // namespace

double taktBeats (int index)
{
    static constexpr double table[] = { 2.0, 4.0, 8.0, 16.0 };
    return clampedEntry (table, index);
}

int loopVarv (int index)
{
    static constexpr int table[] = { 0, 1, 2, 4, 8, 16 };
    return clampedEntry (table, index);
}

int pelmTakter (int index)
{
    static constexpr int table[] = { 0, 2, 4, 8, 16 };
    return clampedEntry (table, index);
}

int truncateRaw (float raw)
{
    if (! (raw == raw))
        return 0;
    if (raw >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (raw <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int> (raw);
}

} // namespace nk

// One snapshot of every parameter. Each parameter is found in the tree by its text ID; the
// IDs come from the table composed when the layout was made, so this allocates nothing and
// can run once per block on the audio thread.
nk::Patch NirkProcessor::readPatch() const
{
    const auto& ids = nk::paramIds();
    const auto raw = [this, &ids] (int index) { return apvts.getRawParameterValue (ids[(size_t) index])->load(); };

    nk::Patch p;

    for (int lane = 0; lane < nk::numLanes; ++lane)
    {
        // Layout positions within a lane: on 0, fx 1, sides 2, rot 3, spin 4, amt 5, tone 6,
        // cond 7, len 8. Read in the order on, fx, sides, rot, spin, amt, tone, len, cond.
        const int base = lane * nk::paramsPerLane;
        auto& l = p.lanes[lane];

        l.on = raw (base + 0) > 0.5f;
        l.fx = juce::jlimit (0, 8, nk::truncateRaw (raw (base + 1)));

        // Half away from zero, at most 16, anything below 2 becomes 1.
        const float sides = std::round (raw (base + 2));
        l.sides = sides >= 16.0f ? 16 : (sides >= 2.0f ? static_cast<int> (sides) : 1);

        l.rot = raw (base + 3);
        l.spin = raw (base + 4);
        l.amt = raw (base + 5);
        l.tone = raw (base + 6);
        l.len = raw (base + 8);
        l.cond = juce::jlimit (0, 9, nk::truncateRaw (raw (base + 7)));
    }

    const int g = nk::numLanes * nk::paramsPerLane; // takt, then the other globals in layout order
    p.beatsPerTurn = nk::taktBeats (nk::truncateRaw (raw (g + 0)));
    p.svang = raw (g + 1);
    p.kaos = raw (g + 2);
    p.makro = raw (g + 3);
    p.linjar = raw (g + 4) > 0.5f;
    p.loopTurns = nk::loopVarv (nk::truncateRaw (raw (g + 5)));
    p.dejavu = raw (g + 6);
    p.fyll = raw (g + 7) > 0.5f;
    p.phraseBars = nk::pelmTakter (nk::truncateRaw (raw (g + 8)));
    p.kspar = raw (g + 9) > 0.5f;
    p.pump = raw (g + 10);
    p.mix = raw (g + 11);
    p.outGain = juce::Decibels::decibelsToGain (raw (g + 12));

    return p;
}
