/*
 * Builds the word-list map once and answers each text with at most two lookups: first the whole
 * text, then the text stripped of its surrounding whitespace, with that whitespace put back around
 * the English.
 */
#include "language/Sprak.h"

#include "language/Lage.h"
#include "language/Ordlista.h"

#include <iterator>

namespace sprak
{
namespace
{
juce::String english (const char* text)
{
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}
} // namespace

Karta buildLookup (const Rad* rows, std::size_t count)
{
    Karta map;
    map.max_load_factor (1.0f);
    for (std::size_t i = 0; i < count; ++i)
        map.emplace (rows[i].sv, rows[i].en); // keeps an existing key's earlier row
    return map;
}

const Karta& karta()
{
    static const Karta k = [] { return buildLookup (kOrdlista, std::size (kOrdlista)); }();
    return k;
}

juce::String tr (const juce::String& text)
{
    if (! englishActive() || text.isEmpty())
        return text;

    const auto& k = karta();

    if (const auto exact = k.find (text.toStdString()); exact != k.end())
        return english (exact->second);

    const auto trimmed = text.trim();
    // Equal means the text had no edge whitespace, so the exact lookup above already missed. Empty
    // means the text was only whitespace.
    if (trimmed.isEmpty() || trimmed == text)
        return text;

    const auto found = k.find (trimmed.toStdString());
    if (found == k.end())
        return text;

    // Example: "  Ton\n" trims to "Ton" at index 2, giving "  Pitch\n".
    const int start = text.indexOf (trimmed); // the number of leading whitespace characters
    return text.substring (0, start) + english (found->second) + text.substring (start + trimmed.length());
}
} // namespace sprak
