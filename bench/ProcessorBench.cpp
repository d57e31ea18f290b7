#include "processor/NirkProcessor.h"

#include <benchmark/benchmark.h>

// The processor's block function: the frame around the engine, the per-block read of all 49
// parameters by their IDs, and the engine itself, on a busy preset with a few notes per block.
// "realtime" is audio seconds processed per wall-clock second: the real-time factor.
static void BM_ProcessBlock (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const double rate = 48000.0;

    NirkProcessor p;
    p.applyPreset (11);
    p.setRateAndBufferSizeDetails (rate, n);
    p.prepareToPlay (rate, n);

    // A second of noise to copy each block from (the copy is part of the measured time; it is
    // small beside the block's work).
    const int poolLength = 48000;
    juce::AudioBuffer<float> pool (2, poolLength + n);
    juce::Random random (1);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < pool.getNumSamples(); ++i)
            pool.setSample (c, i, random.nextFloat() - 0.5f);

    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    int block = 0, start = 0;

    for (auto _ : state)
    {
        for (int c = 0; c < 2; ++c)
            buffer.copyFrom (c, 0, pool, c, start, n);
        start = (start + n) % poolLength;
        if (++block % 64 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (block / 64) % 4, (juce::uint8) 100), 0);

        p.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.counters["realtime"] = benchmark::Counter (static_cast<double> (n) / rate * static_cast<double> (state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK (BM_ProcessBlock)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);

// The per-block parameter read on its own.
static void BM_ReadPatch (benchmark::State& state)
{
    NirkProcessor p;
    for (auto _ : state)
        benchmark::DoNotOptimize (p.readPatch());
}
BENCHMARK (BM_ReadPatch);

// Writing and restoring the saved state (message thread; two scenes filled).
static void BM_StateWrite (benchmark::State& state)
{
    NirkProcessor p;
    p.saveScene (1);
    p.saveScene (5);
    juce::MemoryBlock block;
    for (auto _ : state)
        p.getStateInformation (block);
}
BENCHMARK (BM_StateWrite)->Unit (benchmark::kMicrosecond);

static void BM_StateRestore (benchmark::State& state)
{
    NirkProcessor p;
    p.saveScene (1);
    p.saveScene (5);
    juce::MemoryBlock block;
    p.getStateInformation (block);
    for (auto _ : state)
        p.setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (BM_StateRestore)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
