/*
 * Measures how fast the engine renders ten seconds of a synthetic stereo drum loop under three
 * patches, and how long one step-time evaluation takes. The loop is synthesised once into a shared
 * static. Each engine benchmark copies the loop block by block into scratch buffers and hands them
 * to a freshly prepared engine with a steadily advancing beat position. It then reports audio
 * seconds per wall-clock second, with denormal flushing switched on for the run.
 */
#include "engine/Engine.h"
#include "engine/StepGeometry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double tempo = 120.0;
constexpr int blockSize = 512;
constexpr int seconds = 10;

// Ten seconds of a stereo drum loop at 120 BPM: a kick on every beat (a decaying 55 Hz sine
// with a click), a snare-like noise burst on beats 2 and 4 and hats on the eighths.
struct DrumLoop
{
    std::vector<float> left, right;

    DrumLoop()
    {
        const int n = static_cast<int> (sampleRate) * seconds;
        left.resize ((size_t) n);
        right.resize ((size_t) n);
        // Samples per eighth note: 44100 × 60 / 120 / 2 = 11025, so the 441000-sample loop holds
        // 40 eighths.
        const int eighth = static_cast<int> (sampleRate * 60.0 / tempo / 2.0);
        uint32_t noise = 12345u;
        for (int i = 0; i < n; ++i)
        {
            // A linear congruential step in 32-bit unsigned arithmetic, wrapping modulo 2^32; the
            // fixed seed gives every run the same noise.
            noise = noise * 1664525u + 1013904223u;
            // The top 24 bits give 0..16777215; dividing by 2^23 maps them to 0..2, and
            // subtracting 1 maps them to about -1..1.
            const float white = static_cast<float> (noise >> 8) / 8388608.0f - 1.0f;
            const int inEighth = i % eighth;
            const int eighthIndex = i / eighth;
            const double t = inEighth / sampleRate;
            float kick = 0.0f, snare = 0.0f;
            // Even eighths fall on the beats, so the kick restarts every 11025 samples; the click
            // adds a ramp from 0.3 down to 0 over the first 40 samples.
            if (eighthIndex % 2 == 0)
                kick = static_cast<float> (0.9 * std::exp (-t * 18.0) * std::sin (2.0 * M_PI * 55.0 * t)
                                           + (inEighth < 40 ? 0.3 * (1.0 - inEighth / 40.0) : 0.0));
            // Eighth indices 2, 6, 10 and so on are the second beat of each pair of beats, so the
            // snare sounds every other beat.
            if (eighthIndex % 4 == 2)
                snare = static_cast<float> (0.5 * std::exp (-t * 30.0)) * white;
            const float hat = static_cast<float> (0.15 * std::exp (-t * 120.0)) * white;
            left[(size_t) i] = kick + snare + hat;
            // The right channel takes the snare at 0.8 and the hats inverted, so the two channels
            // differ.
            right[(size_t) i] = kick + 0.8f * snare - hat;
        }
    }
};

// Built on the first call and shared by all three engine benchmarks; render calls it before its
// timed loop, so the synthesis is not measured.
const DrumLoop& drums()
{
    static const DrumLoop loop;
    return loop;
}

// Flush denormals for the run, as the processor does for every block.
struct FlushDenormals
{
#if defined(__SSE__)
    // Initialised before the constructor body runs, so the mode saved is the one from before the
    // change, and the destructor puts it back. Without SSE the struct is empty and changes
    // nothing.
    unsigned int saved = _mm_getcsr();
    FlushDenormals() { _mm_setcsr (saved | 0x8040u); }
    ~FlushDenormals() { _mm_setcsr (saved); }
#endif
};

