#pragma once

// The kick detector, the learned kick pattern and the pump envelope: the engine listens to
// the low end of its own dry input for kick drums. Each detected kick restarts the pump
// envelope and is entered into a pattern of sixteen sixteenth-note slots per four-beat bar.
// These are the per-sample steps of nk::Engine; only the engine's sample loop includes this.

#include "Engine.h"

namespace nk
{

// Step 2 of the sample loop, for the dry pair of the sample at beat position beat.
inline void Engine::detectKick (float inL, float inR, double beat, const BlockValues& bv) noexcept
{
    const int64_t bar = geo::floorToInt64 (beat * 0.25);
    if (bar != currentBar)
        enterBar (bar);

    const float mono = (inL + inR) * 0.5f;
    lp1 += kickLpCoef * (mono - lp1);
    lp2 += kickLpCoef * (lp1 - lp2);
    const float x = std::abs (lp2);

    envFast += (x > envFast ? fastAtt : fastRel) * (x - envFast);
    envSlow += (x > envSlow ? slowAtt : slowRel) * (x - envSlow);

    const int64_t old = samplesSinceKick;
    samplesSinceKick = old + 1;
    if (envFast > 0.04f && envFast > 1.8f * envSlow && old >= bv.kickMinGap)
        kickDetected (beat, bv);

    // Every sample, also right after a detection.
    pumpEnvelope *= bv.pumpDecay;
}

} // namespace nk
