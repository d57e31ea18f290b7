#pragma once

// The main panel's per-lane chop flash record. The panel's timer writes it every tick from the
// engine's chop counters; the wheel reads laneFlash to light the lanes that just chopped.
// Message thread only.
struct FlashState
{
    int laneChopSeen[4] {};  // per lane, the chop counter as the timer last saw it
    float laneFlash[4] {};   // per lane, 1.0 at a new chop, then falling by 0.125 a tick
};
