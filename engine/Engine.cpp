#include "Engine.h"
#include "ChopTrigger.h"
#include "KickDetector.h"
#include "OutputStage.h"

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

Engine::BlockValues Engine::blockValues (const Patch& patch, const Frame& frame, double beatPosition) const
{
    BlockValues bv;
    bv.beat0 = beatPosition;
    bv.beatsPerSample = frame.beatsPerSample;
    bv.halfBeat = static_cast<int64_t> (samplesPerBeat * 0.5);
    bv.kickHold = static_cast<int64_t> (sampleRate * 0.035);
    bv.kickMinGap = static_cast<int64_t> (0.09 * sampleRate);
    bv.kickLookBack = 0.004 * sampleRate * frame.beatsPerSample;

    // One-pole coefficients in single precision, like the detector's.
    const auto f = static_cast<float> (sampleRate);
    bv.gateCoef = 1.0f - std::exp (-1.0f / (0.0015f * f));
    bv.smoothCoef = 1.0f - std::exp (-1.0f / (0.02f * f));
    bv.pumpDecay = static_cast<float> (std::exp (-1.0 / (0.16 * samplesPerBeat)));
    bv.holdReleaseCoef = static_cast<float> (std::exp (-1.0 / (0.004 * sampleRate)));

    for (int i = 0; i < 4; ++i)
        bv.lane[i] = laneValues (patch.lanes[i], frame.amtScale, frame.drive, sampleRate, laneBufferLength);
    bv.context = laneContext (inputHistory, historyLength, laneBufferLength, attackStep, sampleRate);
    return bv;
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
    const int numHits = frame.schedule
        ? scheduleChops (patch, frame.t0, frame.t1, numSamples, frame.fill, frame.effChaos, hits)
        : 0;

    const BlockValues bv = blockValues (patch, frame, beatPosition);
    globalMixCoef = 1.0f - std::exp (-1.0f / (0.004f * static_cast<float> (sampleRate)));

    float* const inL = inputHistory[0].data();
    float* const inR = inputHistory[1].data();
    int eventCursor = 0;
    int hitCursor = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        // 1. Note events due at this sample (a negative offset counts as 0).
        while (eventCursor < numEvents && events[eventCursor].offset <= i)
            applyEvent (events[eventCursor++], patch, bv);

        const double beat = beatPosition + static_cast<double> (i) * frame.beatsPerSample;
        // A non-finite input sample counts as silence: one NaN would otherwise stop the kick
        // detector for good and fill a sounding filter or comb with NaN for seconds.
        const float dryL = std::isfinite (left[i]) ? left[i] : 0.0f;
        const float dryR = std::isfinite (right[i]) ? right[i] : 0.0f;

        // 2. Kick detector, kick pattern and pump envelope.
        detectKick (dryL, dryR, beat, bv);

        // 3. Chops due. The sixteenth position matters only to the kick guard.
        geo::SixteenthPosition six;
        if (patch.kspar)
            six = geo::sixteenthPosition (4.0 * beat);
        while (hitCursor < numHits && hits[hitCursor].offset == i)
            fireHit (hits, hitCursor++, patch, bv, six);

        // 4. Input history.
        inL[writePos] = dryL;
        inR[writePos] = dryR;

        // 5. The four lanes in series.
        float l = dryL, r = dryR;
        for (int lane = 0; lane < 4; ++lane)
            if (lanes[(size_t) lane].stage != Idle)
                runLane (lanes[(size_t) lane], bv.lane[lane], bv.context, l, r);

        // 6. Soft clip.
        l = softClip (l);
        r = softClip (r);

        // 7. Kick gate, dry/wet mix; 8. output history.
        updateKickGate (patch, bv, six);
        mixAndRecord (patch, bv, dryL, dryR, l, r);

        // 9. Global momentary effect.
        globalEffect (l, r);

        // 10. Output gain and write-back.
        left[i] = l * outGainSmoothed;
        right[i] = r * outGainSmoothed;
        if (++writePos >= historyLength)
            writePos = 0;
        ++sampleCounter;
    }

    // Block end: copies for the editor. Relaxed stores: the readers need each value whole, not
    // any order among them.
    for (int s = 0; s < 16; ++s)
        kickPatternView[s].store (kickPattern[s], std::memory_order_relaxed);
    pumpView.store (pumpEnvelope, std::memory_order_relaxed);
    heldGlobalEffectView.store (heldGlobalNote, std::memory_order_relaxed);
}

} // namespace nk
