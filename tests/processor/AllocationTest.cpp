// Counts heap allocations made by the block function, in a test binary whose global allocation
// functions count them.

#include "processor/NirkProcessor.h"
#include "processor/Presets.h"

#include "ProcessorTestSupport.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>


namespace
{
// Fixed at 128 BPM; the test changes the position and playing flag between blocks so the processor
// sees transport changes.
struct PlayingHead : juce::AudioPlayHead
{
    double ppq = 0.0;
    bool playing = true;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (128.0);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }
};
} // namespace

// Checks that the counter works at all: one new between start and stop counts as 1.
TEST (Allocation, CountingSeesAnAllocation)
{
    counting_allocator::start();
    auto* p = new int (3);
    counting_allocator::keep (p);
    const long n = counting_allocator::stop();
    delete p;
    EXPECT_EQ (n, 1);
}

TEST (Allocation, BlockFunctionAllocatesNothing)
{
    NirkProcessor p;
    PlayingHead head;
    // Prepared for 512 samples, which is also the largest view passed below.
    testing_support::prepare (p, 48000.0, 512);

    juce::AudioBuffer<float> stereo (2, 512), mono (1, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    juce::Random r (7);

    long total = 0;
    for (int block = 0; block < 3000; ++block)
    {
        // Between blocks, on this (message-like) thread: presets, notes, play-head changes.
        if (block % 50 == 0)
            p.applyPreset ((block / 50) % nk::numPresets);
        // The play head is absent for 150 blocks, then present for 150 blocks, so both paths are
        // run.
        p.setPlayHead (block % 300 < 150 ? nullptr : &head);
        head.ppq = block * 0.05;
        // Every seventh block reports a stopped transport.
        head.playing = block % 7 != 0;

        for (auto* b : { &stereo, &mono })
            for (int c = 0; c < b->getNumChannels(); ++c)
                for (int i = 0; i < b->getNumSamples(); ++i)
                    b->setSample (c, i, r.nextFloat() - 0.5f);

        const int note = 36 + block % 32; // global effects, speed notes, hand triggers, scenes
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (20 + block % 100)), block % 512);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), (block * 7) % 512);
        // A velocity-0 note-on, which MIDI treats as a note-off.
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 4, (juce::uint8) 0), 500);

        auto& buffer = block % 3 == 0 ? mono : stereo;
        // Every fifth block is shorter: block 5 gives 64 + 5 = 69 samples, block 445 gives 64 +
        // 445 = 509.
        const int n = block % 5 == 0 ? 64 + block % 448 : 512;
        // The view wraps the same channel pointers with n samples, so no audio is copied.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);

        // Only processBlock runs between start and stop; everything above happens outside the
        // count.
        counting_allocator::start();
        p.processBlock (view, midi);
        total += counting_allocator::stop();
    }
    EXPECT_EQ (total, 0);
}
