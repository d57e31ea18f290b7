#pragma once

// The saved state block: one line of XML in the framework's binary wrapping ("VC2!", the text's
// length, the text, a 0 byte), holding every parameter's value, the preset applied last and the
// eight scene slots. Written by NirkProcessor::getStateInformation, read back by
// NirkProcessor::setStateInformation.

#include "ParameterLayout.h"
#include "SceneSlot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

namespace nk
{

// Writes the block into dest (replacing its content): treeState is a copy of the parameter
// tree's state (root NIRK with one PARAM child per parameter); the root gets the attribute
// preset, and exactly one SCENER child goes last, with one SCEN per filled slot.
void writeStateBlock (juce::ValueTree treeState, int preset,
                      const std::array<SceneSlot, numSceneSlots>& scenes, juce::MemoryBlock& dest);

// What a block holds, as far as it can be used.
struct StateContent
{
    // Real values in layout order (see paramIds); empty where the block has no usable value,
    // so that the parameter's default applies.
    std::array<std::optional<float>, numParams> values {};
    int preset = -1;
    std::array<SceneSlot, numSceneSlots> scenes;
};

// The largest block accepted. A block that this program writes stays far below it (all 49
// parameters and eight full slots come to about 20 kB).
constexpr int maxStateBlockSize = 64 * 1024;

// Reads a block: gives nothing when the block is broken in structure (the wrapping, the XML,
// the root), and otherwise whatever the document holds that can be used (see StateBlock.cpp for
// the exact rule). Never applies anything itself.
std::optional<StateContent> readStateBlock (const void* data, int sizeInBytes);

} // namespace nk
