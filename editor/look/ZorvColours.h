#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's palette: a dark, flat ground, thin outlines, a warm orange accent and a colour
// per lane.
namespace ZorvColours
{
const juce::Colour ground   { 0xFF121314 };
const juce::Colour panel    { 0xFF1A1C1E };
const juce::Colour raised   { 0xFF232527 };
const juce::Colour line     { 0xFF2C2F32 };
const juce::Colour line2    { 0xFF34383B };
const juce::Colour text     { 0xFFD9D6CF };
const juce::Colour muted    { 0xFF8B8E91 };
const juce::Colour sodium   { 0xFFFF8A1F };
const juce::Colour sodiumDk { 0xFFC96A16 };
const juce::Colour cold     { 0xFF4FD1E0 };
const juce::Colour coldDk   { 0xFF2EA7B5 };
const juce::Colour concrete { 0xFFB9B6AE };
} // namespace ZorvColours
