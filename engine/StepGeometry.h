#pragma once

// Step-time geometry: where a lane's steps lie in time once groove, chaos and the
// DÉJÀ VU loop have moved them. These are the one definition used by the engine's
// scheduler on the audio thread and by the wheel and strip on the message thread,
// so the picture matches the sound. Everything here is pure and allocation free.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace nk
{

// Floor division and its remainder in 0..d-1, also for negative n (d > 0).
constexpr int64_t floorDiv (int64_t n, int64_t d) noexcept
{
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

constexpr int64_t floorMod (int64_t n, int64_t d) noexcept
{
    return n - floorDiv (n, d) * d;
}

// Effective chaos: chaos raised by the macro above 0.6 and by fill, clamped to 0..1.
// Evaluated in single precision in this order; the views must match the engine.
inline float effectiveChaos (float kaos, float makro, bool fill) noexcept
{
    const float sum = (fill ? 0.35f : 0.0f) + (std::max (makro - 0.6f, 0.0f) * 1.5f + kaos);
    return std::clamp (sum, 0.0f, 1.0f);
}

// Condition indices of the condition list.
enum Condition : int
{
    condAlways = 0,
    condFirstOfTwo,
    condSecondOfTwo,
    condFirstOfFour,
    condSecondOfFour,
    condThirdOfFour,
    condFourthOfFour,
    condFill,
    condNotFill,
    condNeighbour, // decided when the chop is due, not when it is placed
    numConditions
};

// Whether a lane's condition lets a step of the given turn chop. The turn is always the
// step's real turn, never that of its DÉJÀ VU identity. The neighbour condition passes here.
constexpr bool conditionAllows (int cond, int64_t turn, bool fill) noexcept
{
    switch (cond)
    {
        case condFirstOfTwo:   return floorMod (turn, 2) == 0;
        case condSecondOfTwo:  return floorMod (turn, 2) == 1;
        case condFirstOfFour:  return floorMod (turn, 4) == 0;
        case condSecondOfFour: return floorMod (turn, 4) == 1;
        case condThirdOfFour:  return floorMod (turn, 4) == 2;
        case condFourthOfFour: return floorMod (turn, 4) == 3;
        case condFill:         return fill;
        case condNotFill:      return ! fill;
        default:               return true;
    }
}

namespace geo
{

// The global inputs of the step time.
struct Global
{
    float svang = 0.0f;  // groove 0..1
    float kaos = 0.0f;   // effective chaos 0..1
    int loopTurns = 0;   // DÉJÀ VU loop length in turns, 0 = off
    float dejavu = 0.0f; // DÉJÀ VU amount 0..1
};

// The per-lane input of the step time: only the corner count is read.
struct Shape
{
    int sides = 1;
};

// Random streams: each names one kind of decision.
constexpr uint32_t streamDejaVu = 99;
constexpr uint32_t streamJitter = 11;
constexpr uint32_t streamDropout = 23;
constexpr uint32_t streamStrength = 37;

// Offset that keeps loop identities apart from ordinary step numbers.
constexpr int64_t loopIdentityBase = 1000000007;

// The lowbias32 integer hash.
constexpr uint32_t lowbias32 (uint32_t x) noexcept
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// The part of the step hash that depends only on lane and stream; a caller that draws
// many steps of one lane may compute it once and use stepRandomKeyed.
constexpr uint32_t streamKey (int lane, uint32_t stream) noexcept
{
    return lowbias32 (static_cast<uint32_t> (lane) * 0x9E3779B9u + stream);
}

inline float stepRandomKeyed (uint32_t key, uint32_t id) noexcept
{
    const uint32_t b = lowbias32 ((id * 0x9E3779B1u) ^ key);
    return static_cast<float> (b & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// A draw in [0, 1) for lane, stream and step identity.
inline float stepRandom (int lane, uint32_t stream, uint32_t id) noexcept
{
    return stepRandomKeyed (streamKey (lane, stream), id);
}

inline bool dejaVuActive (const Global& g) noexcept
{
    return g.loopTurns > 0 && g.dejavu > 0.0f;
}

// The four stream keys of one lane. A caller that walks many steps of a lane computes them
// once and uses the keyed forms below; the plain forms compute them per call. Both give the
// same results.
struct LaneKeys
{
    uint32_t dejaVu, jitter, dropout, strength;
};

constexpr LaneKeys laneKeys (int lane) noexcept
{
    return { streamKey (lane, streamDejaVu), streamKey (lane, streamJitter),
             streamKey (lane, streamDropout), streamKey (lane, streamStrength) };
}

// The identity that keys a step's jitter, dropout and strength draws: the step itself,
// or under DÉJÀ VU (chosen by a fixed draw per real step) the same corner of the turn
// whose number is equal modulo the loop length.
inline int64_t stepIdentityKeyed (const LaneKeys& keys, int64_t k, int sides, const Global& g) noexcept
{
    if (! dejaVuActive (g))
        return k;

    const int64_t s = std::max (sides, 1);
    if (stepRandomKeyed (keys.dejaVu, static_cast<uint32_t> (k)) < g.dejavu)
        return floorMod (floorDiv (k, s), g.loopTurns) * s + floorMod (k, s) + loopIdentityBase;

    return k;
}

inline int64_t stepIdentity (int lane, int64_t k, const Shape& shape, const Global& g) noexcept
{
    return stepIdentityKeyed (laneKeys (lane), k, shape.sides, g);
}

// The time of step k given its identity, in step units. Groove delays odd steps; the
// jitter is drawn in single precision and widened before it is added.
inline double hitPosKeyed (const LaneKeys& keys, int64_t k, int64_t id, const Global& g) noexcept
{
    const double groove = (k & 1) != 0 ? static_cast<double> (g.svang) * 0.33 : 0.0;
    const float jitter = (stepRandomKeyed (keys.jitter, static_cast<uint32_t> (id)) - 0.5f) * g.kaos * 0.7f;
    return static_cast<double> (k) + (static_cast<double> (jitter) + groove);
}

inline double hitPosForIdentity (int lane, int64_t k, int64_t id, const Global& g) noexcept
{
    return hitPosKeyed (laneKeys (lane), k, id, g);
}

// The time of a lane's step k in step units.
inline double hitPos (int lane, int64_t k, const Shape& shape, const Global& g) noexcept
{
    const LaneKeys keys = laneKeys (lane);
    return hitPosKeyed (keys, k, stepIdentityKeyed (keys, k, shape.sides, g), g);
}

// The draw below which a step is dropped by chance: 0.3 × effective chaos.
inline float dropoutThreshold (float effChaos) noexcept
{
    return 0.3f * effChaos;
}

// Whether a step is dropped by chance under chaos (its draw keyed by the identity).
inline bool droppedOutKeyed (const LaneKeys& keys, int64_t id, float threshold) noexcept
{
    return stepRandomKeyed (keys.dropout, static_cast<uint32_t> (id)) < threshold;
}

inline bool droppedOut (int lane, int64_t id, float effChaos) noexcept
{
    return droppedOutKeyed (laneKeys (lane), id, dropoutThreshold (effChaos));
}

// A lane's step coordinate at turn position t: s × (t × (1 − spin/8) − rot), evaluated as
// s × ((t − rot) + (spin × t) × (−0.125)) in double so every caller gets the same bits.
inline double stepCoordinate (double t, float rot, float spin, int sides) noexcept
{
    const double r = static_cast<double> (rot);
    const double sp = static_cast<double> (spin);
    return static_cast<double> (sides) * ((t - r) + (sp * t) * -0.125);
}

// Corner count of a lane clamped to the parameter's range.
constexpr int clampSides (int sides) noexcept
{
    return sides < 1 ? 1 : (sides > 16 ? 16 : sides);
}

// Largest integer not above x (|x| < 2^63), without a library call.
inline int64_t floorToInt64 (double x) noexcept
{
    const auto t = static_cast<int64_t> (x);
    return static_cast<double> (t) > x ? t - 1 : t;
}

// One step of a lane placed in time: the step, the identity that keys its draws, its time.
struct PlacedStep
{
    int64_t step = 0;
    int64_t id = 0;
    double time = 0.0;
};

inline PlacedStep placeStepKeyed (const LaneKeys& keys, int64_t k, int sides, const Global& g) noexcept
{
    const int64_t id = stepIdentityKeyed (keys, k, sides, g);
    return { k, id, hitPosKeyed (keys, k, id, g) };
}

// Visits, in increasing order, every step of a lane whose time lies in [u0, u1), as
// visit (const PlacedStep&), until visit returns false. Groove and chaos move a step at most
// 0.68 step later or 0.35 step earlier than k, so the walk from floor(u0) − 1 to floor(u1) + 1
// finds every such step. An empty or reversed window visits nothing.
template <typename Visit>
inline void forEachStepIn (const LaneKeys& keys, int sides, const Global& g, double u0, double u1, Visit&& visit)
{
    const int64_t last = floorToInt64 (u1) + 1;
    for (int64_t k = floorToInt64 (u0) - 1; k <= last; ++k)
    {
        const PlacedStep st = placeStepKeyed (keys, k, sides, g);
        if (u0 <= st.time && st.time < u1 && ! visit (st))
            return;
    }
}

// What the tests made when a step is placed decide for it, in this order: the dropout draw
// (keyed by the identity), then the lane's condition on the step's real turn. The neighbour
// condition passes here: it is decided when the chop is due.
enum class StepFate
{
    chops,
    droppedOut,
    conditionFails
};

inline StepFate stepFateKeyed (const LaneKeys& keys, const PlacedStep& st, int sides, int cond, bool fill,
                               float dropThreshold) noexcept
{
    if (droppedOutKeyed (keys, st.id, dropThreshold))
        return StepFate::droppedOut;
    if (! conditionAllows (cond, floorDiv (st.step, std::max (sides, 1)), fill))
        return StepFate::conditionFails;
    return StepFate::chops;
}

// x rounded to the nearest integer, halves away from zero (|x| < 2^52), without a library
// call; x - trunc(x) is exact in that range, so the result equals std::round.
inline int64_t roundHalfAway (double x) noexcept
{
    const auto t = static_cast<int64_t> (x);
    const double frac = x - static_cast<double> (t);
    return frac >= 0.5 ? t + 1 : (frac <= -0.5 ? t - 1 : t);
}

// A position in sixteenth notes, its nearest sixteenth, that sixteenth's slot in the bar
// (0..15, negative positions wrap the same way) and the distance to it.
struct SixteenthPosition
{
    double pos = 0.0;
    int64_t nearest = 0;
    int slot = 0;
    double dist = 0.0;
};

inline SixteenthPosition sixteenthPosition (double sixteenths) noexcept
{
    SixteenthPosition p;
    p.pos = sixteenths;
    p.nearest = roundHalfAway (sixteenths);
    p.slot = static_cast<int> (p.nearest & 15);
    p.dist = std::abs (sixteenths - static_cast<double> (p.nearest));
    return p;
}

// The pattern half of the kick-guard test: a chop is kept off a sixteenth whose learned kick
// level exceeds 0.45 when it lies within 0.3 of a sixteenth of it.
inline bool kickPatternSkips (const float* kickPattern, const SixteenthPosition& p) noexcept
{
    return kickPattern[p.slot] > 0.45f && p.dist < 0.3;
}

} // namespace geo
} // namespace nk
