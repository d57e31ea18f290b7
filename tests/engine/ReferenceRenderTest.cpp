// The whole engine against an independent model: five seconds of a drum-like signal through
// four patches that use all nine effects, groove, chaos, DÉJÀ VU, every kind of condition,
// fill, linear mode, the kick guard, pump, the speed notes, the three global effects, hand
// triggers and scene notes, in blocks of uneven sizes. Every output sample must have exactly
// the bits that tests/engine/reference/render_reference.py computes with its plain Python
// model, which rounds each single-precision step to float32 and keeps the double steps double.
// So any change of an evaluation order, a precision or a rounding rule shows up here.

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace nk;

namespace
{
constexpr double rate = 8000.0;
constexpr double bpm = 120.0;
constexpr double startBeat = -1.0;
constexpr int total = 40000;
constexpr int segmentStarts[4] = { 0, 12000, 24000, 32000 };
constexpr int blockSizes[7] = { 256, 100, 512, 7, 300, 1, 64 };

// Field order: on, fx, cond, sides, rot, spin, amt, tone, len; then beats per turn, groove,
// chaos, macro, linear, loop turns, DÉJÀ VU, fill, phrase bars, kick guard, pump, mix, gain.
const Patch patches[4] = {
    { { { true, 0, 0, 4, 0.1f, 0.25f, 0.9f, 0.6f, 0.5f },
        { true, 4, 1, 3, 0.0f, -0.5f, 0.7f, 0.3f, 0.8f },
        { true, 2, 9, 5, 0.05f, 0.0f, 1.0f, 0.375f, 0.6f },
        { true, 6, 8, 7, 0.3f, 1.0f, 0.8f, 0.7f, 1.0f } },
      4.0, 0.3f, 0.6f, 0.8f, false, 2, 0.7f, false, 2, true, 0.5f, 0.9f, 1.2f },
    { { { true, 1, 0, 16, 0.0f, 0.0f, 0.6f, 0.4f, 0.3f },
        { true, 3, 9, 8, 0.0f, 0.0f, 1.0f, 1.0f, 0.9f },
        { true, 7, 7, 16, 0.0f, 0.0f, 0.8f, 0.1f, 0.7f },
        { true, 8, 2, 2, 0.5f, -1.0f, 0.9f, 0.5f, 1.0f } },
      2.0, 0.0f, 0.2f, 0.4f, true, 4, 1.0f, false, 0, false, 0.0f, 1.0f, 0.8f },
    { { { false, 1, 0, 16, 0.0f, 0.0f, 0.6f, 0.4f, 0.3f },
        { true, 5, 0, 6, 0.2f, 0.5f, 1.0f, 0.2f, 0.5f },
        { true, 2, 3, 16, 0.0f, 0.0f, 0.8f, 0.9f, 0.7f },
        { true, 8, 0, 1, 0.75f, -0.25f, 1.0f, 1.0f, 1.0f } },
      8.0, 1.0f, 0.0f, 1.0f, false, 0, 0.5f, true, 4, true, 1.0f, 0.7f, 2.0f },
    { { { true, 3, 0, 4, 0.1f, 0.25f, 0.9f, 0.6f, 0.5f },
        { true, 0, 1, 3, 0.0f, -0.5f, 0.7f, 0.3f, 0.8f },
        { true, 6, 9, 5, 0.05f, 0.0f, 1.0f, 0.375f, 0.6f },
        { true, 4, 8, 7, 0.3f, 1.0f, 0.8f, 0.7f, 1.0f } },
      16.0, 0.3f, 1.0f, 0.8f, true, 2, 0.7f, false, 2, false, 0.2f, 0.9f, 1.2f },
};

struct TimedNote
{
    int sample, note;
    float velocity;
    bool on;
};

const TimedNote notes[] = {
    { 600, 48, 0.9f, true },
    { 2000, 37, 1.0f, true }, { 5000, 200, 1.0f, true }, { 5000, -3, 1.0f, true }, { 6000, 37, 0.0f, false },
    { 7000, 39, 1.0f, true }, { 9000, 39, 0.0f, false },
    { 9500, 36, 1.0f, true }, { 11000, 38, 1.0f, true }, { 11800, 38, 0.0f, false }, { 12500, 36, 0.0f, false },
    { 13000, 41, 1.0f, true }, { 15000, 49, 0.3f, true }, { 15000, 51, 0.7f, true }, { 17000, 41, 0.0f, false },
    { 19000, 40, 1.0f, true }, { 21000, 40, 0.0f, false },
    { 22000, 60, 1.0f, true }, { 22001, 67, 1.0f, true },
    { 26000, 50, 0.0f, true },
    { 30000, 36, 1.0f, true }, { 33000, 36, 0.0f, false },
    { 35000, 38, 1.0f, true }, { 36500, 38, 0.0f, false },
    { 38000, 48, 1.0f, true }, { 38000, 48, 0.0f, false },
};

// A kick on every beat (a decaying square wave of about 55 Hz) with white noise, opposite in
// the two channels; plain float arithmetic so the model can repeat it bit for bit.
struct Source
{
    uint32_t noise = 22222u;

