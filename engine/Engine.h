#pragma once

// The chop engine: turns each block's patch, beat position, tempo and note events into
// timed chops for four lanes and processes a stereo pair in place. Plain C++, no framework:
// the same code runs on the audio thread and is read by the editor's views.
//
// Real-time rules: only prepare() allocates; process() takes no lock and allocates nothing.

#include "Patch.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

namespace nk
{

// One scheduled chop of a block.
struct Hit
{
    int lane = 0;
    int offset = 0;         // sample index within the block
    float strength = 1.0f;  // 0.55..1
};

constexpr int maxHitsPerBlock = 32;

class Engine
{
public:
    // Envelope stages of a lane's chop.
    enum Stage : int
    {
        Idle = 0,
        Attack = 1,
        Hold = 2,
        Release = 3
    };

    // Per-lane chop and effect state.
    struct LaneState
    {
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
    float pumpView = 0.0f;
    float kickPatternView[16] {};
    int heldGlobalEffectView = -1;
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

private:
    void resetLane (LaneState& lane);
};

} // namespace nk
