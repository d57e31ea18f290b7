// The scheduler keeps no memory between blocks and every per-sample decision follows the
// absolute sample, so cutting the same audio into blocks of another size must not change
// which chops fire where, nor the sound.

#include "DrumSignal.h"
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace nk;
using namespace nktest;

namespace
{
constexpr double rate = 44100.0;
constexpr double tempo = 127.0;
constexpr int64_t total = 6 * 44100;

Patch busyPatch()
{
    Patch p;
    struct Lane { int fx, cond, sides; float rot, spin, len; };
    const Lane lanes[4] = {
        { 0, 0, 5, 0.03f, 0.2f, 0.35f },
        { 2, 9, 7, 0.11f, -0.4f, 0.5f },   // after the lane above
        { 6, 1, 3, 0.2f, 0.0f, 0.6f },     // "1:2"
        { 4, 8, 16, 0.07f, 0.5f, 0.2f },   // "EJ FYLL"
    };
    for (int i = 0; i < 4; ++i)
    {
        auto& l = p.lanes[i];
        l.on = true;
        l.fx = lanes[i].fx;
        l.cond = lanes[i].cond;
        l.sides = lanes[i].sides;
        l.rot = lanes[i].rot;
        l.spin = lanes[i].spin;
        l.len = lanes[i].len;
    }
    p.svang = 0.4f;
    p.kaos = 0.5f;
    p.makro = 0.7f;
    p.loopTurns = 2;
    p.dejavu = 0.5f;
    p.kspar = true;
    p.linjar = true;
    p.pump = 0.5f;
    p.mix = 0.9f;
    return p;
}

// Notes at absolute samples: hand triggers, the global effects and a scene request.
std::vector<std::pair<int64_t, MidiEv>> notes()
{
    std::vector<std::pair<int64_t, MidiEv>> list;
    for (int k = 0; k < 12; ++k)
        list.push_back ({ 5003 + k * 20011, noteOn (0, 48 + k % 4, 0.1f * (float) k) });
    list.push_back ({ 60001, noteOn (0, 36) });
    list.push_back ({ 90001, noteOff (0, 36) });
    list.push_back ({ 120007, noteOn (0, 38) });
    list.push_back ({ 150007, noteOn (0, 40) });
    list.push_back ({ 170003, noteOff (0, 40) });
    list.push_back ({ 200000, noteOn (0, 63) });
    std::sort (list.begin(), list.end(), [] (auto& a, auto& b) { return a.first < b.first; });
    return list;
}

struct Rendering
{
    std::vector<float> left, right;
    // After each block: its end and every lane's count and last chop.
    struct Mark { int64_t end; int count[4]; int64_t last[4]; };
    std::vector<Mark> marks;
};

Rendering render (int blockSize)
{
    Harness h (rate);
    h.bpm = tempo;
    h.patch = busyPatch();
    DrumSignal drums;
    drums.bpm = tempo;
    h.source = drums;

    const auto list = notes();
    size_t next = 0;
    Rendering out;
    auto block = [&] (int n) {
        std::vector<MidiEv> events;
        for (; next < list.size() && list[next].first < h.position + n; ++next)
        {
            MidiEv e = list[next].second;
            e.offset = static_cast<int> (list[next].first - h.position);
            events.push_back (e);
        }
        h.run (n, events);
        out.left.insert (out.left.end(), h.left.begin(), h.left.end());
        out.right.insert (out.right.end(), h.right.begin(), h.right.end());
        Rendering::Mark m { h.position, {}, {} };
        for (int l = 0; l < 4; ++l)
        {
            m.count[l] = h.chops (l);
            m.last[l] = h.engine.lastChopSample[l];
        }
        out.marks.push_back (m);
    };

    block (1);  // the first block schedules nothing, whatever its size
    while (h.position < total)
        block (static_cast<int> (std::min<int64_t> (blockSize, total - h.position)));
    return out;
}
} // namespace

TEST (BlockSize, SameChopsAtTheSameSamplesForEveryBlockSize)
{
    // Reference: one-sample blocks give every chop's absolute sample.
    const Rendering ref = render (1);
    std::vector<int64_t> chopSamples[4];
    int previous[4] = {};
    for (const auto& m : ref.marks)
        for (int l = 0; l < 4; ++l)
        {
            for (int c = previous[l]; c < m.count[l]; ++c)
                chopSamples[l].push_back (m.end - 1);
            previous[l] = m.count[l];
        }
    for (int l = 0; l < 4; ++l)
        ASSERT_GE (chopSamples[l].size(), 8u) << "lane " << l << " hardly chops: the test would prove little";

    // Chops of a lane before an absolute sample.
    auto countBefore = [&] (int lane, int64_t sample) {
        const auto& v = chopSamples[lane];
        return static_cast<int> (std::lower_bound (v.begin(), v.end(), sample) - v.begin());
    };

    for (int blockSize : { 7, 64, 512, 4096 })
    {
        const Rendering run = render (blockSize);
        for (const auto& m : run.marks)
            for (int l = 0; l < 4; ++l)
            {
                // Within one sample where rounding differs.
                ASSERT_GE (m.count[l], countBefore (l, m.end - 1)) << blockSize << " lane " << l << " at " << m.end;
                ASSERT_LE (m.count[l], countBefore (l, m.end + 1)) << blockSize << " lane " << l << " at " << m.end;
                const int c = countBefore (l, m.end);
                if (c > 0 && m.count[l] == c)
                {
                    ASSERT_NEAR ((double) m.last[l], (double) chopSamples[l][(size_t) c - 1], 1.0)
                        << blockSize << " lane " << l << " at " << m.end;
                }
            }
        EXPECT_EQ (run.marks.back().count[0], ref.marks.back().count[0]);

        // With every chop in place, the sound is the same too.
        ASSERT_EQ (run.left.size(), ref.left.size());
        int differing = 0;
        for (size_t i = 0; i < ref.left.size(); ++i)
            differing += (run.left[i] != ref.left[i] || run.right[i] != ref.right[i]) ? 1 : 0;
        EXPECT_EQ (differing, 0) << blockSize;
    }
}
