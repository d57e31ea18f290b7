/*
 * Turns a block's span of turn positions into a sorted list of chops. Each lane that is on maps t0
 * and t1 to its step coordinates and walks the steps whose placed time lies in that window. Steps
 * that pass the dropout draw and the condition get a sample offset and a strength. Hits are filled
 * lane by lane, then sorted by offset and lane.
 */
#include "Scheduler.h"
#include "StepGeometry.h"

#include <cmath>

namespace nk
{

namespace
{
// Insertion sort by offset, then lane (at most 32 entries, nearly sorted already).
void sortHits (Hit* hits, int count) noexcept
{
    for (int i = 1; i < count; ++i)
    {
        const Hit h = hits[i];
        int j = i - 1;
        // The strict comparison keeps equal keys in their order, so each lane's hits stay in step
        // order.
        while (j >= 0 && (hits[j].offset > h.offset || (hits[j].offset == h.offset && hits[j].lane > h.lane)))
        {
            hits[j + 1] = hits[j];
            --j;
        }
        hits[j + 1] = h;
    }
}
} // namespace

int scheduleChops (const Patch& patch, double t0, double t1, int numSamples, bool fill, float effChaos,
                   Hit (&hits)[maxHitsPerBlock]) noexcept
{
    const geo::Global g { patch.svang, effChaos, patch.loopTurns, patch.dejavu };
    const float dropThreshold = geo::dropoutThreshold (effChaos);
    const float strengthWidth = 0.15f + 0.3f * effChaos;
    const double n = static_cast<double> (numSamples);

    int count = 0;
    for (int lane = 0; lane < 4; ++lane)
    {
        const LanePatch& lp = patch.lanes[lane];
        if (! lp.on)
            continue;

        const int s = geo::clampSides (lp.sides);
        const double u0 = geo::stepCoordinate (t0, lp.rot, lp.spin, s);
        const double u1 = geo::stepCoordinate (t1, lp.rot, lp.spin, s);
        // The negated test also skips a lane whose window is empty or NaN.
        if (! (u0 < u1))
            continue;
        if (count >= maxHitsPerBlock)
            break;

        const geo::LaneKeys keys = geo::laneKeys (lane);
        const double span = u1 - u0;

        geo::forEachStepIn (keys, s, g, u0, u1, [&] (const geo::PlacedStep& st) {
            if (geo::stepFateKeyed (keys, st, s, lp.cond, fill, dropThreshold) != geo::StepFate::chops)
                return true;

            // The fraction of the window scales to samples: u0 = 10, u1 = 12, time 11, 512 samples
            // gives offset 256.
            int offset = static_cast<int> ((st.time - u0) / span * n);
            if (offset > numSamples - 1)
                offset = numSamples - 1;
            if (offset < 0)
                offset = 0;

            // The first corner of each turn has base 1. With no chaos, the width of 0.15 moves
            // strength by at most ±0.075.
            const float base = floorMod (st.step, s) == 0 ? 1.0f : 0.78f;
            const float r = geo::stepRandomKeyed (keys.strength, static_cast<uint32_t> (st.id));
            float strength = base + (r - 0.5f) * strengthWidth;
            strength = strength < 0.55f ? 0.55f : (strength > 1.0f ? 1.0f : strength);

            hits[count++] = { lane, offset, strength };
            // Returning false ends the walk once the list is full.
            return count < maxHitsPerBlock;
        });
    }

    sortHits (hits, count);
    return count;
}

} // namespace nk
