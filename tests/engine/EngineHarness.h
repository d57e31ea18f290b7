#pragma once

// A small driver for engine tests: feeds blocks with continuous beat positions (each block's
// position computed from its absolute first sample) and optional note events.

#include "engine/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace nktest
{

struct Harness
{
    nk::Engine engine;
    nk::Patch patch;
    double sampleRate;
    double bpm = 120.0;
    double startBeat = 0.0;
    int64_t position = 0;   // absolute index of the next sample
    // Input generator: sample index → (left, right). Silence unless set.
    std::function<void (int64_t, float&, float&)> source;
    std::vector<float> left, right;  // the last block's output

    explicit Harness (double rate = 44100.0) : sampleRate (rate) { engine.prepare (rate); }

    // Prepared with the patch and past its first block (which never schedules), at 120 BPM.
    explicit Harness (const nk::Patch& p, double rate = 44100.0) : Harness (rate)
    {
        patch = p;
        run (1);
    }

    Harness (const Harness&) = delete;
    Harness& operator= (const Harness&) = delete;

    double beatsPerSample() const { return bpm / 60.0 / sampleRate; }
    double beatAt (int64_t sample) const { return startBeat + static_cast<double> (sample) * beatsPerSample(); }
    // The first sample whose beat position is at or after the given beat.
    int64_t sampleAtBeat (double beat) const
    {
        auto s = static_cast<int64_t> ((beat - startBeat) / beatsPerSample());
        while (beatAt (s) < beat)
            ++s;
        while (s > 0 && beatAt (s - 1) >= beat)
            --s;
        return s;
    }

    void run (int n, const std::vector<nk::MidiEv>& events = {})
    {
        left.assign ((size_t) n, 0.0f);
        right.assign ((size_t) n, 0.0f);
        if (source)
            for (int i = 0; i < n; ++i)
                source (position + i, left[(size_t) i], right[(size_t) i]);
        engine.process (patch, beatAt (position), bpm, left.data(), right.data(), n,
                        events.empty() ? nullptr : events.data(), static_cast<int> (events.size()));
        position += n;
    }

    // Runs up to (not including) an absolute sample in blocks of at most blockSize.
    void runUntil (int64_t sample, int blockSize = 64)
    {
        while (position < sample)
            run (static_cast<int> (std::min<int64_t> (blockSize, sample - position)));
    }

    int chops (int lane) const { return engine.chopCount[lane].load(); }
};

inline nk::Patch silentPatch()
{
    nk::Patch p;
    for (auto& lane : p.lanes)
        lane.on = false;
    return p;
}

// Macro 0.6 (amount scale 1) and a lane at full depth and full chop length, off until
// played by hand: its chops act at exactly the amount the effect's formula says.
inline void fullDepthLane (nk::Patch& p, int lane, int fx)
{
    p.makro = 0.6f;
    p.lanes[lane].fx = fx;
    p.lanes[lane].amt = 1.0f;
    p.lanes[lane].len = 1.0f;
}

inline nk::MidiEv noteOn (int offset, int note, float velocity = 1.0f) { return { offset, note, velocity, true }; }
inline nk::MidiEv noteOff (int offset, int note) { return { offset, note, 0.0f, false }; }

} // namespace nktest
