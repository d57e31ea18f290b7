#pragma once

// The chop engine: turns each block's patch, beat position, tempo and note events into
// timed chops for four lanes and processes a stereo pair in place. Plain C++, no framework:
// the same code runs on the audio thread and is read by the editor's views.
//
// Real-time rules: only prepare() allocates; process() takes no lock and allocates nothing.

#include "LaneEffects.h"
#include "Patch.h"
#include "Scheduler.h"
#include "StepGeometry.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

namespace nk
{

class Engine
{
public:
    // Per-lane chop and effect state, and its envelope stages.
    using LaneState = nk::LaneState;
    using Stage = LaneState::Stage;
    static constexpr Stage Idle = LaneState::Idle;
    static constexpr Stage Attack = LaneState::Attack;
    static constexpr Stage Hold = LaneState::Hold;
    static constexpr Stage Release = LaneState::Release;

    // What the block frame computes before scheduling and the sample loop.
    struct Frame
    {
        double beatsPerSample = 0.0;
        double t0 = 0.0, t1 = 0.0;   // turn positions at the block's start and end
        bool fill = false;
        float effChaos = 0.0f;
        float amtScale = 0.0f;
        float drive = 0.0f;
        bool schedule = false;       // the jump guard lets this block schedule chops
    };

    Engine();
    ~Engine() = default;

    Engine (const Engine&) = delete;
    Engine& operator= (const Engine&) = delete;

    // Sizes every buffer for the rate, computes the rate-dependent coefficients and resets.
    // The only place where the engine allocates.
    void prepare (double sampleRate);

    // Clears the audio state; leaves sizes, coefficients and the published values alone.
    void reset();

    // Processes one block in place. beatPosition is the block's first sample in quarter
    // notes; bpm is already clamped to 20..400. Events are in ascending offset.
    void process (const Patch& patch, double beatPosition, double bpm,
                  float* left, float* right, int numSamples,
                  const MidiEv* events, int numEvents);

    // The block frame's steps before scheduling: tempo, turn positions with the speed
    // notes, publishing, fill, block values, the jump guard and the lanes' step lengths.
    // Called by process(); public so the frame can be examined on its own.
    Frame beginBlock (const Patch& patch, double beatPosition, double bpm, int numSamples);

    //==============================================================================
    // Published values: written on the audio thread, read by the editor (and sceneRequest
    // by the processor's timer). A new prepare leaves all of them as they are.
    std::atomic<int> chopCount[4] {};
    std::atomic<double> turnPosition { 0.0 };
    std::atomic<double> displayBpm { 120.0 };
    std::atomic<bool> fillActive { false };
    // Copies made at the end of every block, stored and loaded relaxed: each value is whole,
    // but a paint may see the slots of two neighbouring blocks mixed, which the views tolerate.
    std::atomic<float> pumpView { 0.0f };
    std::atomic<float> kickPatternView[16] {};
    std::atomic<int> heldGlobalEffectView { -1 };
    std::atomic<int> sceneRequest { -1 };

    //==============================================================================
    // Audio state: audio thread only, except prepare and reset.
    double sampleRate = 44100.0;
    double samplesPerBeat = 22050.0;
    std::vector<float> inputHistory[2];
    std::vector<float> outputHistory[2];
    int historyLength = 1;
    int writePos = 0;
    int laneBufferLength = 1;
    std::array<LaneState, 4> lanes;
    int64_t lastChopSample[4];
    int64_t sampleCounter = 0;
    bool havePrevPos = false;
    double prevEndTurnPos = 0.0;
    float mixSmoothed = 1.0f;
    float outGainSmoothed = 1.0f;
    float attackStep = 0.0f;
    bool noteHeld[128] {};
    int heldGlobalNote = -1;
    int lastGlobalNote = -1;
    int globalElapsed = 0, globalLen = 1, globalStart = 0;
    double globalReadPos = 0.0;
    double accTurnPos = 0.0;
    double rateMultiplier = 1.0;
    float globalMix = 0.0f;
    float globalMixCoef = 0.0f;
    float kickLpCoef = 0.0f, fastAtt = 0.0f, fastRel = 0.0f, slowAtt = 0.0f, slowRel = 0.0f;
    float lp1 = 0.0f, lp2 = 0.0f, envFast = 0.0f, envSlow = 0.0f;
    float pumpEnvelope = 0.0f;
    float kickGate = 1.0f;
    int64_t samplesSinceKick = int64_t (1) << 30;
    float kickPattern[16] {};
    bool kickInBar[16] {};
    int64_t currentBar = std::numeric_limits<int64_t>::min();

    static constexpr int64_t noChopYet = -(int64_t (1) << 62);

    // The published atomics are read by the editor while the audio thread writes them; a
    // type that needed a lock would break the audio thread's no-lock rule.
    static_assert (std::atomic<int>::is_always_lock_free && std::atomic<double>::is_always_lock_free
                   && std::atomic<bool>::is_always_lock_free && std::atomic<float>::is_always_lock_free);

private:
    // Values that depend only on the sample rate, the tempo and the patch, computed once per
    // block before the sample loop.
    struct BlockValues
    {
        double beat0 = 0.0;           // beat position of the block's first sample
        double beatsPerSample = 0.0;
        int64_t halfBeat = 0;         // samples in half a beat (neighbour condition)
        int64_t kickHold = 0;         // 35 ms after a detected kick
        int64_t kickMinGap = 0;       // 90 ms between two detected kicks
        double kickLookBack = 0.0;    // 4 ms in beats
        float gateCoef = 0.0f;        // 1.5 ms one-pole of the kick gate
        float smoothCoef = 0.0f;      // 20 ms one-pole of mix and output gain
        float pumpDecay = 0.0f;
        float holdReleaseCoef = 0.0f; // 4 ms release of the hold group
        LaneValues lane[4];
        LaneContext context;
    };

    void resetLane (LaneState& lane);
    BlockValues blockValues (const Patch& patch, const Frame& frame, double beatPosition) const;

    // Chop triggering and the note map.
    void applyEvent (const MidiEv& ev, const Patch& patch, const BlockValues& bv);
    void handTrigger (int lane, float velocity, const Patch& patch, const BlockValues& bv);
    void fireHit (const Hit* hits, int index, const Patch& patch, const BlockValues& bv,
                  const geo::SixteenthPosition& six);
    void triggerLane (int lane, float strength, const LanePatch& lp, const BlockValues& bv);
    void chokeOthers (int lane);
    inline void updateKickGate (const Patch& patch, const BlockValues& bv, const geo::SixteenthPosition& six) noexcept;

    // Kick detector, kick pattern and pump.
    inline void detectKick (float inL, float inR, double beat, const BlockValues& bv) noexcept;
    void enterBar (int64_t bar);
    void kickDetected (double beat, const BlockValues& bv);

    // Output stage and global momentary effects.
    inline void mixAndRecord (const Patch& patch, const BlockValues& bv, float dryL, float dryR, float& l, float& r) noexcept;
    inline void globalEffect (float& l, float& r) noexcept;
    void startGlobalEffect (int note);
    void globalEffectPair (float& gl, float& gr);
};

} // namespace nk
