#pragma once

// The output stage: soft clip, dry/wet mix with pump and kick gate, the output history, the
// held global momentary effect (brake, freeze of the last sixteenth, backwards play of the
// last beat) and the smoothed output gain. These are the per-sample steps of nk::Engine;
// only the engine's sample loop includes this.

#include "Engine.h"

#include <cmath>

namespace nk
{

// Limits a sample smoothly above 0.8: continuous with slope 1 there, approaching 1.2.
inline float softClip (float x) noexcept
{
    const float ax = std::abs (x);
    if (! (ax > 0.8f))
        return x;
    return std::copysign (0.8f + 0.4f * std::tanh (2.5f * (ax - 0.8f)), x);
}

// Step 7 (after the kick gate update) and step 8: the smoothers advance, the clipped pair is
// mixed with the dry pair by the wet share, and the result is recorded.
inline void Engine::mixAndRecord (const Patch& patch, const BlockValues& bv, float dryL, float dryR,
                                  float& l, float& r) noexcept
{
    mixSmoothed += bv.smoothCoef * (patch.mix - mixSmoothed);
    outGainSmoothed += bv.smoothCoef * (patch.outGain - outGainSmoothed);

    const float wet = mixSmoothed * (1.0f - patch.pump * pumpEnvelope) * kickGate;
    l = dryL + wet * (l - dryL);
    r = dryR + wet * (r - dryR);

    outputHistory[0][(size_t) writePos] = l;
    outputHistory[1][(size_t) writePos] = r;
}

// Step 9: the held global effect fades in over 4 ms and out over 4 ms after its note-off.
inline void Engine::globalEffect (float& l, float& r) noexcept
{
    globalMix += globalMixCoef * ((heldGlobalNote >= 0 ? 1.0f : 0.0f) - globalMix);

    if (globalMix > 0.0001f && lastGlobalNote >= 0)
    {
        float gl, gr;
        globalEffectPair (gl, gr);
        l = l + globalMix * (gl - l);
        r = r + globalMix * (gr - r);
    }
    else if (heldGlobalNote < 0)
    {
        lastGlobalNote = -1;
    }
}

} // namespace nk
