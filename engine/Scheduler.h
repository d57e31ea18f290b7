#pragma once

// The chop scheduler: once per block, turns the four lanes' shapes into the block's chops.
// For every lane that is on it finds the steps whose time falls inside the block, drops
// some by chance under chaos, tests each against the lane's condition on the step's real
// turn, and records each survivor with its sample offset and strength. Keeps no memory
// between blocks: a step fires in the block whose interval of step coordinates holds its time.

#include "Patch.h"

namespace nk
{

// One scheduled chop of a block.
struct Hit
{
    int lane = 0;
    int offset = 0;         // sample index within the block
    float strength = 1.0f;  // 0.55..1
};

constexpr int maxHitsPerBlock = 32;

// Fills hits with at most maxHitsPerBlock chops for the block between turn positions t0 and
// t1 of numSamples samples, sorted by offset and then by lane, and returns their count.
// Earlier lanes and, within a lane, earlier steps win when the list is full.
int scheduleChops (const Patch& patch, double t0, double t1, int numSamples, bool fill, float effChaos,
                   Hit (&hits)[maxHitsPerBlock]) noexcept;

} // namespace nk
