#include "DrumSignal.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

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
