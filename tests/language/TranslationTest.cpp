/*
 * Tests the translation function tr and the word list behind it. tr returns its input unchanged
 * unless the language state is both loaded and English. In English it trims the text, looks up the
 * trimmed text as an exact, case-sensitive key and puts the original surrounding whitespace back
 * around the English; texts that only contain a key stay as they were. The word-list tests check
 * that keys are unique, that no English text is a key (so translating twice changes nothing), that
 * the fixed rows match a recorded hash, and that the lookup map keeps the first of duplicate keys
 * and points into the table.
 */
#include "tests/support/LanguageState.h"

#include "language/Ordlista.h"
#include "language/Sprak.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <string>

namespace
{
// The literals hold UTF-8 bytes, so they are decoded explicitly before being compared with
// juce::String results.
juce::String u8 (const char* text) { return juce::String::fromUTF8 (text); }

struct Case
{
    const char* in;
    const char* out;
};

// Swedish texts, with and without pairs, with surrounding whitespace and empty.
const char* const swedishTexts[] = { "SPARA", "Scen ", " SPARA  ", "Ton", "VARV", "SKÄR", "NIRK", "", "   " };
} // namespace

TEST (Translation, TextsStayUnchangedUnlessEnglishIsActive)
{
    // The three states other than loaded plus English; each of them must leave every text
    // untouched.
    const struct { bool loaded, english; } states[] = { { true, false }, { false, true }, { false, false } };
    for (const auto& s : states)
    {
        setLanguage (s.loaded, s.english);
        for (const char* text : swedishTexts)
            EXPECT_EQ (sprak::tr (u8 (text)), u8 (text)) << "loaded " << s.loaded << " english " << s.english
                                                            << " text '" << text << "'";
    }
}

TEST (Translation, EnglishLookup)
{
    setLanguage (true, true);
    const Case cases[] = {
        // exact keys, UTF-8 included
        { "SPARA", "SAVE" },
        { "Scen ", "Scene " },
        { "SKÄR", "CUT" },
        { "BAKÅT", "BACKWARDS" },
        { "·  LINJÄR", "·  LINEAR" },
        { "Fritt varv – starta transporten för synk", "Free turn – start the transport for sync" },
        { "Klicka för att stänga", "Click to close" },
        // the trimmed key, with its surrounding whitespace kept exactly
        { " SPARA  ", " SAVE  " },
        { "SPARA\n", "SAVE\n" },
        { "\tKAOS", "\tCHAOS" },
        { ": klicka för att hämta. Tryck SPARA först för att spara hit. MIDI: ",
          ": click to recall. Press SAVE first to save here. MIDI: " },
        // " Scen " trims to "Scen", which is not a key ("Scen " is)
        { " Scen ", " Scen " },
        // case counts
        { "Ton", "Pitch" },
        { "TON", "TONE" },
        { "ton", "ton" },
        { "Spara", "Spara" },
        // no partial translation
        { "FORM 1", "FORM 1" },
        { "DÉJÀ VU ", "DÉJÀ VU " },
        { "SPARA nu", "SPARA nu" },
        { "KAOS MAKRO", "KAOS MAKRO" },
        // two keys share one English text, which translates to itself
        { "VARV", "TURN" },
        { "VRID", "TURN" },
        { "TURN", "TURN" },
        // empty and blank
        { "", "" },
        { "   ", "   " },
        { "\n", "\n" },
    };
    // Comparing decoded juce::Strings means the non-ASCII keys and dashes must match as whole
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ (sprak::tr (u8 (c.in)), u8 (c.out)) << "text '" << c.in << "'";
}

TEST (Translation, TextsWithoutPairStaySwedishInEnglish)
{
    setLanguage (true, true);
    // These texts have no row in the list, so even in English they come back as given.
    const char* const texts[] = { "NIRK", "POP", "STUTT", "1:2", "2:2", "1:4", "2:4", "3:4", "4:4", "MIX",
                                  "DÉJÀ VU", "PUMP", "FORM 1", "FORM 2", "FORM 3", "FORM 4", "SV | EN",
                                  "QUENNITH", "OBLANTO AUDIO", "OBLANTO", "  ·  " };
    for (const char* text : texts)
        EXPECT_EQ (sprak::tr (u8 (text)), u8 (text)) << text;
}

