#include "OutputStage.h"

namespace nk
{

namespace
{
inline int wrapIndex (int j, int n) noexcept
{
    return j >= n ? j - n : j;
}
} // namespace

// At a global note-on (after heldGlobalNote and lastGlobalNote took the note and the elapsed
// count was cleared). writePos is the index that the current sample is about to take.
void Engine::startGlobalEffect (int note)
{
    const int n = historyLength;
    const auto beat = static_cast<int> (samplesPerBeat);

    if (note == 36)
    {
        globalReadPos = static_cast<double> (writePos);
        globalLen = beat;
        return;
    }

    if (note == 38)
    {
        const auto q = static_cast<int> (0.25 * samplesPerBeat);
        globalLen = q < 64 ? 64 : std::min (q, n / 4);
    }
    else
    {
        globalLen = beat < 64 ? 64 : std::min (beat, n / 2);
    }

    globalStart = writePos - globalLen;
    if (globalStart < 0)
        globalStart += n;
}

// The running global effect's pair, read from the output history; advances it by a sample.
void Engine::globalEffectPair (float& gl, float& gr)
{
    const int n = historyLength;
    const float* ol = outputHistory[0].data();
    const float* orr = outputHistory[1].data();

    if (lastGlobalNote == 36)
    {
        // Brake: the read head slows to a stop over one beat while the level sinks to silence.
        const float p = static_cast<float> (globalElapsed) / static_cast<float> (globalLen);
        const float s = 1.0f - std::clamp (p, 0.0f, 1.0f);
        // Once stopped, both powers of 0 are 0: skip the calls.
        const float speed = s == 0.0f ? 0.0f : std::pow (s, 1.3f);
        const float gain = s == 0.0f ? 0.0f : std::pow (s, 0.3f);
        const auto i0 = static_cast<int> (globalReadPos);
        const int i1 = i0 + 1 >= n ? 0 : i0 + 1;
        const auto f = static_cast<float> (globalReadPos - static_cast<double> (i0));
        gl = gain * (ol[i0] + f * (ol[i1] - ol[i0]));
        gr = gain * (orr[i0] + f * (orr[i1] - orr[i0]));
        globalReadPos += static_cast<double> (speed);
        if (globalReadPos >= static_cast<double> (n))
            globalReadPos -= static_cast<double> (n);
    }
    else if (lastGlobalNote == 38)
    {
        // Freeze: two heads half a grain apart cross-fade with a triangle.
        const int p1 = globalElapsed % globalLen;
        const int p2 = (globalElapsed + globalLen / 2) % globalLen;
        const float w = 1.0f - std::abs (static_cast<float> (2 * p1) / static_cast<float> (globalLen) - 1.0f);
        const int i1 = wrapIndex (globalStart + p1, n);
        const int i2 = wrapIndex (globalStart + p2, n);
        gl = w * ol[i1] + (1.0f - w) * ol[i2];
        gr = w * orr[i1] + (1.0f - w) * orr[i2];
    }
    else
    {
        // Backwards: the last beat over and over, faded at both ends.
        const int p = globalElapsed % globalLen;
        const int num = std::min (globalLen - p, p + 1);
        const int den = std::min (globalLen / 4, 96);
        const float fade = std::min (1.0f, static_cast<float> (num) / static_cast<float> (den));
        const int i = wrapIndex (globalStart + globalLen - 1 - p, n);
        gl = fade * ol[i];
        gr = fade * orr[i];
    }

    // Keep the count far from overflow during an endless hold: removing whole grains changes
    // no position, and the brake stays past its end.
    if (++globalElapsed >= (1 << 30))
        globalElapsed -= (((1 << 30) / globalLen) - 1) * globalLen;
}

} // namespace nk
