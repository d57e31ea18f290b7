#include "Engine.h"

namespace nk
{

// Applies one note event at the current sample: the fixed meaning of each note number.
void Engine::applyEvent (const MidiEv& ev, const Patch& patch, const BlockValues& bv)
{
    const int note = ev.note;
    if (note < 0 || note > 127)
        return;

    noteHeld[note] = ev.on;

    switch (note)
    {
        case 36: // brake
        case 38: // freeze of the last sixteenth
        case 40: // backwards play of the last beat
            if (ev.on)
            {
                // A new global note replaces the held one at once, from its beginning.
                heldGlobalNote = lastGlobalNote = note;
                globalElapsed = 0;
                startGlobalEffect (note);
            }
            else if (heldGlobalNote == note)
            {
                heldGlobalNote = -1;
            }
            break;

        case 48: case 49: case 50: case 51:
            if (ev.on)
                handTrigger (note - 48, ev.velocity, patch, bv);
            break;

        case 60: case 61: case 62: case 63: case 64: case 65: case 66: case 67:
            if (ev.on)
                sceneRequest.store (note - 60);
            break;

        default:
            // 37 and 41 (speed) and 39 (fill) act through noteHeld at the next block.
            break;
    }
}

// A lane played by hand: whatever its switch, condition and the kick guard say, with a
// strength from the velocity. It does not count as a scheduled chop in linear mode.
void Engine::handTrigger (int lane, float velocity, const Patch& patch, const BlockValues& bv)
{
    if (patch.linjar)
        chokeOthers (lane);

    // Clamped to 0.55..1; written so that a NaN velocity also gives 0.55.
    const float raw = 0.5f * velocity + 0.5f;
    const float strength = raw > 1.0f ? 1.0f : (raw >= 0.55f ? raw : 0.55f);
    triggerLane (lane, strength, patch.lanes[lane], bv);

    lastChopSample[lane] = sampleCounter;
    chopCount[lane].fetch_add (1, std::memory_order_relaxed);
}

} // namespace nk
