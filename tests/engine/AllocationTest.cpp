// The audio thread allocates nothing: global operator new and delete are replaced in this
// test program to count every allocation made while the engine processes blocks.

#include "DrumSignal.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void* allocate (std::size_t size)
{
    if (counting.load())
        allocations.fetch_add (1);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t align)
{
    if (counting.load())
        allocations.fetch_add (1);
    const auto a = static_cast<std::size_t> (align);
    if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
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

TEST (Allocation, CountingWorks)
{
    counting = true;
    auto* v = new std::vector<int> (10);
    counting = false;
    delete v;
    EXPECT_GE (allocations.exchange (0), 2);
}

TEST (Allocation, ProcessAllocatesNothing)
{
    using nk::MidiEv;
    constexpr int blockSize = 256;
    constexpr int numBlocks = 3000;   // about 17 s at 44.1 kHz

    nk::Engine engine;
    engine.prepare (44100.0);

    // Everything the loop needs is made before counting starts.
    nktest::DrumSignal drums;
    std::vector<float> input[2];
    for (auto& ch : input)
        ch.resize ((size_t) blockSize * numBlocks);
    for (size_t i = 0; i < input[0].size(); ++i)
        drums ((int64_t) i, input[0][i], input[1][i]);

    std::vector<std::vector<MidiEv>> events ((size_t) numBlocks);
    const int globalNotes[3] = { 36, 38, 40 };
    for (int b = 0; b < numBlocks; ++b)
    {
        auto& e = events[(size_t) b];
        e.push_back ({ b % 200, 48 + b % 4, 0.7f, true });            // hand triggers
        if (b % 50 == 10)
            e.push_back ({ 100, globalNotes[(b / 50) % 3], 1.0f, true });
        if (b % 50 == 40)
            e.push_back ({ 100, globalNotes[(b / 50) % 3], 0.0f, false });
        if (b % 120 == 60)
            e.push_back ({ 5, 37 + 2 * ((b / 120) % 3), 1.0f, true }); // 37, 39, 41
        if (b % 120 == 100)
            e.push_back ({ 5, 37 + 2 * ((b / 120) % 3), 0.0f, false });
        if (b % 300 == 0)
            e.push_back ({ 7, 60 + (b / 300) % 8, 1.0f, true });
    }

    nk::Patch patch;
    for (int l = 0; l < 4; ++l)
    {
        patch.lanes[l].on = true;
        patch.lanes[l].sides = 3 + 4 * l;
        patch.lanes[l].cond = l == 3 ? 9 : 0;
    }
    patch.kaos = 0.7f;
    patch.makro = 0.9f;
    patch.svang = 0.3f;
    patch.dejavu = 0.6f;
    patch.loopTurns = 4;
    patch.kspar = true;
    patch.pump = 0.6f;
    patch.phraseBars = 2;

    std::vector<float> l ((size_t) blockSize), r ((size_t) blockSize);
    const double beatsPerSample = 128.0 / 60.0 / 44100.0;

    counting = true;
    for (int b = 0; b < numBlocks; ++b)
    {
        // Every effect on every lane in turn, linear mode on and off.
        for (int lane = 0; lane < 4; ++lane)
            patch.lanes[lane].fx = (b / 40 + lane * 2) % 9;
        patch.linjar = (b / 100) % 2 == 1;
        std::copy_n (input[0].begin() + (long) b * blockSize, blockSize, l.begin());
        std::copy_n (input[1].begin() + (long) b * blockSize, blockSize, r.begin());
        const auto& e = events[(size_t) b];
        engine.process (patch, (double) b * blockSize * beatsPerSample, 128.0, l.data(), r.data(), blockSize,
                        e.data(), (int) e.size());
    }
    counting = false;

    EXPECT_EQ (allocations.load(), 0);
    int total = 0;
    for (auto& c : engine.chopCount)
        total += c.load();
    EXPECT_GT (total, 3000);
}