void render (benchmark::State& state, const nk::Patch& patch)
{
    const auto& in = drums();
    const int total = static_cast<int> (in.left.size());
    FlushDenormals ftz;

    // A new engine per benchmark run, so state left by another patch does not carry over.
    nk::Engine engine;
    engine.prepare (sampleRate);
    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    // At 120 BPM and 44.1 kHz one sample is 2 / 44100 beats. The position keeps counting across
    // iterations, so the engine sees time run on while the audio repeats.
    const double beatsPerSample = tempo / 60.0 / sampleRate;
    int64_t position = 0;

    for (auto _ : state)
    {
        // Only whole blocks are processed: 441000 / 512 gives 861 blocks (440832 samples), and the
        // last 168 samples are never used.
        for (int start = 0; start + blockSize <= total; start += blockSize)
        {
            // Fresh input goes into the buffers before each block, because the engine receives
            // writable pointers and whatever it leaves there must not feed the next block.
            std::copy_n (in.left.begin() + start, blockSize, l.begin());
            std::copy_n (in.right.begin() + start, blockSize, r.begin());
            engine.process (patch, static_cast<double> (position) * beatsPerSample, tempo,
                            l.data(), r.data(), blockSize, nullptr, 0);
            position += blockSize;
        }
        // Keeps the compiler from treating the output as unused and dropping the work.
        benchmark::DoNotOptimize (l.data());
        benchmark::ClobberMemory();
    }

    // Uses the same whole-block count as the loop: 440832 / 44100 ≈ 9.996 seconds per iteration.
    // With kIsRate the counter is divided by elapsed time, giving the real-time factor.
    const double audioSeconds = static_cast<double> ((total / blockSize) * blockSize) / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds * static_cast<double> (state.iterations()),
                                                       benchmark::Counter::kIsRate);
}

nk::Patch lanesOff()
{
    nk::Patch p;
    // With every lane off, the run measures the engine with no lane active.
    for (auto& lane : p.lanes)
        lane.on = false;
    return p;
}

// The parameter table's defaults: lanes 1 and 2 on.
nk::Patch defaults()
{
    nk::Patch p;
    const int fx[4] = { 0, 2, 3, 4 };
    const int sides[4] = { 4, 3, 5, 7 };
    for (int i = 0; i < 4; ++i)
    {
        p.lanes[i].on = i < 2;
        p.lanes[i].fx = fx[i];
        p.lanes[i].sides = sides[i];
    }
    return p;
}

// Four lanes on: a filter, a comb, a stutter and a tape stop, with chaos, macro and DÉJÀ VU up.
nk::Patch busy()
{
    nk::Patch p = defaults();
    const int fx[4] = { 0, 4, 2, 6 };
    const int sides[4] = { 4, 7, 3, 5 };
    for (int i = 0; i < 4; ++i)
    {
        p.lanes[i].on = true;
        p.lanes[i].fx = fx[i];
        p.lanes[i].sides = sides[i];
        p.lanes[i].len = 0.5f;
    }
    p.kaos = 0.6f;
    p.makro = 0.8f;
    p.svang = 0.3f;
    p.loopTurns = 2;
    p.dejavu = 0.7f;
    return p;
}
} // namespace

static void BM_EngineLanesOff (benchmark::State& state) { render (state, lanesOff()); }
static void BM_EngineDefaults (benchmark::State& state) { render (state, defaults()); }
static void BM_EngineFourLanesBusy (benchmark::State& state) { render (state, busy()); }
BENCHMARK (BM_EngineLanesOff)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EngineDefaults)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_EngineFourLanesBusy)->Unit (benchmark::kMillisecond);

// Cost of the step-time function that the scheduler and both views evaluate per corner.
static void BM_HitPos (benchmark::State& state)
{
    const nk::geo::Global g { 0.3f, 0.7f, 4, 0.8f };
    const nk::geo::Shape shape { 7 };
    // Starting below zero and counting up, the step index passes through negative values before
    // positive ones as iterations go on.
    int64_t k = -1000;
    for (auto _ : state)
        benchmark::DoNotOptimize (nk::geo::hitPos (2, k++, shape, g));
}
BENCHMARK (BM_HitPos);

// Supplies main, which parses the benchmark flags and runs every registered benchmark.
BENCHMARK_MAIN();
