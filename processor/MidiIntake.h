#pragma once

// Turns a block's MIDI note messages into the engine's note events.

#include "engine/Patch.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace nk
{

// Clears events and appends one event per note-on and note-off message of midi, in the
// buffer's order (ascending sample position). A note-on of velocity 0 is a note-off. Never
// grows events past its capacity: messages beyond it are dropped, so the caller reserves room
// once and this allocates nothing.
void collectNoteEvents (const juce::MidiBuffer& midi, std::vector<MidiEv>& events);

} // namespace nk
