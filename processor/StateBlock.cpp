#include "StateBlock.h"

#include "Presets.h"

#include <cmath>
#include <cstring>
#include <set>

namespace nk
{

namespace
{

constexpr juce::uint32 blockTag = 0x21324356; // "VC2!" in little-endian order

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

int indexOfParameter (const juce::String& id)
{
    const auto& ids = paramIds();
    for (int i = 0; i < numParams; ++i)
        if (ids[(size_t) i] == id)
            return i;
    return -1;
}

bool readParam (const juce::XmlElement& e, StateContent& content, std::array<bool, numParams>& seen)
{
    if (e.getNumAttributes() != 2 || ! e.hasAttribute ("id") || ! e.hasAttribute ("value"))
        return false;
    const int index = indexOfParameter (e.getStringAttribute ("id"));
    if (index < 0 || seen[(size_t) index])
        return false;
    seen[(size_t) index] = true;
    return parseReal (e.getStringAttribute ("value"), content.values[(size_t) index]);
}

bool readScene (const juce::XmlElement& e, StateContent& content, std::array<bool, numSceneSlots>& seen)
{
    if (e.getNumChildElements() != 0 || e.getNumAttributes() < 2)
        return false;

    int slot = -1;
    SceneSlot pairs;
    std::set<juce::String> names;

    for (int a = 0; a < e.getNumAttributes(); ++a)
    {
        const auto name = e.getAttributeName (a);
        const auto text = e.getAttributeValue (a);
        if (! names.insert (name).second)
            return false;

        if (name == "nr")
        {
            if (! parseInteger (text, 0, numSceneSlots - 1, slot))
                return false;
            continue;
        }

        float value = 0.0f;
        if (indexOfParameter (name) < 0 || ! parseReal (text, value))
            return false;
        pairs.emplace_back (name, value);
    }

    if (slot < 0 || seen[(size_t) slot])
        return false;
    seen[(size_t) slot] = true;
    content.scenes[(size_t) slot] = std::move (pairs);
    return true;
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

// The restore rule: a block is applied only when it is, in every part, a block of the form that
// writeStateBlock produces; anything else is refused whole and changes nothing:
// - at most maxStateBlockSize bytes; the tag "VC2!"; a length field of exactly size - 9; a final
//   0 byte; no other 0 byte; valid UTF-8; elements nested at most three deep (NIRK, SCENER,
//   SCEN); no comments, CDATA or document types;
// - a root NIRK with exactly one attribute, preset, an integer -1..33;
// - exactly 49 PARAM children, one per parameter ID of the layout in any order, each with
//   exactly the attributes id and value; then exactly one SCENER, the last child, with no
//   attributes; no other children and no text;
// - SCENER holds only SCEN elements without children: each with nr, an integer 0..7 used by no
//   other SCEN, and at least one other attribute; every other attribute is named by a parameter
//   ID of the layout, once per SCEN;
// - every value is a decimal number that is finite in single precision. Values outside a
//   parameter's range are accepted here; the parameter clamps them when it is set, and a scene
//   keeps them until it is recalled.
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
        || ! shallowAndPlain (text, length, 3))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));
    if (xml == nullptr || ! xml->hasTagName ("NIRK"))
        return {};

    StateContent content;
    if (xml->getNumAttributes() != 1 || ! xml->hasAttribute ("preset")
        || ! parseInteger (xml->getStringAttribute ("preset"), -1, numPresets - 1, content.preset))
        return {};

    const int numChildren = xml->getNumChildElements();
    if (numChildren != numParams + 1)
        return {};

    std::array<bool, numParams> seenParam {};
    for (int i = 0; i < numParams; ++i)
    {
        const auto* e = xml->getChildElement (i);
        if (e == nullptr || ! e->hasTagName ("PARAM") || e->getNumChildElements() != 0
            || ! readParam (*e, content, seenParam))
            return {};
    }

    const auto* scener = xml->getChildElement (numParams);
    if (scener == nullptr || ! scener->hasTagName ("SCENER") || scener->getNumAttributes() != 0)
        return {};

    std::array<bool, numSceneSlots> seenSlot {};
    for (const auto* scen : scener->getChildIterator())
        if (! scen->hasTagName ("SCEN") || ! readScene (*scen, content, seenSlot))
            return {};

    return content;
}

} // namespace nk
