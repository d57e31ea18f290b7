/*
 * Scans a MIDI buffer's raw bytes and keeps only note messages, turning each into an event with a
 * velocity from 0 to 1.
 */
#include "MidiIntake.h"

namespace nk
{

void collectNoteEvents (const juce::MidiBuffer& midi, std::vector<MidiEv>& events)
{
    events.clear();

    // Read the raw bytes: building juce::MidiMessage objects is not needed for three bytes.
    for (const auto meta : midi)
    {
        if (meta.numBytes < 3)
            continue;

        // Masking off the channel nibble takes notes on all sixteen channels.
        const auto status = static_cast<uint8_t> (meta.data[0] & 0xf0);
        if (status != 0x90 && status != 0x80)
            continue;

        if (events.size() == events.capacity())
            break;

        const int note = meta.data[1] & 0x7f;
        const int velocity = meta.data[2] & 0x7f;

        MidiEv ev;
        ev.offset = meta.samplePosition;
        ev.note = note;
        // Example: velocity 127 gives 1.0, and 64 gives about 0.504.
        ev.velocity = static_cast<float> (velocity) / 127.0f;
        ev.on = status == 0x90 && velocity > 0;
        events.push_back (ev);
    }
}

} // namespace nk
