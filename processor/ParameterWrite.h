#pragma once

// Writing a parameter from the message thread: through the host-notifying path, wrapped in
// its own change gesture, so the host, the attachments and every other listener hear of it.

#include <juce_audio_processors/juce_audio_processors.h>

namespace nk
{

// Sets the parameter to a real value, turned into its normalised value by the parameter's own
// range (clamped into the range and snapped to its step).
void writeParameter (juce::RangedAudioParameter& parameter, float realValue);

// As writeParameter, but picks, among the normalised values next to the plain conversion, one
// that makes the parameter tree's raw value equal realValue exactly whenever the parameter can
// hold that value (a value that came out of the parameter always can). Restores and scene
// recalls use it so that a value read out and written back comes back bit for bit.
void writeParameterExactly (juce::RangedAudioParameter& parameter, float realValue);

// The raw (denormalised) value that the parameter tree holds after the parameter has been set
// to the normalised value v: the parameter stores its real value, reports it normalised, and
// the tree turns that back into a real value.
float rawValueAfterSetting (const juce::RangedAudioParameter& parameter, float normalised);

} // namespace nk
