#pragma once

// A scene slot: an ordered list of (parameter ID, real value) pairs. An empty list is an
// empty slot. The processor holds eight, numbered 0..7 (the editor labels them 1..8).

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace nk
{

using SceneSlot = std::vector<std::pair<juce::String, float>>;

constexpr int numSceneSlots = 8;

} // namespace nk
