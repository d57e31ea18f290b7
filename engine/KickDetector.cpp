#include "KickDetector.h"

namespace nk
{

// A new bar begins for the learner. Only when the bar just before has been heard through do
// the slots without a kick in it lose 40 %; a jump, a step backwards or the first bar after
// a reset weakens nothing.
void Engine::enterBar (int64_t bar)
{
    if (currentBar != std::numeric_limits<int64_t>::min() && bar == currentBar + 1)
    {
        for (int s = 0; s < 16; ++s)
            if (! kickInBar[s])
                kickPattern[s] *= 0.6f;
    }

    std::fill (std::begin (kickInBar), std::end (kickInBar), false);
    currentBar = bar;
}

// The kick began at the sixteenth nearest to 4 ms before its detection.
void Engine::kickDetected (double beat, const BlockValues& bv)
{
    samplesSinceKick = 0;
    pumpEnvelope = 1.0f;
    const int slot = static_cast<int> (geo::roundHalfAway (4.0 * (beat - bv.kickLookBack)) & 15);
    kickInBar[slot] = true;
    kickPattern[slot] += 0.5f * (1.0f - kickPattern[slot]);
}

} // namespace nk
