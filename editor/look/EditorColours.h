#pragma once

#include "ZorvColours.h"

#include <algorithm>

// The editor's own colours beside the palette, and the colour of each lane.
namespace
{
const juce::Colour yellow { 0xFFE0C14F };
const juce::Colour violet { 0xFFB58CF0 };
const juce::Colour red    { 0xFFE56B5C };

// Lanes 0..3 in sodium, cold, yellow and violet; the index is clamped.
inline juce::Colour laneColour (int lane)
{
    static const juce::Colour c[4] { ZorvColours::sodium, ZorvColours::cold, yellow, violet };
    return c[std::clamp (lane, 0, 3)];
}
} // namespace
