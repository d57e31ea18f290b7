#include "processor/NirkProcessor.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Runs blocks of the given sizes through a busy processor (chaos, four lanes, global effects
// and hand triggers from MIDI) and reports the first non-finite output sample, if any.
struct Runner
{
    NirkProcessor p;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    juce::Random random { 3 };
    int blocks = 0;

    Runner (double rate, int channels, int largest) : buffer (channels, largest)
    {
        p.applyPreset (11);
        testing_support::prepare (p, rate, largest);
    }

    bool run (int n)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            auto* d = buffer.getWritePointer (c);
            for (int i = 0; i < n; ++i)
                d[i] = random.nextFloat() * 2.0f - 1.0f;
        }
        if (++blocks % 3 == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + blocks % 16, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 36 + (blocks + 8) % 16), n - 1);
        }

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        p.processBlock (view, midi);
        midi.clear();

        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const auto* d = buffer.getReadPointer (c);
            for (int i = 0; i < n; ++i)
                if (! std::isfinite (d[i]))
                    return false;
        }
        return true;
    }
};

// 1..64, then powers of two and their neighbours, and a few odd sizes, up to 8192.
std::vector<int> sampleOfSizes()
{
    std::vector<int> sizes;
    for (int n = 1; n <= 64; ++n)
        sizes.push_back (n);
    for (int pow = 128; pow <= 8192; pow *= 2)
        for (int n : { pow - 1, pow, pow + 1 })
            if (n <= 8192)
                sizes.push_back (n);
    for (int n : { 97, 441, 480, 882, 1000, 1323, 2205, 4410, 4800, 7919, 8191 })
        sizes.push_back (n);
    return sizes;
}

} // namespace

TEST (BlockSizes, EverySizeFrom1To8192AtOneRate)
{
    Runner runner (44100.0, 2, 8192);
    for (int n = 1; n <= 8192; ++n)
        ASSERT_TRUE (runner.run (n)) << "block size " << n;
    // And back down, so large blocks are followed by small ones.
    for (int n = 8192; n >= 1; n -= 37)
        ASSERT_TRUE (runner.run (n)) << "block size " << n;
}

class BlockSizesAtRate : public ::testing::TestWithParam<double> {};

TEST_P (BlockSizesAtRate, SampledSizesMonoAndStereo)
{
    for (int channels : { 1, 2 })
    {
        Runner runner (GetParam(), channels, 8192);
        for (int n : sampleOfSizes())
            ASSERT_TRUE (runner.run (n)) << channels << " channels, block size " << n;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, BlockSizesAtRate, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0));
