/*
 * Holds two help lists, for effects and for conditions. Each is built once, on its first call, by
 * decoding its UTF-8 literals, and later calls return the same list.
 */
#include "HelpTexts.h"

namespace nk
{
namespace
{
// Decodes each literal as UTF-8, keeping the order in which the texts are given.
juce::StringArray utf8List (std::initializer_list<const char*> texts)
{
    juce::StringArray list;
    for (auto* t : texts)
        list.add (juce::String::fromUTF8 (t));
    return list;
}
} // namespace

const juce::StringArray& fxHelp()
{
    // A function-local static is initialised once, on first call; C++ makes that initialisation
    // thread-safe.
    static const juce::StringArray list = utf8List ({
        "Resonant lowpass som öppnar och smäller igen",
        "Highpass som skär bort botten i ett hugg",
        "Hackar upp en bit ljud och upprepar den",
        "Bitkross och sänkt samplerate",
        "Kamfilter med tonhöjd, metalliskt",
        "Tystar ljudet: hål i grooven",
        "Bandet bromsar in. Ton = hur snabbt",
        "Spelar senaste biten baklänges",
        "Fryser ett litet korn till en ton som står kvar",
    });
    // The reference stays valid for the rest of the program.
    return list;
}

const juce::StringArray& condHelp()
{
    static const juce::StringArray list = utf8List ({
        "Hugger varje varv",
        "Bara första varvet av två",
        "Bara andra varvet av två",
        "Bara varv 1 av 4",
        "Bara varv 2 av 4",
        "Bara varv 3 av 4",
        "Bara varv 4 av 4",
        "Bara när FYLL är på",
        "Bara när FYLL är av",
        "Bara när formen ovanför nyss huggit",
    });
    return list;
}
} // namespace nk
