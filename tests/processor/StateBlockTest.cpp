#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"
#include "processor/StateBlock.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

using namespace testing_support;

juce::MemoryBlock stateOf (NirkProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::string bytesOf (const juce::MemoryBlock& b) { return std::string (static_cast<const char*> (b.getData()), b.getSize()); }

// The XML text of a block, read by hand from the wrapping.
std::string textOf (const juce::MemoryBlock& b)
{
    const auto s = bytesOf (b);
    return s.substr (8, s.size() - 9);
}

// The binary wrapping, made here on its own: tag, length, text, 0.
juce::MemoryBlock wrap (const std::string& text)
{
    juce::MemoryBlock b;
    const auto length = static_cast<juce::uint32> (text.size());
    const char head[8] = { 'V', 'C', '2', '!', (char) (length & 0xff), (char) ((length >> 8) & 0xff),
                           (char) ((length >> 16) & 0xff), (char) ((length >> 24) & 0xff) };
    b.append (head, 8);
    b.append (text.data(), text.size());
    b.append ("", 1);
    return b;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& b) { return juce::parseXML (juce::String::fromUTF8 (textOf (b).c_str())); }

void replace (std::string& s, const std::string& from, const std::string& to)
{
    const auto at = s.find (from);
    ASSERT_NE (at, std::string::npos) << from;
    s.replace (at, from.size(), to);
}

} // namespace

TEST (StateBlock, AfterConstruction)
{
    NirkProcessor p;
    const auto block = stateOf (p);
    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);

    EXPECT_TRUE (xml->hasTagName ("NIRK"));
    ASSERT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getAttributeName (0), "preset");
    EXPECT_EQ (xml->getAttributeValue (0), "0");

    // One PARAM per parameter, in the order the tree keeps them (by ID), each with its real
    // value: preset 0, and the defaults of what the preset leaves alone.
    ASSERT_EQ (xml->getNumChildElements(), 50);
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
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (ids, expected);
    const auto* scener = xml->getChildElement (49);
    EXPECT_TRUE (scener->hasTagName ("SCENER"));
    EXPECT_EQ (scener->getNumChildElements(), 0);
    EXPECT_EQ (scener->getNumAttributes(), 0);

    // Values a preset writes, spot-checked in the text: l1_sides 5, svang 0.45, mix default 1.
    const auto text = textOf (block);
    EXPECT_NE (text.find ("<PARAM id=\"l1_sides\" value=\"5.0\"/>"), std::string::npos);
    EXPECT_NE (text.find ("<PARAM id=\"mix\" value=\"1.0\"/>"), std::string::npos);
    EXPECT_NE (text.find ("<SCENER/></NIRK>"), std::string::npos);
}

TEST (StateBlock, ByteLayout)
{
    NirkProcessor p;
    p.saveScene (3);
    const auto block = stateOf (p);
    const auto bytes = bytesOf (block);
    ASSERT_GT (bytes.size(), 9u);

    EXPECT_EQ (bytes.substr (0, 4), "VC2!");
    const auto* u = reinterpret_cast<const unsigned char*> (bytes.data());
    const juce::uint32 length = u[4] | (u[5] << 8) | (u[6] << 16) | ((juce::uint32) u[7] << 24);
    EXPECT_EQ (length, bytes.size() - 9);
    EXPECT_EQ (bytes.back(), '\0');

    const auto text = textOf (block);
    EXPECT_EQ (text.find ('\n'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (text.find ('\0'), std::string::npos);
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIRK preset=\"0\"><PARAM id=\"dejavu\" value=\"0.0\"/><PARAM id=\"fyll\" ", 0), 0u) << text.substr (0, 80);
    const std::string tail = "\"/></SCENER></NIRK>"; // the last attribute of slot 3, then the closing tags
    EXPECT_EQ (text.substr (text.size() - tail.size()), tail);
}

