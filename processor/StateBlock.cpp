#include "StateBlock.h"

#include "Presets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nk
{

namespace
{

constexpr juce::uint32 blockTag = 0x21324356; // "VC2!" in little-endian order

// The deepest element nesting read. A block of this program nests three deep (NIRK, SCENER,
// SCEN); the margin lets a block with further levels, which are ignored, still be read, while the
// parser's recursion stays bounded.
constexpr int maxNesting = 16;

// An integer written as the value tree writes one: an optional minus sign and decimal digits.
bool parseInteger (const juce::String& text, int lowest, int highest, int& result)
{
    const int length = text.length();
    if (length == 0 || length > 11)
        return false;
    for (int i = 0; i < length; ++i)
    {
        const auto c = text[i];
        if (! (juce::CharacterFunctions::isDigit (c) || (i == 0 && c == '-' && length > 1)))
            return false;
    }
    const auto value = text.getLargeIntValue();
    if (value < lowest || value > highest)
        return false;
    result = static_cast<int> (value);
    return true;
}

// A decimal number (sign, digits, optional fraction, optional exponent of at most four digits)
// whose value is finite in single precision. The limits on length and exponent keep the
// framework's number reader within its own integer range.
bool parseReal (const juce::String& text, float& result)
{
    const int length = text.length();
    if (length == 0 || length > 64)
        return false;

    int i = 0;
    int digits = 0;
    if (text[i] == '-' || text[i] == '+')
        ++i;
    while (i < length && juce::CharacterFunctions::isDigit (text[i]))
        ++i, ++digits;
    if (i < length && text[i] == '.')
        for (++i; i < length && juce::CharacterFunctions::isDigit (text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < length && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < length && (text[i] == '-' || text[i] == '+'))
            ++i;
        int exponentDigits = 0;
        while (i < length && juce::CharacterFunctions::isDigit (text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0 || exponentDigits > 4)
            return false;
    }
    if (i != length)
        return false;

    const double value = text.getDoubleValue();
    const auto narrowed = static_cast<float> (value);
    if (! std::isfinite (value) || ! std::isfinite (narrowed))
        return false;
    result = narrowed;
    return true;
}

// The element nesting of the text stays within maxDepth, and the text has no construct that
// the block never holds (comments, CDATA, document types). Checked before the text reaches the
// parser, whose recursion follows the nesting.
bool shallowAndPlain (const char* text, size_t length, int maxDepth)
{
    int depth = 0;
    size_t i = 0;
    while (i < length)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        if (i + 1 >= length)
            return false;

        const char next = text[i + 1];
        if (next == '!')
            return false;

        if (next == '?' || next == '/')
        {
            const char* end = static_cast<const char*> (std::memchr (text + i, '>', length - i));
            if (end == nullptr)
                return false;
            if (next == '/' && --depth < 0)
                return false;
            i = static_cast<size_t> (end - text) + 1;
            continue;
        }

        // An opening tag: its end is the first '>' outside quoted attribute values.
        size_t j = i + 1;
        char quote = 0;
        for (; j < length; ++j)
        {
            const char c = text[j];
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        if (j >= length)
            return false;
        if (text[j - 1] != '/' && ++depth > maxDepth)
            return false;
        i = j + 1;
    }
    return true;
}

// Tag names compare exactly (the framework's own tag test ignores case).
bool isElement (const juce::XmlElement& e, const char* tag) { return e.getTagName() == tag; }

int indexOfParameter (const juce::String& id)
{
    const auto& ids = paramIds();
    for (int i = 0; i < numParams; ++i)
        if (ids[(size_t) i] == id)
            return i;
    return -1;
}

// The text of an attribute that the element holds exactly once; nothing when it is absent or
// repeated (the framework's writer never repeats one, so a repeat makes the attribute unusable).
std::optional<juce::String> singleAttribute (const juce::XmlElement& e, const juce::String& name)
{
    std::optional<juce::String> found;
    for (int a = 0; a < e.getNumAttributes(); ++a)
    {
        if (e.getAttributeName (a) != name)
            continue;
        if (found.has_value())
            return {};
        found = e.getAttributeValue (a);
    }
    return found;
}

// A PARAM with a known id and a usable value sets that parameter; a later one overrides it.
void readParam (const juce::XmlElement& e, StateContent& content)
{
    const auto id = singleAttribute (e, "id");
    const auto text = singleAttribute (e, "value");
    if (! id.has_value() || ! text.has_value())
        return;
    const int index = indexOfParameter (*id);
    float value = 0.0f;
    if (index >= 0 && parseReal (*text, value))
        content.values[(size_t) index] = value;
}

// A SCEN fills the slot its nr names, unless an earlier SCEN named that slot already. Its
// other attributes become the slot's pairs in attribute order; unknown IDs and unusable values
// are dropped, and an ID given twice keeps its first place with the later value.
void readScene (const juce::XmlElement& e, StateContent& content, std::array<bool, numSceneSlots>& taken)
{
    const auto nr = singleAttribute (e, "nr");
    int slot = -1;
    if (! nr.has_value() || ! parseInteger (*nr, 0, numSceneSlots - 1, slot) || taken[(size_t) slot])
        return;
    taken[(size_t) slot] = true;

    SceneSlot pairs;
    for (int a = 0; a < e.getNumAttributes(); ++a)
    {
        const auto name = e.getAttributeName (a);
        float value = 0.0f;
        if (name == "nr" || indexOfParameter (name) < 0 || ! parseReal (e.getAttributeValue (a), value))
            continue;

        const auto same = std::find_if (pairs.begin(), pairs.end(), [&] (const auto& pair) { return pair.first == name; });
        if (same != pairs.end())
            same->second = value;
        else
            pairs.emplace_back (name, value);
    }
    content.scenes[(size_t) slot] = std::move (pairs);
}

} // namespace

void writeStateBlock (juce::ValueTree treeState, int preset,
                      const std::array<SceneSlot, numSceneSlots>& scenes, juce::MemoryBlock& dest)
{
    treeState.setProperty ("preset", preset, nullptr);

    juce::ValueTree scener ("SCENER");
    for (int i = 0; i < numSceneSlots; ++i)
    {
        const auto& slot = scenes[(size_t) i];
        if (slot.empty())
            continue;

        // A repeated ID sets its attribute again, in place: one attribute, the later value.
        juce::ValueTree scen ("SCEN");
        scen.setProperty ("nr", i, nullptr);
        for (const auto& [id, value] : slot)
            scen.setProperty (juce::Identifier (id), static_cast<double> (value), nullptr);
        scener.appendChild (scen, nullptr);
    }

    const auto old = treeState.getChildWithName ("SCENER");
    if (old.isValid())
        treeState.removeChild (old, nullptr);
    treeState.appendChild (scener, nullptr);

    if (const auto xml = treeState.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, dest);
}

// The restore rule. A block that is broken in structure is refused whole (nothing is returned,
// so nothing changes):
// - more than maxStateBlockSize bytes; another tag than "VC2!"; a length field other than
//   size - 9; no final 0 byte or another 0 byte inside the text; text that is not valid UTF-8;
//   elements nested more than maxNesting deep; comments, CDATA or document types; text that the
//   XML parser does not take; a root other than NIRK (compared exactly).
// Any other document is read whole, wherever its parts stand among the root's children, and
// what it lacks takes a fixed value, so the result never depends on the state before:
// - each PARAM child of the root with exactly one id naming a parameter of the layout and
//   exactly one value holding a decimal number finite in single precision gives that
//   parameter its value; of several such PARAMs for one ID the last counts. A parameter with
//   none stays empty in the result: the parameter's default applies;
// - preset: the root's preset attribute when it is an integer -1..33, else -1;
// - scenes: the SCEN children of the root's first SCENER child (see readScene); every slot no
//   SCEN fills is empty, all eight when there is no SCENER;
// - attributes, elements and text of any other kind, and PARAM or SCEN elements elsewhere in
//   the tree, are ignored.
// Values outside a parameter's range are taken as they are; the parameter clamps them when it
// is set, and a scene keeps them until it is recalled.
std::optional<StateContent> readStateBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9 || sizeInBytes > maxStateBlockSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blockTag)
        return {};
    const auto length = static_cast<size_t> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length != static_cast<size_t> (sizeInBytes - 9) || bytes[sizeInBytes - 1] != 0)
        return {};

    const char* text = bytes + 8;
    if (std::memchr (text, 0, length) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length))
        || ! shallowAndPlain (text, length, maxNesting))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));
    if (xml == nullptr || ! isElement (*xml, "NIRK"))
        return {};

    StateContent content; // preset -1, every value empty, every slot empty
    if (const auto preset = singleAttribute (*xml, "preset"))
        parseInteger (*preset, -1, numPresets - 1, content.preset);

    std::array<bool, numSceneSlots> slotTaken {};
    bool scenesRead = false;
    for (const auto* child : xml->getChildIterator())
    {
        if (isElement (*child, "PARAM"))
            readParam (*child, content);
        else if (isElement (*child, "SCENER") && ! scenesRead)
        {
            scenesRead = true;
            for (const auto* scen : child->getChildIterator())
                if (isElement (*scen, "SCEN"))
                    readScene (*scen, content, slotTaken);
        }
    }

    return content;
}

} // namespace nk
