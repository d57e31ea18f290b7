// The audio thread allocates nothing: global operator new and delete are replaced in this
// test program to count every allocation made while the engine processes blocks.

#include "DrumSignal.h"
#include "engine/Engine.h"
#include "tests/support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <vector>

TEST (Allocation, CountingWorks)
{
    // Checks the counter itself: a new vector of ten ints takes at least two allocations (the
    // vector and its buffer), so a count below 2 means counting is broken.
    counting_allocator::start();
    auto* v = new std::vector<int> (10);
    counting_allocator::keep (v);
    const long n = counting_allocator::stop();
    delete v;
    EXPECT_GE (n, 2);
}

TEST (Allocation, ProcessAllocatesNothing)
{
    using nk::MidiEv;
    constexpr int blockSize = 256;
    // 3000 blocks of 256 samples are 768000 samples, about 17.4 s at 44.1 kHz.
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

    // Events are built ahead because push_back inside the counted loop would allocate.
    std::vector<std::vector<MidiEv>> events ((size_t) numBlocks);
    const int globalNotes[3] = { 36, 38, 40 };
    for (int b = 0; b < numBlocks; ++b)
    {
        auto& e = events[(size_t) b];
        // The offset b % 200 stays below the 256-sample block; the note cycles through 48 to 51.
        e.push_back ({ b % 200, 48 + b % 4, 0.7f, true });            // hand triggers
        // Within each 50 blocks a global note goes on at block 10 and off at block 40, cycling 36,
        // 38, 40.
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
    // At 128 BPM: 128/60 beats per second divided by the rate, so block b starts at b × 256 ×
    // beatsPerSample beats.
    const double beatsPerSample = 128.0 / 60.0 / 44100.0;

    counting_allocator::start();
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
    // More than 3000 chops in total shows the counted loop really chopped, not just passed
    // silence.
    EXPECT_EQ (counting_allocator::stop(), 0);
    int total = 0;
    for (auto& c : engine.chopCount)
        total += c.load();
    EXPECT_GT (total, 3000);
}