TEST (StateBlock, FilledSlotsInOrderWithNrFirst)
{
    NirkProcessor p;
    p.scenes[5] = { { "kaos", 0.25f }, { "l1_fx", 3.0f } };
    p.scenes[2] = { { "svang", 0.5f }, { "takt", 2.0f }, { "svang", 0.75f } }; // a repeated ID

    const auto xml = xmlOf (stateOf (p));
    const auto* scener = xml->getChildElement (49);
    ASSERT_TRUE (scener->hasTagName ("SCENER"));
    ASSERT_EQ (scener->getNumChildElements(), 2);

    const auto* first = scener->getChildElement (0);
    const auto* second = scener->getChildElement (1);
    EXPECT_TRUE (first->hasTagName ("SCEN"));
    ASSERT_EQ (first->getNumAttributes(), 3);
    EXPECT_EQ (first->getAttributeName (0), "nr");
    EXPECT_EQ (first->getAttributeValue (0), "2");
    EXPECT_EQ (first->getAttributeName (1), "svang");
    EXPECT_EQ (first->getAttributeValue (1), "0.75");
    EXPECT_EQ (first->getAttributeName (2), "takt");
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
    EXPECT_EQ (bytesOf (stateOf (p)), bytesOf (stateOf (p)));
}

TEST (StateBlock, FullRoundTripIsExact)
{
    juce::Random r (42);
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        NirkProcessor a;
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
        b.saveScene (2); // replaced by the restore
        b.activeScene = 2;
        b.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (allRaw (b), allRaw (a));
        EXPECT_EQ (b.currentPreset.load(), round % 34);
        EXPECT_EQ (b.activeScene.load(), -1);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (b.scenes[(size_t) s], a.scenes[(size_t) s]) << s;
        EXPECT_EQ (bytesOf (stateOf (b)), bytesOf (block));
    }
}

