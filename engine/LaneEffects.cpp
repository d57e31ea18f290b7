/*
 * Turns one lane's patch settings into the per-block values runLane reads, and gathers the engine
 * fields every lane shares for the block; both are computed once before the sample loop.
 */
#include "LaneEffects.h"

namespace nk
{

LaneValues laneValues (const LanePatch& lane, float amtScale, float drive, double sampleRate, int laneBufferLength) noexcept
{
    LaneValues v;
    v.fx = lane.fx;
    const float tone = lane.tone;
    const float depth = std::clamp (lane.amt * amtScale, 0.0f, 1.0f);
    v.depth = depth;

    if (lane.fx == fxLowPass)
    {
        // Exponential map of tone: tone 0 gives 200 Hz, tone 1 gives 12000 Hz.
        v.filterFreq = 200.0f * std::pow (60.0f, tone);
        v.filterQ = 1.2f + 9.0f * depth + 6.0f * drive;
    }
    else if (lane.fx == fxHighPass)
    {
        v.filterFreq = 120.0f * std::pow (60.0f, tone);
        v.filterQ = 1.0f + 3.0f * depth + 3.0f * drive;
    }
    // Computed for every effect; outside the two filters filterQ keeps its default of 1.
    v.invQ = 1.0f / v.filterQ;
    v.lowPassGain = 1.0f / (1.0f + 0.06f * v.filterQ);

    // Example: tone 0 keeps 2^14 levels; tone 1 with depth 1 leaves 2^3 = 8.
    v.crushLevels = std::exp2 (14.0f - 11.0f * tone * (0.4f + 0.6f * depth));
    v.crushHold = 1.0f + 40.0f * std::pow (tone, 1.5f) * depth;

    // The comb's note in single precision, its frequency and period in double.
    const float note = 33.0f + 48.0f * tone;
    // Example: tone 0 is note 33, 55 Hz, about 802 samples at 44.1 kHz.
    const double freq = 440.0 * std::pow (2.0, (static_cast<double> (note) - 69.0) / 12.0);
    float period = static_cast<float> (sampleRate / freq);
    // The clamp keeps both comb read taps inside the delay line.
    period = period < 2.0f ? 2.0f : std::min (period, static_cast<float> (laneBufferLength - 4));
    v.combPeriod = period;
    v.combWhole = static_cast<int> (period);
    v.combFrac = period - static_cast<float> (v.combWhole);
    v.combFeedback = std::clamp (0.55f + 0.38f * depth + 0.04f * drive, 0.0f, 0.97f);
    v.combOutGain = 1.0f - 0.6f * v.combFeedback;

    v.tapeExponent = 0.35f + 2.5f * tone;
    return v;
}

LaneContext laneContext (const std::vector<float>* inputHistory, int historyLength, int laneBufferLength,
                         float attackStep, double sampleRate) noexcept
{
    LaneContext c;
    c.historyL = inputHistory[0].data();
    c.historyR = inputHistory[1].data();
    c.historyLength = historyLength;
    c.laneBufferLength = laneBufferLength;
    c.attackStep = attackStep;
    c.sampleRate = static_cast<float> (sampleRate);
    c.cutoffLimit = static_cast<float> (0.45 * sampleRate);
    return c;
}

} // namespace nk
