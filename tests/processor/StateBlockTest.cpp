/*
 * Tests the state block that getStateInformation writes and setStateInformation reads. The block
 * is an 8-byte header ("VC2!" and a little-endian 32-bit text length), then one line of UTF-8 XML
 * with a NIRK root carrying the preset index, one PARAM per parameter sorted by ID and a SCENER
 * list of filled slots, then a final zero byte. The helpers build documents by hand from
 * parameterTable and wrap them without using the processor's writer. They also work out the
 * Restored state that each document should give, and expectRestored compares it with the
 * processor. The tests cover the exact bytes, round trips, clamping, which faulty parts are
 * skipped one by one, and which broken structures make setStateInformation refuse the whole block
 * and leave the state untouched.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"
#include "processor/StateBlock.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace testing_support;

// Takes the processor by non-const reference because getStateInformation is a non-const member of
// juce::AudioProcessor.
juce::MemoryBlock stateOf (NirkProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Built with an explicit size, so zero bytes inside the block are kept rather than ending the
// string.
std::string bytesOf (const juce::MemoryBlock& b) { return std::string (static_cast<const char*> (b.getData()), b.getSize()); }

// The XML text of a block, read by hand from the wrapping.
std::string textOf (const juce::MemoryBlock& b)
{
    const auto s = bytesOf (b);
    // Skips the 8 header bytes and drops the final zero: a 100-byte block gives the 91 characters
    // from offset 8. The block needs at least 9 bytes.
    return s.substr (8, s.size() - 9);
}

// The binary wrapping, made here on its own: tag, length, text, 0.
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryBlock b;
    // The length counts only the text, not the zero byte that follows it.
    const auto length = static_cast<juce::uint32> (text.size());
    // The length is stored low byte first; a text of 300 bytes (0x12C) gives the length bytes
    // 0x2C, 0x01, 0, 0.
    const char head[8] = { 'V', 'C', '2', '!', (char) (length & 0xff), (char) ((length >> 8) & 0xff),
                           (char) ((length >> 16) & 0xff), (char) ((length >> 24) & 0xff) };
    b.append (head, 8);
    b.append (text.data(), text.size());
    // The string literal's own terminator supplies the single final zero byte.
    b.append ("", 1);
    return b;
}

// Only the text between the header and the final zero is parsed; juce::parseXML returns null if
// that text is not well-formed XML.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& b) { return juce::parseXML (juce::String::fromUTF8 (textOf (b).c_str())); }

// levels elements, each inside the one before, all closed.
std::string nestedElements (int levels)
{
    // For example, levels 3 gives "<a><a><a></a></a></a>".
    std::string open, close;
    for (int i = 0; i < levels; ++i)
        open += "<a>", close += "</a>";
    return open + close;
}

void replace (std::string& s, const std::string& from, const std::string& to)
{
    // Only the first occurrence is replaced. A failed ASSERT returns from this helper only, but it
    // still marks the calling test as failed.
    const auto at = s.find (from);
    ASSERT_NE (at, std::string::npos) << from;
    s.replace (at, from.size(), to);
}

// Every parameter as the layout lists it: ID, default, version hint, and another value in its
// range (different between the lanes, so that values cannot trade places unseen).
struct Param { std::string id; float def; int hint; float changed; };

// The table is built once. It has four lanes (l1_ to l4_) of nine parameters each, 36 in all, plus
// 13 globals: 49. Eight of each lane's nine have hint 1, and seven globals do, so 32 + 7 = 39 have
// hint 1. The four cond parameters and six globals have hint 2: the ten newer ones.
const std::vector<Param>& parameterTable()
{
    static const std::vector<Param> table = [] {
        // Per-lane defaults, indexed by lane: lanes 1 and 2 start on, lanes 3 and 4 start off.
        const float defOn[] = { 1, 1, 0, 0 }, defFx[] = { 0, 2, 3, 4 }, defSides[] = { 4, 3, 5, 7 };
        std::vector<Param> t;
        for (int l = 0; l < 4; ++l)
        {
            // Lane index l = 0 gives the prefix "l1_".
            const auto n = "l" + std::to_string (l + 1) + "_";
            const auto f = (float) l;
            // The changed on value is the opposite of the default, so it always differs from it.
            t.push_back ({ n + "on", defOn[l], 1, 1.0f - defOn[l] });
            // For l = 1 (lane 2) the changed values are fx 6, sides 11, rot 0.5, spin -0.25, amt
            // 0.25, tone 0.875, cond 3, len 0.375. Every value the table changes is a multiple of
            // 1/8, which a float holds exactly, so results read back from text can be compared
            // with EXPECT_EQ.
            t.push_back ({ n + "fx", defFx[l], 1, 5.0f + f });
            t.push_back ({ n + "sides", defSides[l], 1, 10.0f + f });
            t.push_back ({ n + "rot", 0.0f, 1, 0.25f * (f + 1.0f) });
            t.push_back ({ n + "spin", 0.0f, 1, -0.75f + 0.5f * f });
            t.push_back ({ n + "amt", 0.8f, 1, 0.125f * (f + 1.0f) });
            t.push_back ({ n + "tone", 0.5f, 1, 1.0f - 0.125f * f });
            t.push_back ({ n + "cond", 0.0f, 2, 1.0f + 2.0f * f });
            t.push_back ({ n + "len", 0.35f, 1, 0.125f + 0.25f * f });
        }
        // Each entry gives ID, default, hint and changed value; the changed values again differ
        // from their defaults.
        const Param globals[] = {
            { "takt", 1, 1, 3 }, { "svang", 0, 1, 0.25f }, { "kaos", 0, 1, 0.5f }, { "makro", 0.5f, 1, 0.75f },
            { "linjar", 0, 1, 1 }, { "loop", 2, 2, 5 }, { "dejavu", 0, 2, 0.5f }, { "fyll", 0, 2, 1 },
            { "pelmfyll", 0, 2, 4 }, { "kspar", 0, 2, 1 }, { "pump", 0, 2, 0.75f }, { "mix", 1, 1, 0.5f },
            { "ut", 0, 1, -6 },
        };
        t.insert (t.end(), std::begin (globals), std::end (globals));
        return t;
    }();
    return table;
}

std::string paramXml (const std::string& id, float value)
{
    // The value is formatted by juce::String, the same float formatting whose output the tests
    // below find in written blocks, such as "5.0".
    return "<PARAM id=\"" + id + "\" value=\"" + juce::String (value).toStdString() + "\"/>";
}

std::string documentXml (const std::string& rootAttributes, const std::string& children)
{
    // The XML declaration and the root are separated by one space, the same layout ByteLayout
    // expects from the writer.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIRK" + rootAttributes + ">" + children + "</NIRK>";
}

// A block of the earlier version: only the 39 parameters of version hint 1, each changed, no
// preset and no scene list.
std::string earlierDocument()
{
    // Only the 39 hint-1 parameters are written, each at its changed value.
    std::string children;
    for (const auto& p : parameterTable())
        if (p.hint == 1)
            children += paramXml (p.id, p.changed);
    return documentXml ("", children);
}

// A block as this version writes one: all 49 parameters changed, preset 7, slots 1 and 6.
std::string currentDocument()
{
    std::string children;
    for (const auto& p : parameterTable())
        children += paramXml (p.id, p.changed);
    // Two slots, with the nr values written before the other attributes, as the writer does; slot
    // 6 holds one lane parameter.
    children += "<SCENER><SCEN nr=\"1\" kaos=\"0.5\" takt=\"3\"/><SCEN nr=\"6\" l2_fx=\"8\"/></SCENER>";
    return documentXml (" preset=\"7\"", children);
}

// What a restore should leave: every parameter's value, the preset index and the slots.
struct Restored
{
    std::map<std::string, float> values;
    // -1 means no preset; expected is the state after a restore that gave no usable index.
    int preset = -1;
    // A default-constructed slot is empty, so only the slots a document fills need to be set.
    std::array<nk::SceneSlot, nk::numSceneSlots> scenes;
};

Restored allDefaults()
{
    // Every parameter at its default, no preset and all slots empty: what an empty NIRK document
    // restores.
    Restored r;
    for (const auto& p : parameterTable())
        r.values[p.id] = p.def;
    return r;
}

Restored restoredFromEarlier()
{
    auto r = allDefaults();
    // The ten hint-2 parameters stay at their defaults, because the earlier document does not name
    // them.
    for (const auto& p : parameterTable())
        if (p.hint == 1)
            r.values[p.id] = p.changed;
    return r;
}

Restored restoredFromCurrent()
{
    auto r = allDefaults();
    for (const auto& p : parameterTable())
        r.values[p.id] = p.changed;
    r.preset = 7;
    r.scenes[1] = { { "kaos", 0.5f }, { "takt", 3.0f } };
    r.scenes[6] = { { "l2_fx", 8.0f } };
    return r;
}

void expectRestored (const NirkProcessor& p, const Restored& expected)
{
    // Exact float comparison; this relies on the table's changed values surviving the text round
    // trip unchanged.
    for (const auto& [id, value] : expected.values)
        EXPECT_EQ (p.apvts.getRawParameterValue (id)->load(), value) << id;
    EXPECT_EQ (p.currentPreset.load(), expected.preset);
    // Every restore that is accepted leaves no active scene, whatever the document holds.
    EXPECT_EQ (p.activeScene.load(), -1);
    for (int s = 0; s < nk::numSceneSlots; ++s)
        EXPECT_EQ (p.scenes[(size_t) s], expected.scenes[(size_t) s]) << "slot " << s;
}

void restore (NirkProcessor& p, const std::string& document)
{
    // The text is wrapped here, so documents need not come from the processor's writer.
    const auto block = wrap (document);
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// A state unlike any document below: random values, another preset, filled slots, one active.
void makeDirty (NirkProcessor& p, int seed)
{
    juce::Random r (seed);
    randomise (p, r);
    p.saveScene (1);
    p.saveScene (4);
    randomise (p, r);
    // The preset and active slot are set directly, so that a restore must clear or replace them
    // both.
    p.currentPreset = 12;
    p.activeScene = 4;
}

} // namespace

TEST (StateBlock, AfterConstruction)
{
    NirkProcessor p;
    const auto block = stateOf (p);
    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);

    EXPECT_TRUE (xml->hasTagName ("NIRK"));
    // A new processor has preset 0, the only root attribute written.
    ASSERT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getAttributeName (0), "preset");
    EXPECT_EQ (xml->getAttributeValue (0), "0");

    // One PARAM per parameter, in the order the tree keeps them (by ID), each with its real
    // value: preset 0, and the defaults of what the preset leaves alone.
    ASSERT_EQ (xml->getNumChildElements(), 50);
    // 49 PARAM elements come first, then SCENER as the 50th child.
    std::vector<std::string> ids;
    for (int i = 0; i < 49; ++i)
    {
        const auto* e = xml->getChildElement (i);
        EXPECT_TRUE (e->hasTagName ("PARAM"));
        ASSERT_EQ (e->getNumAttributes(), 2);
        EXPECT_EQ (e->getAttributeName (0), "id");
        EXPECT_EQ (e->getAttributeName (1), "value");
        const auto id = e->getStringAttribute ("id");
        ids.push_back (id.toStdString());
        EXPECT_EQ ((float) e->getDoubleAttribute ("value"), p.apvts.getRawParameterValue (id)->load()) << id;
    }
    std::vector<std::string> expected;
    for (const auto& id : nk::paramIds())
        expected.push_back (id.toStdString());
    // The tree keeps its parameters sorted by ID, so sorting the layout's IDs gives the expected
    // element order.
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (ids, expected);
    // The scene list is written even when empty, with no attributes and no children.
    const auto* scener = xml->getChildElement (49);
    EXPECT_TRUE (scener->hasTagName ("SCENER"));
    EXPECT_EQ (scener->getNumChildElements(), 0);
    EXPECT_EQ (scener->getNumAttributes(), 0);

    // Values a preset writes, spot-checked in the text: l1_sides 5, svang 0.45, mix default 1.
    const auto text = textOf (block);
    // Whole numbers are written with ".0", as "5.0" and "1.0" show.
    EXPECT_NE (text.find ("<PARAM id=\"l1_sides\" value=\"5.0\"/>"), std::string::npos);
    EXPECT_NE (text.find ("<PARAM id=\"mix\" value=\"1.0\"/>"), std::string::npos);
    // The empty list is a self-closing tag placed directly before the root's closing tag.
    EXPECT_NE (text.find ("<SCENER/></NIRK>"), std::string::npos);
}

TEST (StateBlock, ByteLayout)
{
    NirkProcessor p;
    // One filled slot, so the text ends with a SCEN element rather than with an empty list.
    p.saveScene (3);
    const auto block = stateOf (p);
    const auto bytes = bytesOf (block);
    // More than 9 bytes means the text between the header and the final zero holds at least one
    // byte.
    ASSERT_GT (bytes.size(), 9u);

    EXPECT_EQ (bytes.substr (0, 4), "VC2!");
    const auto* u = reinterpret_cast<const unsigned char*> (bytes.data());
    // Reassembles the little-endian length. The top byte is cast to uint32 before the 24-bit
    // shift, so a byte of 128 or more does not shift into an int's sign bit.
    const juce::uint32 length = u[4] | (u[5] << 8) | (u[6] << 16) | ((juce::uint32) u[7] << 24);
    // The length is the whole block minus the 8 header bytes and the final zero.
    EXPECT_EQ (length, bytes.size() - 9);
    EXPECT_EQ (bytes.back(), '\0');

    const auto text = textOf (block);
    // The text is a single line and contains no zero byte.
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    // rfind with position 0 tests whether the text starts with this string. dejavu comes first in
    // ID order and fyll second.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIRK preset=\"0\"><PARAM id=\"dejavu\" value=\"0.0\"/><PARAM id=\"fyll\" ", 0), 0u) << text.substr (0, 80);
    const std::string tail = "\"/></SCENER></NIRK>"; // the last attribute of slot 3, then the closing tags
    // Checks the text's final characters: the close of slot 3's last attribute, the list's closing
    // tag and the root's.
    EXPECT_EQ (text.substr (text.size() - tail.size()), tail);
}

TEST (StateBlock, FilledSlotsInOrderWithNrFirst)
{
    NirkProcessor p;
    // The slots are filled directly, so the writer is tested apart from saveScene, and they are
    // filled out of index order.
    p.scenes[5] = { { "kaos", 0.25f }, { "l1_fx", 3.0f } };
    // With the repeated ID, svang keeps its first position but takes the later value 0.75, since
    // an XML element holds each attribute name only once.
    p.scenes[2] = { { "svang", 0.5f }, { "takt", 2.0f }, { "svang", 0.75f } }; // a repeated ID

    const auto xml = xmlOf (stateOf (p));
    const auto* scener = xml->getChildElement (49);
    ASSERT_TRUE (scener->hasTagName ("SCENER"));
    // The two filled slots are written in index order, 2 before 5, and the six empty ones are left
    // out.
    ASSERT_EQ (scener->getNumChildElements(), 2);

    const auto* first = scener->getChildElement (0);
    const auto* second = scener->getChildElement (1);
    EXPECT_TRUE (first->hasTagName ("SCEN"));
    ASSERT_EQ (first->getNumAttributes(), 3);
    EXPECT_EQ (first->getAttributeName (0), "nr");
    // nr is the slot's zero-based index and comes before all other attributes.
    EXPECT_EQ (first->getAttributeValue (0), "2");
    EXPECT_EQ (first->getAttributeName (1), "svang");
    EXPECT_EQ (first->getAttributeValue (1), "0.75");
    EXPECT_EQ (first->getAttributeName (2), "takt");
    // A whole number again takes ".0" in a scene, as in a PARAM.
    EXPECT_EQ (first->getAttributeValue (2), "2.0");

    ASSERT_EQ (second->getNumAttributes(), 3);
    EXPECT_EQ (second->getAttributeName (0), "nr");
    EXPECT_EQ (second->getAttributeValue (0), "5");
    EXPECT_EQ (second->getAttributeName (1), "kaos");
    EXPECT_EQ (second->getAttributeValue (1), "0.25");
    EXPECT_EQ (second->getAttributeName (2), "l1_fx");
}

TEST (StateBlock, WritingTwiceGivesTheSameBytes)
{
    NirkProcessor p;
    juce::Random r (11);
    randomise (p, r);
    p.saveScene (0);
    p.saveScene (6);
    // Two writes of an unchanged state must give identical bytes, so nothing in the block varies
    // from one call to the next.
    EXPECT_EQ (bytesOf (stateOf (p)), bytesOf (stateOf (p)));
}

TEST (StateBlock, FullRoundTripIsExact)
{
    juce::Random r (42);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        NirkProcessor a;
        // round % 34 covers presets 0 to 33 across the 20 rounds.
        a.applyPreset (round % 34);
        randomise (a, r);
        a.saveScene (1);
        randomise (a, r);
        a.saveScene (4);
        randomise (a, r);
        a.saveScene (7);
        randomise (a, r);
        const auto block = stateOf (a);

        NirkProcessor b;
        // The restore must replace b's own slot 2 (a's slot 2 is empty) and clear its active
        // scene.
        b.saveScene (2); // replaced by the restore
        b.activeScene = 2;
        b.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (allRaw (b), allRaw (a));
        EXPECT_EQ (b.currentPreset.load(), round % 34);
        EXPECT_EQ (b.activeScene.load(), -1);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (b.scenes[(size_t) s], a.scenes[(size_t) s]) << s;
        // Writing b back gives a's bytes, so nothing is lost or reordered along the way.
        EXPECT_EQ (bytesOf (stateOf (b)), bytesOf (block));
    }
}

TEST (StateBlock, RestoredValuesAreClampedByTheParameters)
{
    NirkProcessor p;
    auto text = textOf (stateOf (p));
    // Each value lies outside its parameter's range. The expected results below show the range
    // ends the parameters hold: l1_sides 99 becomes 16, ut -1000 becomes -24, mix 5e0 becomes 1
    // and l2_fx -3 becomes 0.
    replace (text, "id=\"l1_sides\" value=\"5.0\"", "id=\"l1_sides\" value=\"99\"");
    replace (text, "id=\"ut\" value=\"0.0\"", "id=\"ut\" value=\"-1000\"");
    replace (text, "id=\"mix\" value=\"1.0\"", "id=\"mix\" value=\"5e0\"");
    replace (text, "id=\"l2_fx\" value=\"5.0\"", "id=\"l2_fx\" value=\"-3\"");
    // The scene keeps l1_amt at 7.5; the value is clamped only when the recall writes it, giving
    // 1.0.
    replace (text, "<SCENER/>", "<SCENER><SCEN nr=\"3\" l1_amt=\"7.5\"/></SCENER>");
    const auto block = wrap (text);
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (p.apvts.getRawParameterValue ("l1_sides")->load(), 16.0f);
    EXPECT_EQ (p.apvts.getRawParameterValue ("ut")->load(), -24.0f);
    EXPECT_EQ (p.apvts.getRawParameterValue ("mix")->load(), 1.0f);
    EXPECT_EQ (p.apvts.getRawParameterValue ("l2_fx")->load(), 0.0f);
    ASSERT_EQ (p.scenes[3].size(), 1u);
    p.recallScene (3);
    EXPECT_EQ (p.apvts.getRawParameterValue ("l1_amt")->load(), 1.0f);
}

TEST (StateBlock, WhatADocumentRestores)
{
    enum Base { earlier, current };
    struct Edit { std::string from, to; };
    struct Case
    {
        const char* what;
        Base base;
        std::vector<Edit> edits;
        std::vector<std::pair<std::string, float>> values; // parameters other than the base's
        // -2 is used as the marker because -1 is itself a valid expected result, meaning no
        // preset.
        int preset;                                        // -2: as the base
        std::vector<std::pair<int, nk::SceneSlot>> slots;  // slots other than the base's
    };
    constexpr int asBase = -2;
    const nk::SceneSlot empty;
    const nk::SceneSlot slot1 = { { "kaos", 0.5f }, { "takt", 3.0f } };
    const std::string kaosParam = "<PARAM id=\"kaos\" value=\"0.5\"/>";
    // Builds an edit that replaces only the text of kaos's value; 0.5 is kaos's changed value in
    // the table.
    const auto kaosValue = [] (const std::string& text) { return Edit { "id=\"kaos\" value=\"0.5\"", "id=\"kaos\" value=\"" + text + "\"" }; };
    // A kaos that is missing or unusable goes back to its default, 0, not to the value makeDirty
    // left. This shows that a restore resets every parameter the document does not set.
    const std::pair<std::string, float> kaosDefault { "kaos", 0.0f };

    // Each case edits a base document by replacing first occurrences and lists only how its result
    // differs from the base's. By these expectations, a PARAM with an unusable or doubled
    // attribute, the wrong case or the wrong place falls back to its default, while unknown IDs,
    // extra attributes and extra children are ignored. The preset must be a whole number from 0 to
    // 33, given once, or it becomes -1. The first SCEN for a slot counts, a scene with a bad nr is
    // dropped, and scene values keep out-of-range numbers but drop unusable ones.
    const Case cases[] = {
        // The earlier version's block as it stands, and with the few things it may also hold.
        { "earlier version", earlier, {}, {}, asBase, {} },
        { "earlier version with a preset", earlier, { { "<NIRK>", "<NIRK preset=\"3\">" } }, {}, 3, {} },
        { "earlier version with an empty scene list", earlier, { { "</NIRK>", "<SCENER/></NIRK>" } }, {}, asBase, {} },

        // Parameters.
        { "as written", current, {}, {}, asBase, {} },
        { "one parameter missing", current, { { kaosParam, "" } }, { kaosDefault }, asBase, {} },
        { "an unknown parameter", current, { { kaosParam, "<PARAM id=\"chaos\" value=\"0.5\"/>" } }, { kaosDefault }, asBase, {} },
        { "an unknown parameter beside all 49", current, { { "<SCENER>", "<PARAM id=\"nytt\" value=\"3\"/><SCENER>" } }, {}, asBase, {} },
        { "a parameter twice, the later counts", current, { { kaosParam, "<PARAM id=\"svang\" value=\"0.75\"/>" } },
          { kaosDefault, { "svang", 0.75f } }, asBase, {} },
        { "an earlier duplicate is overridden", current, { { "<PARAM id=\"l1_on\"", "<PARAM id=\"kaos\" value=\"0.75\"/><PARAM id=\"l1_on\"" } },
          {}, asBase, {} },
        { "a later unusable duplicate changes nothing", current, { { "<SCENER>", "<PARAM id=\"kaos\" value=\"nan\"/><SCENER>" } },
          {}, asBase, {} },
        { "value nan", current, { kaosValue ("nan") }, { kaosDefault }, asBase, {} },
        { "value inf", current, { kaosValue ("inf") }, { kaosDefault }, asBase, {} },
        { "value beyond float", current, { kaosValue ("1e39") }, { kaosDefault }, asBase, {} },
        { "value with a huge exponent", current, { kaosValue ("1e9999999999") }, { kaosDefault }, asBase, {} },
        { "value with a long exponent", current, { kaosValue ("1e-00001") }, { kaosDefault }, asBase, {} },
        { "value not a number", current, { kaosValue ("abc") }, { kaosDefault }, asBase, {} },
        { "value empty", current, { kaosValue ("") }, { kaosDefault }, asBase, {} },
        { "value with trailing text", current, { kaosValue ("0.5x") }, { kaosDefault }, asBase, {} },
        { "value missing", current, { { "id=\"kaos\" value=\"0.5\"", "id=\"kaos\"" } }, { kaosDefault }, asBase, {} },
        { "value twice", current, { { "id=\"kaos\" value=\"0.5\"", "id=\"kaos\" value=\"0.5\" value=\"0.5\"" } }, { kaosDefault }, asBase, {} },
        { "id twice", current, { { "id=\"kaos\" value", "id=\"kaos\" id=\"kaos\" value" } }, { kaosDefault }, asBase, {} },
        { "parameter element in lower case", current, { { "<PARAM id=\"kaos\"", "<param id=\"kaos\"" } }, { kaosDefault }, asBase, {} },
        { "an extra parameter attribute", current, { { "id=\"kaos\" value=\"0.5\"", "id=\"kaos\" value=\"0.5\" x=\"1\"" } }, {}, asBase, {} },
        { "a parameter inside another element", current, { { kaosParam, "<GRUPP>" + kaosParam + "</GRUPP>" } }, { kaosDefault }, asBase, {} },
        { "a parameter inside the scene list", current, { { kaosParam, "" }, { "<SCENER>", "<SCENER>" + kaosParam } }, { kaosDefault }, asBase, {} },

        // The preset index.
        { "preset missing", current, { { " preset=\"7\"", "" } }, {}, -1, {} },
        { "preset 34", current, { { "preset=\"7\"", "preset=\"34\"" } }, {}, -1, {} },
        { "preset 33", current, { { "preset=\"7\"", "preset=\"33\"" } }, {}, 33, {} },
        { "preset -2", current, { { "preset=\"7\"", "preset=\"-2\"" } }, {}, -1, {} },
        { "preset -1", current, { { "preset=\"7\"", "preset=\"-1\"" } }, {}, -1, {} },
        { "preset fractional", current, { { "preset=\"7\"", "preset=\"1.5\"" } }, {}, -1, {} },
        { "preset not a number", current, { { "preset=\"7\"", "preset=\"abc\"" } }, {}, -1, {} },
        { "preset absurd", current, { { "preset=\"7\"", "preset=\"99999999999999999999\"" } }, {}, -1, {} },
        { "preset twice", current, { { "preset=\"7\"", "preset=\"7\" preset=\"7\"" } }, {}, -1, {} },
        { "an extra root attribute", current, { { "preset=\"7\"", "preset=\"7\" x=\"1\"" } }, {}, asBase, {} },

        // The root's children.
        { "an extra child", current, { { "</NIRK>", "<EXTRA a=\"1\"><PARAM id=\"kaos\" value=\"1\"/></EXTRA></NIRK>" } }, {}, asBase, {} },
        { "text in the root", current, { { "</NIRK>", "hello</NIRK>" } }, {}, asBase, {} },
        { "no scene list", current, { { "<SCENER>", "<SCENEX>" }, { "</SCENER>", "</SCENEX>" } }, {}, asBase, { { 1, empty }, { 6, empty } } },
        { "scene list first", current, { { "<PARAM id=\"l1_on\"", "<SCENER><SCEN nr=\"2\" svang=\"1\"/></SCENER><PARAM id=\"l1_on\"" } },
          {}, asBase, { { 1, empty }, { 2, { { "svang", 1.0f } } }, { 6, empty } } },
        { "a second scene list is ignored", current, { { "</NIRK>", "<SCENER><SCEN nr=\"3\" kaos=\"1\"/></SCENER></NIRK>" } }, {}, asBase, {} },
        { "a scene list with attributes", current, { { "<SCENER>", "<SCENER x=\"1\">" } }, {}, asBase, {} },

        // Scenes.
        { "nr 8", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"8\"" } }, {}, asBase, { { 1, empty } } },
        { "nr negative", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"-1\"" } }, {}, asBase, { { 1, empty } } },
        { "nr fractional", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"1.0\"" } }, {}, asBase, { { 1, empty } } },
        { "nr absurd", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"184467440737095516160\"" } }, {}, asBase, { { 1, empty } } },
        { "nr missing", current, { { "<SCEN nr=\"1\"", "<SCEN" } }, {}, asBase, { { 1, empty } } },
        { "nr twice in one scene", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"1\" nr=\"2\"" } }, {}, asBase, { { 1, empty } } },
        { "a slot twice, the first counts", current, { { "</SCENER>", "<SCEN nr=\"1\" kaos=\"0.25\"/><SCEN nr=\"6\"/></SCENER>" } }, {}, asBase, {} },
        { "the first of a slot given twice is empty", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"1\" chaos=\"1\"/><SCEN nr=\"1\"" } },
          {}, asBase, { { 1, empty } } },
        { "a slot without values", current, { { "</SCENER>", "<SCEN nr=\"4\"/></SCENER>" } }, {}, asBase, {} },
        { "an unknown scene parameter", current, { { "<SCEN nr=\"1\"", "<SCEN nr=\"1\" chaos=\"0.5\"" } }, {}, asBase, {} },
        { "a scene of unknown parameters only", current, { { "l2_fx=", "l9_fx=" } }, {}, asBase, { { 6, empty } } },
        { "a scene parameter twice, first place, later value", current, { { "takt=\"3\"", "takt=\"3\" kaos=\"0.25\"" } },
          {}, asBase, { { 1, { { "kaos", 0.25f }, { "takt", 3.0f } } } } },
        { "scene values not usable", current, { { "kaos=\"0.5\" takt", "kaos=\"nan\" fyll=\"--1\" svang=\"inf\" takt" } },
          {}, asBase, { { 1, { { "takt", 3.0f } } } } },
        { "a scene value outside its range is kept", current, { { "l2_fx=\"8\"", "l2_fx=\"40\"" } }, {}, asBase, { { 6, { { "l2_fx", 40.0f } } } } },
        { "other elements in the list", current, { { "</SCENER>", "<SCENE nr=\"2\" kaos=\"1\"/>text<scen nr=\"3\" kaos=\"1\"/></SCENER>" } }, {}, asBase, {} },
        { "a scene outside the list", current, { { "</NIRK>", "<SCEN nr=\"2\" kaos=\"1\"/></NIRK>" } }, {}, asBase, {} },
        { "deeper elements inside a scene", current, { { "<SCEN nr=\"6\" l2_fx=\"8\"/>", "<SCEN nr=\"6\" l2_fx=\"8\"><a><b><c/></b></a></SCEN>" } }, {}, asBase, {} },
        { "the deepest nesting read", current,
          { { "</SCENER>", nestedElements (14) + "</SCENER>" } }, // 16 deep with NIRK and SCENER
          {}, asBase, {} },
    };

    // One processor serves every case; makeDirty before each restore keeps leftovers from the
    // previous case from meeting the expectations.
    NirkProcessor p;
    int seed = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto text = c.base == earlier ? earlierDocument() : currentDocument();
        for (const auto& e : c.edits)
            replace (text, e.from, e.to);

        // The base's expected result, then this case's differences laid over it.
        auto expected = c.base == earlier ? restoredFromEarlier() : restoredFromCurrent();
        for (const auto& [id, value] : c.values)
            expected.values[id] = value;
        if (c.preset != asBase)
            expected.preset = c.preset;
        for (const auto& [slot, pairs] : c.slots)
            expected.scenes[(size_t) slot] = pairs;

        // A new seed each time, so every case starts from a different dirty state.
        makeDirty (p, ++seed);
        restore (p, text);
        expectRestored (p, expected);
    }
}

TEST (StateBlock, TheResultDependsOnTheBlockAlone)
{
    // Every value changed, a preset, two slots; then a block that lacks the ten newer
    // parameters, the preset and the slots: those come back to their defaults.
    NirkProcessor p;
    restore (p, currentDocument());
    expectRestored (p, restoredFromCurrent());
    // Restoring the earlier document after the current one brings the ten newer parameters back to
    // their defaults, sets the preset to -1 and empties the slots. Nothing carries over from the
    // previous restore.
    restore (p, earlierDocument());
    expectRestored (p, restoredFromEarlier());

    // An empty document brings everything to its default.
    restore (p, currentDocument());
    // A root with no attributes and no children is accepted and resets everything to its default.
    restore (p, documentXml ("", ""));
    expectRestored (p, allDefaults());
}

TEST (StateBlock, AnEarlierVersionsBlockIsWrittenBackWhole)
{
    NirkProcessor p;
    // A filled slot before the restore, which the earlier document's empty scene list must clear.
    p.saveScene (5);
    restore (p, earlierDocument());
    const auto block = stateOf (p);
    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);

    ASSERT_EQ (xml->getNumAttributes(), 1);
    // A missing preset is restored as -1 and written back as "-1".
    EXPECT_EQ (xml->getAttributeValue (0), "-1");
    ASSERT_EQ (xml->getNumChildElements(), 50);

    std::map<std::string, float> written;
    for (int i = 0; i < 49; ++i)
    {
        const auto* e = xml->getChildElement (i);
        ASSERT_TRUE (e->hasTagName ("PARAM"));
        written[e->getStringAttribute ("id").toStdString()] = (float) e->getDoubleAttribute ("value");
    }
    EXPECT_EQ (written, restoredFromEarlier().values); // the 39 as they came, the ten newer at defaults

    const auto* scener = xml->getChildElement (49);
    EXPECT_TRUE (scener->hasTagName ("SCENER"));
    // The scene list is written even though the document read had none.
    EXPECT_EQ (scener->getNumChildElements(), 0);

    // And that block comes back as itself.
    NirkProcessor q;
    // A fresh processor reading that block writes the same bytes, so the conversion from the
    // earlier version holds steady after one pass.
    q.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (bytesOf (stateOf (q)), bytesOf (block));
}

TEST (StateBlock, BrokenStructureIsRefusedWhole)
{
    NirkProcessor reference;
    reference.saveScene (1);
    // The reference text has preset 0 and slot 1 filled, so every edit below starts from a
    // document that is accepted.
    const auto good = textOf (stateOf (reference));

    // Documents whose text or root is broken; documents that are merely incomplete or hold
    // more than this program writes are read (see WhatADocumentRestores).
    struct Edit { const char* what; std::string from, to; };
    // Each edit changes the root's name or case, or adds a comment, CDATA or DOCTYPE, or leaves
    // the root or a quote unclosed, or gives an attribute no value.
    const Edit edits[] = {
        { "other root", "<NIRK preset=\"0\">", "<NIRX preset=\"0\">" },
        { "root in lower case", "<NIRK preset=\"0\">", "<nirk preset=\"0\">" },
        { "comment", "</NIRK>", "<!-- x --></NIRK>" },
        { "CDATA", "</NIRK>", "<![CDATA[x]]></NIRK>" },
        { "document type", "<NIRK preset", "<!DOCTYPE NIRK><NIRK preset" },
        { "unclosed", "</NIRK>", "" },
        { "unclosed quote", "preset=\"0\"", "preset=\"0" },
        { "attribute without value", "preset=\"0\"", "preset" },
    };

    NirkProcessor p;
    juce::Random r (5);
    randomise (p, r);
    p.applyPreset (9);
    p.saveScene (6);
    const auto before = bytesOf (stateOf (p));
    // A restore that succeeded would set this to -1, so refusal must leave the active slot alone
    // as well.
    p.activeScene = 6;

    // Refusal is checked through the bytes written afterwards, which cover every parameter, the
    // preset and the slots.
    const auto expectRefused = [&] (const void* data, int size, const std::string& what) {
        p.setStateInformation (data, size);
        EXPECT_EQ (bytesOf (stateOf (p)), before) << what;
        EXPECT_EQ (p.activeScene.load(), 6) << what;
    };

    // The good text itself is taken (checked on a copy, so p keeps its own state).
    {
        // The unedited text is accepted on a separate processor: q's preset 5 becomes 0 and slot 1
        // gets its 46 entries. So the refusals below come from the edits, not from the base text.
        NirkProcessor q;
        const auto block = wrap (good);
        q.applyPreset (5);
        q.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (q.currentPreset.load(), 0);
        EXPECT_EQ (q.scenes[1].size(), 46u);
    }

    for (const auto& e : edits)
    {
        auto text = good;
        replace (text, e.from, e.to);
        const auto block = wrap (text);
        expectRefused (block.getData(), (int) block.getSize(), e.what);
    }

    // The wrapping.
    const auto block = wrap (good);
    const auto* data = static_cast<const char*> (block.getData());
    const int size = (int) block.getSize();
    expectRefused (nullptr, 0, "null");
    expectRefused (data, 0, "empty");
    // Eight bytes hold the header but no text and no final zero.
    expectRefused (data, 8, "header only");
    expectRefused (data, size / 2, "truncated");
    // Dropping the last byte removes the final zero, and the header's length no longer fits the
    // size.
    expectRefused (data, size - 1, "no final 0");

    auto bytes = bytesOf (block);
    auto edited = bytes;
    // Byte 3 is the '!' of the tag.
    edited[3] = '?';
    expectRefused (edited.data(), size, "other tag");
    edited = bytes;
    // Byte 4 is the length's lowest byte, so the header now claims one byte more than the text
    // holds.
    edited[4] = (char) (edited[4] + 1);
    expectRefused (edited.data(), size, "length too long");
    edited = bytes;
    edited[4] = (char) (edited[4] - 1);
    expectRefused (edited.data(), size, "length too short");
    edited = bytes;
    edited[size - 1] = 'x';
    expectRefused (edited.data(), size, "last byte not 0");
    edited = bytes;
    // Offset 40 lies inside the text, past the 8-byte header, so the text now contains a zero
    // byte.
    edited[40] = '\0';
    expectRefused (edited.data(), size, "0 inside the text");
    edited = bytes;
    // 0xC3 starts a two-byte UTF-8 sequence, and the ASCII byte after it cannot continue it.
    edited[60] = (char) 0xc3; // a lead byte followed by ASCII
    expectRefused (edited.data(), size, "invalid UTF-8");

    // Plain garbage, and a large block.
    juce::Random g (9);
    for (int i = 0; i < 200; ++i)
    {
        // Sizes from 0 to 299 bytes, filled with random bits; none of them may change the state.
        juce::MemoryBlock junk ((size_t) g.nextInt (300));
        g.fillBitsRandomly (junk.getData(), junk.getSize());
        expectRefused (junk.getData(), (int) junk.getSize(), "random bytes");
    }
    std::string big = good;
    // 70000 spaces inside the list make the block larger than the reader accepts, though it is
    // otherwise well-formed.
    replace (big, "</SCENER>", std::string (70000, ' ') + "</SCENER>");
    const auto huge = wrap (big);
    expectRefused (huge.getData(), (int) huge.getSize(), "larger than any real block");

    // Deep nesting within the size limit never reaches the parser: one level more than a block
    // may have (17, every element closed), and 15000 levels left open.
    std::string deeper = good;
    // 15 levels under NIRK and SCENER make 17, one more than the 16 that WhatADocumentRestores
    // shows being read.
    replace (deeper, "</SCENER>", nestedElements (15) + "</SCENER>"); // below NIRK and SCENER
    const auto seventeen = wrap (deeper);
    expectRefused (seventeen.getData(), (int) seventeen.getSize(), "nesting 17");

    std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIRK preset=\"0\">";
    // 15000 open elements with no closing tags and no closed root.
    for (int i = 0; i < 15000; ++i)
        deep += "<a>";
    const auto nested = wrap (deep);
    expectRefused (nested.getData(), (int) nested.getSize(), "deep nesting");
}