TEST (StateBlock, RestoredValuesAreClampedByTheParameters)
{
    NirkProcessor p;
    auto text = textOf (stateOf (p));
    replace (text, "id=\"l1_sides\" value=\"5.0\"", "id=\"l1_sides\" value=\"99\"");
    replace (text, "id=\"ut\" value=\"0.0\"", "id=\"ut\" value=\"-1000\"");
    replace (text, "id=\"mix\" value=\"1.0\"", "id=\"mix\" value=\"5e0\"");
    replace (text, "id=\"l2_fx\" value=\"5.0\"", "id=\"l2_fx\" value=\"-3\"");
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

TEST (StateBlock, AnythingElseIsRefusedWhole)
{
    NirkProcessor reference;
    reference.saveScene (1);
    const auto good = textOf (stateOf (reference));

    struct Edit { const char* what; std::string from, to; };
    const Edit edits[] = {
        { "other root", "<NIRK preset=\"0\">", "<NIRX preset=\"0\">" },
        { "preset missing", "<NIRK preset=\"0\">", "<NIRK>" },
        { "preset not a number", "preset=\"0\"", "preset=\"abc\"" },
        { "preset fractional", "preset=\"0\"", "preset=\"1.5\"" },
        { "preset too high", "preset=\"0\"", "preset=\"34\"" },
        { "preset too low", "preset=\"0\"", "preset=\"-2\"" },
        { "preset absurd", "preset=\"0\"", "preset=\"99999999999999999999\"" },
        { "extra root attribute", "preset=\"0\"", "preset=\"0\" x=\"1\"" },
        { "parameter missing", "<PARAM id=\"kaos\" value=\"0.0\"/>", "" },
        { "parameter twice", "<PARAM id=\"kaos\" value=\"0.0\"/>", "<PARAM id=\"svang\" value=\"0.0\"/>" },
        { "unknown parameter", "<PARAM id=\"kaos\" value=\"0.0\"/>", "<PARAM id=\"chaos\" value=\"0.0\"/>" },
        { "value not a number", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"abc\"" },
        { "value empty", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"\"" },
        { "value nan", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"nan\"" },
        { "value inf", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"inf\"" },
        { "value beyond float", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"1e39\"" },
        { "value with a huge exponent", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"1e9999999999\"" },
        { "value with a long exponent", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"1e-00001\"" },
        { "value with trailing text", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"0.5x\"" },
        { "value missing", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\"" },
        { "extra parameter attribute", "id=\"kaos\" value=\"0.0\"", "id=\"kaos\" value=\"0.0\" x=\"1\"" },
        { "scene list missing", "<SCENER>", "<SCENEX>" },
        { "scene list not last", "<PARAM id=\"l1_on\"", "<SCENER/><PARAM id=\"l1_on\"" },
        { "two scene lists", "</NIRK>", "<SCENER/></NIRK>" },
        { "extra child", "</NIRK>", "<EXTRA/></NIRK>" },
        { "text in the root", "</NIRK>", "hello</NIRK>" },
        { "nr too high", "<SCEN nr=\"1\"", "<SCEN nr=\"8\"" },
        { "nr negative", "<SCEN nr=\"1\"", "<SCEN nr=\"-1\"" },
        { "nr absurd", "<SCEN nr=\"1\"", "<SCEN nr=\"184467440737095516160\"" },
        { "nr missing", "<SCEN nr=\"1\"", "<SCEN" },
        { "nr twice", "<SCEN nr=\"1\"", "<SCEN nr=\"1\" nr=\"2\"" },
        { "slot twice", "</SCENER>", "<SCEN nr=\"1\" kaos=\"0.5\"/></SCENER>" },
        { "slot without values", "</SCENER>", "<SCEN nr=\"4\"/></SCENER>" },
        { "unknown scene parameter", "<SCEN nr=\"1\"", "<SCEN nr=\"1\" chaos=\"0.5\"" },
        { "scene parameter twice", "<SCEN nr=\"1\"", "<SCEN nr=\"1\" kaos=\"0.5\"" },
        { "scene value malformed", "<SCEN nr=\"1\"", "<SCEN nr=\"1\" fyll=\"--1\"" },
        { "other element in the list", "</SCENER>", "<SCENE nr=\"2\" kaos=\"1\"/></SCENER>" },
        { "nested too deep", "</SCENER>", "<SCEN nr=\"2\" kaos=\"1\"><X/></SCEN></SCENER>" },
        { "comment", "</NIRK>", "<!-- x --></NIRK>" },
        { "unclosed", "</NIRK>", "" },
    };

    NirkProcessor p;
    juce::Random r (5);
    randomise (p, r);
    p.applyPreset (9);
    p.saveScene (6);
    const auto before = bytesOf (stateOf (p));
    p.activeScene = 6;

    const auto expectRefused = [&] (const void* data, int size, const std::string& what) {
        p.setStateInformation (data, size);
        EXPECT_EQ (bytesOf (stateOf (p)), before) << what;
        EXPECT_EQ (p.activeScene.load(), 6) << what;
    };

    // The good text itself is taken (checked on a copy, so p keeps its own state).
    {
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
    expectRefused (data, 8, "header only");
    expectRefused (data, size / 2, "truncated");
    expectRefused (data, size - 1, "no final 0");

    auto bytes = bytesOf (block);
    auto edited = bytes;
    edited[3] = '?';
    expectRefused (edited.data(), size, "other tag");
    edited = bytes;
    edited[4] = (char) (edited[4] + 1);
    expectRefused (edited.data(), size, "length too long");
    edited = bytes;
    edited[4] = (char) (edited[4] - 1);
    expectRefused (edited.data(), size, "length too short");
    edited = bytes;
    edited[size - 1] = 'x';
    expectRefused (edited.data(), size, "last byte not 0");
    edited = bytes;
    edited[40] = '\0';
    expectRefused (edited.data(), size, "0 inside the text");
    edited = bytes;
    edited[60] = (char) 0xc3; // a lead byte followed by ASCII
    expectRefused (edited.data(), size, "invalid UTF-8");

    // Plain garbage, and a large block.
    juce::Random g (9);
    for (int i = 0; i < 200; ++i)
    {
        juce::MemoryBlock junk ((size_t) g.nextInt (300));
        g.fillBitsRandomly (junk.getData(), junk.getSize());
        expectRefused (junk.getData(), (int) junk.getSize(), "random bytes");
    }
    std::string big = good;
    replace (big, "</SCENER>", std::string (70000, ' ') + "</SCENER>");
    const auto huge = wrap (big);
    expectRefused (huge.getData(), (int) huge.getSize(), "larger than any real block");

    // Deep nesting within the size limit never reaches the parser.
    std::string deep = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <NIRK preset=\"0\">";
    for (int i = 0; i < 15000; ++i)
        deep += "<a>";
    const auto nested = wrap (deep);
    expectRefused (nested.getData(), (int) nested.getSize(), "deep nesting");
}
