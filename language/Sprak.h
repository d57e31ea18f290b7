#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>
#include <unordered_map>

namespace sprak
{
struct Rad;

using Karta = std::unordered_map<std::string, const char*>;

// A lookup map over word-list rows, keyed by the exact UTF-8 bytes of the Swedish text and
// pointing at the row's English text (nothing is copied). Rows are inserted in order; for a
// repeated key the earlier row stays.
Karta buildLookup (const Rad* rows, std::size_t count);

// The map over the whole word list, built on first use and never changed afterwards.
const Karta& karta();

// The text to show for a Swedish text: unchanged unless English is active; else the English pair
// of the whole text, or of the text without its surrounding whitespace (the whitespace stays as
// it was). Case counts, and a key inside a longer text is not replaced. Message thread only.
juce::String tr (const juce::String& text);
} // namespace sprak
