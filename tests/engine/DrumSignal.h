#pragma once

// Synthetic drum-like input for engine tests: a kick on every beat (a decaying sine burst
// with a click), a snare-like noise burst on beats 2 and 4 and hats on the eighths.

#include <cmath>
#include <cstdint>

namespace nktest
{

struct DrumSignal
{
    double sampleRate = 44100.0;
    double bpm = 120.0;
    double kickHz = 55.0;
    float kickLevel = 0.9f;
    float hatLevel = 0.15f;
    float snareLevel = 0.5f;

    // Sample index → stereo pair; a pure function of the index.
    void operator() (int64_t i, float& l, float& r) const
    {
        const double samplesPerEighth = sampleRate * 30.0 / bpm;
        const auto eighth = static_cast<int64_t> (std::floor (static_cast<double> (i) / samplesPerEighth));
        const double t = (static_cast<double> (i) - static_cast<double> (eighth) * samplesPerEighth) / sampleRate;
        const float white = noise (i);
        float kick = 0.0f, snare = 0.0f;
        if (eighth % 2 == 0)
            kick = static_cast<float> (kickLevel * std::exp (-t * 18.0) * std::sin (2.0 * M_PI * kickHz * t)
                                       + (t < 0.001 ? 0.3 * (1.0 - t / 0.001) : 0.0));
        if (eighth % 4 == 2)
            snare = static_cast<float> (snareLevel * std::exp (-t * 30.0)) * white;
        const float hat = static_cast<float> (hatLevel * std::exp (-t * 120.0)) * noise (i + 7919);
        l = kick + snare + hat;
        r = kick + 0.8f * snare - hat;
    }

    static float noise (int64_t i)
    {
        auto x = static_cast<uint32_t> (i * 2654435761u);
        x ^= x >> 15;
        x *= 0x2C1B3C6Du;
        x ^= x >> 12;
        return static_cast<float> (x >> 8) / 8388608.0f - 1.0f;
    }
};

} // namespace nktest