    void fill (int from, float* left, float* right, int n)
    {
        for (int j = 0; j < n; ++j)
        {
            const int i = from + j;
            noise = noise * 1664525u + 1013904223u;
            const float white = static_cast<float> (noise >> 8) / 8388608.0f - 1.0f;
            const int ph = i % 4000;
            const float env = ph < 1200 ? 1.0f - static_cast<float> (ph) / 1200.0f : 0.0f;
            const float sq = (ph / 73) % 2 == 0 ? 0.8f : -0.8f;
            left[j] = env * sq + 0.1f * white;
            right[j] = env * sq - 0.1f * white;
        }
    }
};

uint64_t fnv (uint64_t h, float x)
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (h ^ bits) * 0x100000001B3ull;
}
} // namespace

TEST (ReferenceRender, EveryOutputBitMatchesTheIndependentModel)
{
    Engine engine;
    engine.prepare (rate);
    Source source;
    const double beatsPerSample = bpm / 60.0 / rate;

    uint64_t sums[4];
    std::fill (std::begin (sums), std::end (sums), 0xCBF29CE484222325ull);
    std::vector<float> left, right;
    std::vector<MidiEv> events;

    for (int pos = 0, block = 0; pos < total; ++block)
    {
        const int n = std::min (blockSizes[block % 7], total - pos);
        int segment = 0;
        while (segment < 3 && segmentStarts[segment + 1] <= pos)
            ++segment;

        events.clear();
        for (const auto& note : notes)
            if (note.sample >= pos && note.sample < pos + n)
                events.push_back ({ note.sample - pos, note.note, note.velocity, note.on });

        left.resize ((size_t) n);
        right.resize ((size_t) n);
        source.fill (pos, left.data(), right.data(), n);
        engine.process (patches[segment], startBeat + pos * beatsPerSample, bpm, left.data(), right.data(), n,
                        events.data(), static_cast<int> (events.size()));
        for (int i = 0; i < n; ++i)
            sums[segment] = fnv (fnv (sums[segment], left[(size_t) i]), right[(size_t) i]);
        pos += n;
    }

    const uint64_t expected[4] = { 0x5cecfd349e6df4abull, 0x6ee92c2fa58630e2ull, 0xc6a14a1be2a18e2cull, 0x5358027ba4f1920bull };
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ (sums[s], expected[s]) << "segment " << s;

    const int chops[4] = { 21, 16, 5, 6 };
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ (engine.chopCount[l].load(), chops[l]) << "lane " << l;

    // Kicks on the four beats of the bar, learned over the run.
    const float pattern[16] = { 0x1.cp-1f, 0, 0, 0, 0x1.8p-1f, 0, 0, 0, 0x1.8p-1f, 0, 0, 0, 0x1.cp-1f, 0, 0, 0 };
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (engine.kickPatternView[s].load(), pattern[s]) << "slot " << s;
    EXPECT_EQ (engine.pumpView.load(), 0x1.01693ep-9f);
    EXPECT_EQ (engine.turnPosition.load(), 0x1.1f7ced916872bp-1);
    EXPECT_FALSE (engine.fillActive.load());
    EXPECT_EQ (engine.heldGlobalEffectView.load(), -1);
    EXPECT_EQ (engine.sceneRequest.load(), 7);
}
