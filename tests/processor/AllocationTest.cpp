// Counts heap allocations made by the block function. The global allocation functions are
// replaced in this test binary; only allocations on the thread that has counting switched on
// are counted, so the framework's own threads do not disturb the count.

#include "processor/NirkProcessor.h"
#include "processor/Presets.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local long allocations = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (counting)
        ++allocations;
    const auto a = static_cast<std::size_t> (align);
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace
{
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

TEST (Allocation, CountingSeesAnAllocation)
{
    counting = true;
    auto* p = new int (3);
    counting = false;
    delete p;
    EXPECT_EQ (allocations, 1);
    allocations = 0;
}

TEST (Allocation, BlockFunctionAllocatesNothing)
{
    NirkProcessor p;
    PlayingHead head;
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
        p.setPlayHead (block % 300 < 150 ? nullptr : &head);
        head.ppq = block * 0.05;
        head.playing = block % 7 != 0;

        for (auto* b : { &stereo, &mono })
            for (int c = 0; c < b->getNumChannels(); ++c)
                for (int i = 0; i < b->getNumSamples(); ++i)
                    b->setSample (c, i, r.nextFloat() - 0.5f);

        const int note = 36 + block % 32; // global effects, speed notes, hand triggers, scenes
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (20 + block % 100)), block % 512);
        midi.addEvent (juce::MidiMessage::noteOff (1, note), (block * 7) % 512);
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 4, (juce::uint8) 0), 500);

        auto& buffer = block % 3 == 0 ? mono : stereo;
        const int n = block % 5 == 0 ? 64 + block % 448 : 512;
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);

        counting = true;
        p.processBlock (view, midi);
        counting = false;
        total += allocations;
        allocations = 0;
    }
    EXPECT_EQ (total, 0);
}
