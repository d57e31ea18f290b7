#include "DrumSignal.h"
#include "EngineHarness.h"
#include "engine/LaneEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace nk;
using namespace nktest;


// Every effect at tone and depth 0 and 1, at four sample rates, with silence, full-scale
// noise and DC: the output stays finite and bounded (soft clip and histories keep it near 1).
TEST (Robustness, OutputStaysFiniteForEveryEffectRateAndInput)
{
    enum Input { silence, noise, dc };
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        for (Input input : { silence, noise, dc })
            for (int fx = 0; fx < 9; ++fx)
                for (int corner = 0; corner < 4; ++corner)
                {
                    const float tone = (corner & 1) ? 1.0f : 0.0f;
                    const float depth = (corner & 2) ? 1.0f : 0.0f;
                    Patch p;
                    const int sides[4] = { 1, 3, 7, 16 };
                    const float lens[4] = { 0.02f, 0.35f, 1.0f, 0.5f };
                    for (int l = 0; l < 4; ++l)
                    {
                        p.lanes[l].on = true;
                        p.lanes[l].fx = fx;
                        p.lanes[l].tone = tone;
                        p.lanes[l].amt = depth;
                        p.lanes[l].sides = sides[l];
                        p.lanes[l].len = lens[l];
                    }
                    p.beatsPerTurn = 2.0;
                    p.makro = 1.0f;
                    p.kaos = 1.0f;
                    p.pump = 1.0f;
                    p.kspar = true;
                    p.linjar = (fx & 1) != 0;

                    Harness h (rate);
                    h.patch = p;
                    h.bpm = 400.0;
                    h.source = [input] (int64_t i, float& l, float& r) {
                        if (input == silence)
                            l = r = 0.0f;
                        else if (input == dc)
                            l = r = 1.0f;
                        else
                        {
                            l = DrumSignal::noise (i);
                            r = DrumSignal::noise (i + 1000003);
                        }
                    };
                    const int blocks = static_cast<int> (rate * 0.15 / 512.0);
                    const int globalNotes[3] = { 36, 38, 40 };
                    for (int b = 0; b < blocks; ++b)
                    {
                        std::vector<MidiEv> events { noteOn (b % 512, 48 + b % 4, 1.0f) };
                        if (b % 40 == 5)
                            events.push_back (noteOn (300, globalNotes[(b / 40) % 3]));
                        if (b % 40 == 25)
                            events.push_back (noteOff (400, globalNotes[(b / 40) % 3]));
                        h.run (512, events);
                        for (size_t i = 0; i < h.left.size(); ++i)
                        {
                            ASSERT_TRUE (std::isfinite (h.left[i]) && std::isfinite (h.right[i]))
                                << rate << " input " << input << " fx " << fx << " tone " << tone << " depth " << depth;
                            ASSERT_LT (std::abs (h.left[i]), 2.0f);
                            ASSERT_LT (std::abs (h.right[i]), 2.0f);
                        }
                    }
                }
}

// A non-finite input sample (a broken source, a faulty plug-in before this one) is heard as
// silence: it must neither stop the kick detector nor fill a sounding filter or comb with NaN.
// Drums through a busy patch with kick guard and pump, with NaN and infinities planted on kicks
// and between them: the output is the output of the same drums with 0 in those places, every
// sample is finite, and the learned kick pattern stays that of the clean drums.
TEST (Robustness, NonFiniteInputSamplesCountAsSilence)
{
    Patch p;
    const int effects[4] = { fxLowPass, fxComb, fxHighPass, fxStutter };
    const int sides[4] = { 8, 6, 5, 3 };
    for (int l = 0; l < 4; ++l)
    {
        p.lanes[l].on = true;
        p.lanes[l].fx = effects[l];
        p.lanes[l].sides = sides[l];
        p.lanes[l].amt = 1.0f;
        p.lanes[l].tone = 0.7f;
        p.lanes[l].len = 1.0f;
    }
    p.kaos = 0.3f;
    p.makro = 0.6f;
    p.kspar = true;
    p.pump = 0.7f;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Plant { int64_t sample; float left, right; };
    // One beat is 22050 samples: kicks start on multiples of it.
    const Plant plants[] = {
        { 4 * 22050 + 3, nan, nan },        // on the kick of bar 2
        { 5 * 22050 + 1, inf, 0.1f },       // early in a kick, left only
        { 6 * 22050 + 9000, -inf, -inf },   // between kicks
        { 9 * 22050 + 200, nan, inf },
        { 9 * 22050 + 201, nan, -inf },     // a run of bad samples
        { 9 * 22050 + 202, -inf, nan },
        { 13 * 22050 + 15000, 0.2f, nan },
    };

    enum Input { clean, planted, zeroed };
    auto render = [&] (Input input, std::vector<float>& out, float pattern[16]) {
        Harness h;
        h.patch = p;
        DrumSignal drums;
        h.source = [&] (int64_t i, float& l, float& r) {
            drums (i, l, r);
            for (const auto& plant : plants)
                if (input != clean && plant.sample == i)
                {
                    l = input == planted ? plant.left : (std::isfinite (plant.left) ? plant.left : 0.0f);
                    r = input == planted ? plant.right : (std::isfinite (plant.right) ? plant.right : 0.0f);
                }
        };
        out.clear();
        while (h.position < 24 * 22050)
        {
            h.run (512);
            for (size_t i = 0; i < h.left.size(); ++i)
            {
                out.push_back (h.left[i]);
                out.push_back (h.right[i]);
            }
        }
        std::copy (std::begin (h.engine.kickPattern), std::end (h.engine.kickPattern), pattern);
    };

    std::vector<float> cleanOut, plantedOut, zeroedOut;
    float cleanPattern[16], plantedPattern[16], zeroedPattern[16];
    render (clean, cleanOut, cleanPattern);
    render (planted, plantedOut, plantedPattern);
    render (zeroed, zeroedOut, zeroedPattern);

    for (size_t i = 0; i < plantedOut.size(); ++i)
        ASSERT_TRUE (std::isfinite (plantedOut[i])) << "sample " << i / 2 << " channel " << i % 2;
    ASSERT_EQ (plantedOut.size(), zeroedOut.size());
    EXPECT_EQ (0, std::memcmp (plantedOut.data(), zeroedOut.data(), plantedOut.size() * sizeof (float)));
    for (int slot = 0; slot < 16; ++slot)
    {
        EXPECT_NEAR (plantedPattern[slot], cleanPattern[slot], 0.05f) << "slot " << slot;
        EXPECT_EQ (plantedPattern[slot], zeroedPattern[slot]) << "slot " << slot;
    }
    // The clean drums were learned: kicks on the four beats of the bar.
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ (cleanPattern[slot] > 0.45f, slot % 4 == 0) << "slot " << slot;
}
