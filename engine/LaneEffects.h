#pragma once

// The lane effects: each of the four lanes owns a chop envelope and the state of its effect.
// The sample passes through lanes 0..3 in series; a lane without a running chop passes it
// unchanged, a lane with one advances its envelope and blends its effect in by an amount
// that follows the envelope. Single precision on the audio path; double only for the tape
// stop's read position and the comb's frequency.

#include "Patch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nk
{

// Per-lane chop and effect state.
struct LaneState
{
    // Envelope stages of a chop.
    enum Stage : int
    {
        Idle = 0,
        Attack = 1,
        Hold = 2,
        Release = 3
    };

    float svf[4] = { 0.0f, 0.0f, 0.0f, 0.0f }; // ic1L, ic2L, ic1R, ic2R
    std::vector<float> combL, combR;
    int combWrite = 0;
    float env = 0.0f;
    float strength = 1.0f;
    int stage = Idle;
    int holdLeft = 0;
    float releaseCoef = 0.999f;
    float samplesPerStep = 1000.0f;
    int grainStart = 0;
    int grainLen = 0;
    int grainPos = 0;
    float shCounter = 0.0f;
    float heldL = 0.0f, heldR = 0.0f;
    double tapePos = 0.0;
    int tapeElapsed = 0;
    int tapeLen = 1;
    int64_t lastTriggerSample = std::numeric_limits<int64_t>::min();
};

// Effect indices of the effect list.
enum Effect : int
{
    fxLowPass = 0,
    fxHighPass,
    fxStutter,
    fxCrush,
    fxComb,
    fxMute,
    fxTapeStop,
    fxReverse,
    fxFreeze,
    numEffects
};

// The sweep group (low-pass, high-pass, comb) falls straight from the top of the attack with
// a release of 45 % of the chop; every other effect holds for the chop's length.
constexpr bool isSweepEffect (int fx) noexcept
{
    return fx == fxLowPass || fx == fxHighPass || fx == fxComb;
}

// A lane's values for one block, computed before the sample loop from the patch.
struct LaneValues
{
    int fx = 0;
    float depth = 0.0f;        // laneDepth
    float filterFreq = 0.0f;   // Hz, low-pass and high-pass only
    float filterQ = 1.0f;
    float invQ = 1.0f;         // k of the state-variable filter
    float lowPassGain = 1.0f;  // 1 / (1 + 0.06 Q)
    float crushLevels = 1.0f;
    float crushHold = 1.0f;
    float combPeriod = 2.0f;   // samples
    int combWhole = 2;         // combPeriod truncated
    float combFrac = 0.0f;     // and its fraction
    float combFeedback = 0.0f;
    float combOutGain = 1.0f;  // 1 - 0.6 × combFeedback
    float tapeExponent = 1.0f; // 0.35 + 2.5 × tone
};

// What every lane reads of the engine for one block.
struct LaneContext
{
    const float* historyL = nullptr;  // the dry input history (the current sample written)
    const float* historyR = nullptr;
    int historyLength = 1;
    int laneBufferLength = 1;
    float attackStep = 0.0f;
    float sampleRate = 44100.0f;
    float cutoffLimit = 19845.0f;     // 0.45 × sampleRate
};

LaneValues laneValues (const LanePatch& lane, float amtScale, float drive, double sampleRate, int laneBufferLength) noexcept;

LaneContext laneContext (const std::vector<float>* inputHistory, int historyLength, int laneBufferLength,
                         float attackStep, double sampleRate) noexcept;

// x rounded to the nearest integer, halves away from zero, for |x| < 2^23 (x - trunc(x) is
// exact there, so the result equals std::round).
inline float roundHalfAwayf (float x) noexcept
{
    const auto t = static_cast<float> (static_cast<int32_t> (x));
    const float frac = x - t;
    return frac >= 0.5f ? t + 1.0f : (frac <= -0.5f ? t - 1.0f : t);
}

namespace detail
{
inline int wrapIndex (int j, int n) noexcept
{
    return j >= n ? j - n : j;
}

// One sample of the trapezoidal state-variable filter for one channel.
struct SvfCoefs
{
    float k, a1, a2, a3;
};

inline SvfCoefs svfCoefs (float cutoff, float invQ, const LaneContext& c) noexcept
{
    const float g = std::tan (3.14159265f * cutoff / c.sampleRate);
    const float a1 = 1.0f / (1.0f + g * (g + invQ));
    const float a2 = g * a1;
    return { invQ, a1, a2, g * a2 };
}

inline void svfTick (const SvfCoefs& f, float x, float& ic1, float& ic2, float& band, float& low) noexcept
{
    const float e = x - ic2;
    band = f.a1 * ic1 + f.a2 * e;
    low = ic2 + f.a2 * ic1 + f.a3 * e;
    ic1 = 2.0f * band - ic1;
    ic2 = 2.0f * low - ic2;
}

inline float crushChannel (float x, float held, float levels, float a) noexcept
{
    const float v = std::clamp (1.3f * held, -1.5f, 1.5f);
    const float q = roundHalfAwayf (v * levels) / levels;
    return x + a * (q - x);
}
} // namespace detail

// Step 5 of the sample loop for one lane: advances the envelope and applies the lane's
// effect to the pair in place. A lane in Idle leaves the pair and its state untouched.
inline void runLane (LaneState& st, const LaneValues& v, const LaneContext& c, float& xl, float& xr) noexcept
{
    switch (st.stage)
    {
        case LaneState::Idle:
            return;
        case LaneState::Attack:
            st.env += c.attackStep;
            if (st.env >= 1.0f)
            {
                st.env = 1.0f;
                st.stage = st.holdLeft > 0 ? LaneState::Hold : LaneState::Release;
            }
            break;
        case LaneState::Hold:
            if (st.holdLeft < 2)
                st.stage = LaneState::Release;
            st.holdLeft -= 1;
            break;
        default:
            st.env *= st.releaseCoef;
            if (st.env < 0.0001f)
            {
                st.env = 0.0f;
                st.stage = LaneState::Idle;
                return;
            }
            break;
    }

    const float a = v.depth * st.env * st.strength;
    const int n = c.historyLength;

    switch (v.fx)
    {
        case fxLowPass:
        {
            float fc = v.filterFreq * std::exp2 (-3.0f * (1.0f - st.env));
            fc = fc < 30.0f ? 30.0f : std::min (fc, c.cutoffLimit);
            const auto f = detail::svfCoefs (fc, v.invQ, c);
            float band, low;
            const float share = std::min (1.0f, 2.5f * a);
            detail::svfTick (f, xl, st.svf[0], st.svf[1], band, low);
            xl = xl + share * (low * v.lowPassGain - xl);
            detail::svfTick (f, xr, st.svf[2], st.svf[3], band, low);
            xr = xr + share * (low * v.lowPassGain - xr);
            break;
        }
        case fxHighPass:
        {
            float fc = 20.0f + (v.filterFreq - 20.0f) * st.env;
            fc = fc < 20.0f ? 20.0f : std::min (fc, c.cutoffLimit);
            const auto f = detail::svfCoefs (fc, v.invQ, c);
            float band, low;
            const float share = std::min (1.0f, 2.0f * a);
            detail::svfTick (f, xl, st.svf[0], st.svf[1], band, low);
            xl = xl + share * ((xl - f.k * band - low) - xl);
            detail::svfTick (f, xr, st.svf[2], st.svf[3], band, low);
            xr = xr + share * ((xr - f.k * band - low) - xr);
            break;
        }
        case fxStutter:
        case fxReverse:
        {
            if (st.grainLen < 16)
                return;
            const int num = std::min (st.grainPos + 1, st.grainLen - st.grainPos);
            const int den = std::min (st.grainLen / 4, 48);
            const float fade = std::min (1.0f, static_cast<float> (num) / static_cast<float> (den));
            const int j = v.fx == fxStutter ? st.grainPos : st.grainLen - 1 - st.grainPos;
            const int idx = detail::wrapIndex (st.grainStart + j, n);
            xl = xl + a * (fade * c.historyL[idx] - xl);
            xr = xr + a * (fade * c.historyR[idx] - xr);
            if (++st.grainPos >= st.grainLen)
                st.grainPos = 0;
            break;
        }
        case fxCrush:
        {
            st.shCounter += 1.0f;
            if (st.shCounter >= v.crushHold)
            {
                st.shCounter -= v.crushHold;
                st.heldL = xl;
                st.heldR = xr;
            }
            xl = detail::crushChannel (xl, st.heldL, v.crushLevels, a);
            xr = detail::crushChannel (xr, st.heldR, v.crushLevels, a);
            break;
        }
        case fxComb:
        {
            const int len = c.laneBufferLength;
            int r0 = st.combWrite - v.combWhole;
            if (r0 < 0)
                r0 += len;
            const int r1 = r0 == 0 ? len - 1 : r0 - 1;
            float* lineL = st.combL.data();
            float* lineR = st.combR.data();
            const float dl = lineL[r0] + v.combFrac * (lineL[r1] - lineL[r0]);
            const float dr = lineR[r0] + v.combFrac * (lineR[r1] - lineR[r0]);
            const float cl = std::tanh (st.env * xl + v.combFeedback * dl);
            const float cr = std::tanh (st.env * xr + v.combFeedback * dr);
            lineL[st.combWrite] = cl;
            lineR[st.combWrite] = cr;
            const float share = std::min (1.0f, 1.4f * a);
            xl = xl + share * (v.combOutGain * cl - xl);
            xr = xr + share * (v.combOutGain * cr - xr);
            if (++st.combWrite >= len)
                st.combWrite = 0;
            break;
        }
        case fxMute:
            xl = xl * (1.0f - a);
            xr = xr * (1.0f - a);
            break;
        case fxTapeStop:
        {
            const float p = static_cast<float> (st.tapeElapsed) / static_cast<float> (std::max (st.tapeLen, 1));
            const float s = p < 0.0f ? 1.0f : 1.0f - std::min (p, 1.0f);
            // pow(1, e) is 1, and pow(0, e) is 0 for a positive exponent: skip the call there.
            const float speed = s == 1.0f ? 1.0f
                              : (s == 0.0f && v.tapeExponent > 0.0f ? 0.0f : std::pow (s, v.tapeExponent));
            const auto i0 = static_cast<int> (st.tapePos);
            const int i1 = i0 + 1 >= n ? 0 : i0 + 1;
            const auto f = static_cast<float> (st.tapePos - static_cast<double> (i0));
            const float vl = c.historyL[i0] + f * (c.historyL[i1] - c.historyL[i0]);
            const float vr = c.historyR[i0] + f * (c.historyR[i1] - c.historyR[i0]);
            xl = xl + a * (vl - xl);
            xr = xr + a * (vr - xr);
            st.tapePos += static_cast<double> (speed);
            if (st.tapePos >= static_cast<double> (n))
                st.tapePos -= static_cast<double> (n);
            st.tapeElapsed += 1;
            break;
        }
        case fxFreeze:
        {
            if (st.grainLen < 32)
                return;
            const float w = 1.0f - std::abs (static_cast<float> (2 * st.grainPos) / static_cast<float> (st.grainLen) - 1.0f);
            const int p2 = (st.grainPos + st.grainLen / 2) % st.grainLen;
            const int i1 = detail::wrapIndex (st.grainStart + st.grainPos, n);
            const int i2 = detail::wrapIndex (st.grainStart + p2, n);
            xl = xl + a * (w * c.historyL[i1] + (1.0f - w) * c.historyL[i2] - xl);
            xr = xr + a * (w * c.historyR[i1] + (1.0f - w) * c.historyR[i2] - xr);
            if (++st.grainPos >= st.grainLen)
                st.grainPos = 0;
            break;
        }
        default:
            break;
    }
}

} // namespace nk
