#include "ChopTrigger.h"

namespace nk
{

// Step 3 for one scheduled hit due at this sample: the neighbour condition, the kick guard
// and linear mode may each drop it; a hit that passes all three fires.
void Engine::fireHit (const Hit* hits, int index, const Patch& patch, const BlockValues& bv,
                      const geo::SixteenthPosition& six)
{
    const Hit& hit = hits[index];
    const int lane = hit.lane;

    if (patch.lanes[lane].cond == condNeighbour)
    {
        const int above = (lane + 3) & 3;
        if (! (patch.lanes[above].on && sampleCounter - lastChopSample[above] <= bv.halfBeat))
            return;
    }

    if (patch.kspar)
    {
        if (geo::kickPatternSkips (kickPattern, six))
            return;
        if (samplesSinceKick < bv.kickHold)
            return;
    }

    if (patch.linjar)
    {
        // At most one scheduled chop per sample: the first of this sample's hits that fired wins.
        for (int j = index - 1; j >= 0 && hits[j].offset == hit.offset; --j)
            if (lanes[(size_t) hits[j].lane].lastTriggerSample == sampleCounter)
                return;
        chokeOthers (lane);
    }

    triggerLane (lane, hit.strength, patch.lanes[lane], bv);
    lanes[(size_t) lane].lastTriggerSample = sampleCounter;
    lastChopSample[lane] = sampleCounter;
    chopCount[lane].fetch_add (1, std::memory_order_relaxed);
}

// Linear mode: every other sounding lane goes to its release, at most 0.993 per sample.
void Engine::chokeOthers (int lane)
{
    for (int i = 0; i < 4; ++i)
    {
        auto& st = lanes[(size_t) i];
        if (i == lane || st.stage == Idle)
            continue;
        st.stage = Release;
        st.releaseCoef = std::min (st.releaseCoef, 0.993f);
    }
}

// Starts a chop on a lane with the lane's current settings. The envelope rises from where it
// is, so a retrigger continues from the previous chop.
void Engine::triggerLane (int lane, float strength, const LanePatch& lp, const BlockValues& bv)
{
    auto& st = lanes[(size_t) lane];
    st.strength = strength;
    st.stage = Attack;

    const float chopLen = st.samplesPerStep * lp.len;
    if (isSweepEffect (lp.fx))
    {
        st.holdLeft = 0;
        st.releaseCoef = static_cast<float> (std::exp (-1.0 / std::max (0.45 * static_cast<double> (chopLen), 0.004 * sampleRate)));
    }
    else
    {
        st.holdLeft = static_cast<int> (std::max (chopLen, 8.0f));
        st.releaseCoef = bv.holdReleaseCoef;
    }

    // Grains are the samples just before the current one (writePos is the index it takes).
    const int n = historyLength;
    if (lp.fx == fxStutter || lp.fx == fxReverse || lp.fx == fxFreeze)
    {
        int len = 0;
        if (lp.fx == fxFreeze)
        {
            const auto l = static_cast<int64_t> ((0.01 + 0.11 * static_cast<double> (lp.tone)) * sampleRate);
            len = l < 32 ? 32 : static_cast<int> (std::min<int64_t> (l, n / 2));
        }
        else
        {
            // A sixteenth, eighth, quarter, half or whole beat.
            const int64_t e = std::clamp<int64_t> (geo::roundHalfAway (static_cast<double> (4.0f * lp.tone)), 0, 4);
            const auto l = static_cast<int64_t> (static_cast<double> (int64_t (1) << e) / 16.0 * samplesPerBeat);
            len = l < 16 ? 16 : static_cast<int> (std::min<int64_t> (l, n / 2));
        }
        st.grainLen = len;
        st.grainStart = writePos - len;
        if (st.grainStart < 0)
            st.grainStart += n;
        st.grainPos = 0;
    }
    else if (lp.fx == fxTapeStop)
    {
        st.tapePos = static_cast<double> (writePos);
        st.tapeElapsed = 0;
        st.tapeLen = st.holdLeft;
    }
}

} // namespace nk
