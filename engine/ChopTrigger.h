#pragma once

// Chop triggering: the kick gate that the kick guard drives, updated every sample. The
// firing of scheduled chops and the trigger itself live in ChopTrigger.cpp. Only the
// engine's sample loop includes this.

#include "Engine.h"

namespace nk
{

// Step 7's gate: while the kick guard is on, the wet signal ducks from 0.05 of a sixteenth
// before each learned kick position to 0.22 after it, and for 35 ms after a detected kick.
inline void Engine::updateKickGate (const Patch& patch, const BlockValues& bv, const geo::SixteenthPosition& six) noexcept
{
    float target = 1.0f;
    if (patch.kspar)
    {
        const auto r = static_cast<double> (six.nearest);
        if (kickPattern[six.slot] > 0.45f && r - 0.05 < six.pos && six.pos < r + 0.22)
            target = 0.0f;
        else if (samplesSinceKick < bv.kickHold)
            target = 0.0f;
    }
    kickGate += bv.gateCoef * (target - kickGate);
}

} // namespace nk