TEST (WordList, KeysUniqueAndNoEnglishTextIsAKey)
{
    std::set<std::string> keys;
    for (const auto& row : sprak::kOrdlista)
    {
        ASSERT_NE (row.sv, nullptr);
        ASSERT_NE (row.en, nullptr);
        // insert reports false for a key already seen, which flags the repeated row.
        EXPECT_TRUE (keys.insert (row.sv).second) << "repeated key " << row.sv;
    }
    setLanguage (true, true);
    for (const auto& row : sprak::kOrdlista)
    {
        // If an English text were also a key, translating an already translated text would change
        // it again.
        EXPECT_EQ (keys.count (row.en), 0u) << "English text is a key: " << row.en;
        EXPECT_EQ (sprak::tr (u8 (row.sv)), u8 (row.en)) << row.sv;
        // Together with the previous check, tr applied to its own English output gives that output
        // back unchanged.
        EXPECT_EQ (sprak::tr (u8 (row.en)), u8 (row.en)) << row.en;
    }
}

// The four story rows come first; then the fixed rows, whose count and bytes (key, NUL, English,
// NUL per row, in order) are checked by a 64-bit FNV-1a hash computed outside the program.
TEST (WordList, FixedRowsByteForByteInOrder)
{
    constexpr std::size_t storyRows = 4;
    constexpr std::size_t fixedRows = 102;
    // The size is checked first so the hash loop below covers exactly the expected rows.
    ASSERT_EQ (std::size (sprak::kOrdlista), storyRows + fixedRows);

    std::uint64_t h = 0xcbf29ce484222325ull;
    auto add = [&h] (const char* s)
    {
        // The terminating NUL is hashed too, so where one string ends counts: "AB" then "C" hashes
        // differently from "A" then "BC".
        for (const char* p = s;; ++p)
        {
            // The cast keeps bytes above 0x7F in multi-byte UTF-8 characters from being
            // sign-extended before the XOR.
            h ^= static_cast<unsigned char> (*p);
            h *= 0x100000001b3ull;
            if (*p == 0)
                break;
        }
    };
    // Starting after the story rows lets those rows change without touching the hash.
    for (std::size_t i = storyRows; i < std::size (sprak::kOrdlista); ++i)
    {
        add (sprak::kOrdlista[i].sv);
        add (sprak::kOrdlista[i].en);
    }
    EXPECT_EQ (h, 0x8a04905538cda23eull);

    // The first and last keys pin where the fixed rows begin and end, which the hash alone would
    // not name on failure.
    EXPECT_STREQ (sprak::kOrdlista[storyRows].sv, "Klicka för att stänga");
    EXPECT_STREQ (sprak::kOrdlista[std::size (sprak::kOrdlista) - 1].sv, "FABRIK");
}

TEST (WordList, LookupKeepsEarlierRowAndPointsIntoTable)
{
    const sprak::Rad rows[] = { { "A", "one" }, { "B", "two" }, { "A", "three" } };
    // With "A" twice, the map keeps the earlier row, so it has 2 entries and "A" gives "one".
    const auto map = sprak::buildLookup (rows, std::size (rows));
    EXPECT_EQ (map.size(), 2u);
    // These compare const char* pointers, so the map must hold the table's own strings, not
    // copies.
    EXPECT_EQ (map.at ("A"), rows[0].en);
    EXPECT_EQ (map.at ("B"), rows[1].en);
    EXPECT_LE (map.load_factor(), 1.0f);

    const auto& k = sprak::karta();
    // karta hands out the same map object on every call.
    EXPECT_EQ (&k, &sprak::karta());
    ASSERT_EQ (k.size(), std::size (sprak::kOrdlista));
    for (const auto& row : sprak::kOrdlista)
        EXPECT_EQ (k.at (row.sv), row.en);
}
