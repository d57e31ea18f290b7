#include "Engine.h"
#include "StepGeometry.h"

#include <algorithm>
#include <cmath>

namespace nk
{

Engine::Engine()
{
    for (auto& c : lastChopSample)
        c = noChopYet;
}

void Engine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;

    historyLength = static_cast<int> (newSampleRate * 4.0) + 8;
    for (auto* h : { &inputHistory[0], &inputHistory[1], &outputHistory[0], &outputHistory[1] })
        h->assign (static_cast<size_t> (historyLength), 0.0f);

    laneBufferLength = static_cast<int> (newSampleRate * 0.06) + 8;
    for (auto& lane : lanes)
    {
        lane.combL.assign (static_cast<size_t> (laneBufferLength), 0.0f);
        lane.combR.assign (static_cast<size_t> (laneBufferLength), 0.0f);
    }

    // 1.2 ms linear attack: the product is formed in double, the division in float.
    attackStep = 1.0f / static_cast<float> (0.0012 * newSampleRate);

    // Kick detector coefficients, all in single precision.
    const float f = static_cast<float> (newSampleRate);
    kickLpCoef = 1.0f - std::exp (-753.98224f / f); // 2π · 120 Hz
    fastAtt = 1.0f - std::exp (-1.0f / (0.0005f * f));
    fastRel = 1.0f - std::exp (-1.0f / (0.03f * f));
    slowAtt = fastRel;
    slowRel = 1.0f - std::exp (-1.0f / (f * 0.25f));

    reset();
}

void Engine::resetLane (LaneState& lane)
{
    std::fill (std::begin (lane.svf), std::end (lane.svf), 0.0f);
    std::fill (lane.combL.begin(), lane.combL.end(), 0.0f);
    std::fill (lane.combR.begin(), lane.combR.end(), 0.0f);
    lane.combWrite = 0;
    lane.env = 0.0f;
    lane.strength = 1.0f;
    lane.stage = Idle;
    lane.holdLeft = 0;
    lane.grainStart = lane.grainLen = lane.grainPos = 0;
    lane.shCounter = 0.0f;
    lane.heldL = lane.heldR = 0.0f;
    lane.tapePos = 0.0;
    lane.tapeElapsed = 0;
    lane.tapeLen = 1;
    lane.lastTriggerSample = std::numeric_limits<int64_t>::min();
}

void Engine::reset()
{
    for (auto* h : { &inputHistory[0], &inputHistory[1], &outputHistory[0], &outputHistory[1] })
        std::fill (h->begin(), h->end(), 0.0f);

    for (auto& lane : lanes)
        resetLane (lane);

    writePos = 0;
    for (auto& c : lastChopSample)
        c = noChopYet;
    sampleCounter = 0;
    havePrevPos = false;
    mixSmoothed = 1.0f;
    outGainSmoothed = 1.0f;
    std::fill (std::begin (noteHeld), std::end (noteHeld), false);
    heldGlobalNote = -1;
    rateMultiplier = 1.0;
    globalMix = 0.0f;
    lp1 = lp2 = envFast = envSlow = 0.0f;
    pumpEnvelope = 0.0f;
    kickGate = 1.0f;
    samplesSinceKick = int64_t (1) << 30;
    std::fill (std::begin (kickPattern), std::end (kickPattern), 0.0f);
    std::fill (std::begin (kickInBar), std::end (kickInBar), false);
    currentBar = std::numeric_limits<int64_t>::min();
}

Engine::Frame Engine::beginBlock (const Patch& patch, double p, double bpm, int n)
{
    Frame f;

    f.beatsPerSample = bpm / 60.0 / sampleRate;
    samplesPerBeat = sampleRate * 60.0 / std::max (bpm, 20.0);

    // Speed notes: 37 doubles, 41 halves (37 wins). A held speed note runs the turn
    // position from where the real one was when it took effect; on release the real
    // position returns at once.
    const double rate = noteHeld[37] ? 2.0 : (noteHeld[41] ? 0.5 : 1.0);
    const double raw0 = p / patch.beatsPerTurn;
    const double raw1 = (n * f.beatsPerSample + p) / patch.beatsPerTurn;

    if (rate == 1.0)
    {
        f.t0 = raw0;
        f.t1 = raw1;
    }
    else
    {
        const double start = rateMultiplier == 1.0 ? raw0 : accTurnPos;
        f.t1 = (raw1 - raw0) * rate + start;
        f.t0 = start;
        accTurnPos = f.t1;
    }
    rateMultiplier = rate;

    turnPosition.store (f.t0);
    displayBpm.store (bpm);

    // Fill: the switch, note 39, or the last bar of every phrase counted from beat 0.
    bool fill = patch.fyll || noteHeld[39];
    if (! fill && patch.phraseBars > 0)
    {
        const auto bar = static_cast<int64_t> (std::floor (p * 0.25));
        fill = floorMod (bar, patch.phraseBars) == patch.phraseBars - 1;
    }
    f.fill = fill;
    fillActive.store (fill);

    const float m = patch.makro;
    f.amtScale = 1.25f * m + 0.25f;
    f.effChaos = effectiveChaos (patch.kaos, m, fill);
    f.drive = 2.0f * std::max (m - 0.5f, 0.0f);

    // Jump guard: schedule only when this block continues where the last one ended.
    f.schedule = havePrevPos && std::abs (f.t0 - prevEndTurnPos) <= 0.02 && f.t0 <= f.t1;
    prevEndTurnPos = f.t1;
    havePrevPos = true;

    // Samples between two corners of each lane's shape at this tempo (speed notes aside).
    for (int i = 0; i < 4; ++i)
    {
        const int s = geo::clampSides (patch.lanes[i].sides);
        lanes[(size_t) i].samplesPerStep = static_cast<float> ((patch.beatsPerTurn / f.beatsPerSample) / s);
    }

    return f;
}

void Engine::process (const Patch& patch, double beatPosition, double bpm,
                      float* left, float* right, int numSamples,
                      const MidiEv* events, int numEvents)
{
    if (numSamples <= 0)
        return;

    // Not prepared yet: there are no buffers to work with, so the audio passes untouched.
    if (inputHistory[0].empty())
        return;

    const Frame frame = beginBlock (patch, beatPosition, bpm, numSamples);

    Hit hits[maxHitsPerBlock];
    int numHits = 0;
    (void) hits;
    (void) frame;
    (void) left;
    (void) right;
    (void) events;
    (void) numEvents;

    // Chop scheduling and the per-sample loop are not built yet: the pair passes unchanged.
    (void) numHits;

    // Block end: plain copies for the editor.
    std::copy (std::begin (kickPattern), std::end (kickPattern), std::begin (kickPatternView));
    pumpView = pumpEnvelope;
    heldGlobalEffectView = heldGlobalNote;
}

} // namespace nk
