#pragma once

// The 49 automatable parameters: nine per lane for four lanes, then thirteen globals, in one
// flat layout. Also the five choice lists that the layout and the editor share, the lane ID
// composer and the table of all 49 IDs composed once for the per-block parameter read.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace nk
{

constexpr int numLanes = 4;
constexpr int paramsPerLane = 9;
constexpr int numGlobalParams = 13;
constexpr int numParams = numLanes * paramsPerLane + numGlobalParams; // 49

// Short names of a lane's nine parameters, in layout order (k = 0..8).
inline constexpr const char* laneParamNames[paramsPerLane] = {
    "on", "fx", "sides", "rot", "spin", "amt", "tone", "cond", "len"
};

// The thirteen global IDs, in layout order (indices 36..48).
inline constexpr const char* globalParamIds[numGlobalParams] = {
    "takt", "svang", "kaos", "makro", "linjar", "loop", "dejavu",
    "fyll", "pelmfyll", "kspar", "pump", "mix", "ut"
};

// A lane parameter's ID: "l" + (lane + 1) + "_" + name. Neither argument is checked.
juce::String lid (int lane, const char* name);

// All 49 IDs in layout order (lane n's parameter k at 9 × n + k, the globals at 36..48).
// Composed once, on the first call, which the layout makes while the processor is built;
// afterwards the audio thread looks parameters up with these strings without allocating.
const std::array<juce::String, numParams>& paramIds();

// The choice lists; a choice's value is its position in the list. Built on first call.
const juce::StringArray& fxNames();
const juce::StringArray& taktNames();
const juce::StringArray& condNames();
const juce::StringArray& loopNames();
const juce::StringArray& pelmNames();

// The value-to-text functions of the float parameters. The product is formed in single
// precision and rounded to the nearest integer, a tie going to the even one.
juce::String percentText (float value, int maximumLength);
juce::String signedText (float value, int maximumLength);
juce::String degreeText (float value, int maximumLength);
juce::String decibelText (float value, int maximumLength);

// Builds the layout of all 49 parameters (called once, by the processor's constructor).
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

} // namespace nk
