// Makes and checks saved state blocks for the application tests and the fuzzing corpus.
//
//   state_tool make-settings SETTINGS BLOCK   writes a state block with changed parameters, a
//                                             preset index and filled scene slots to BLOCK, and
//                                             a shell settings file holding it to SETTINGS
//   state_tool check-settings SETTINGS BLOCK  exits 0 when the block stored in SETTINGS has
//                                             the same bytes as BLOCK
//   state_tool make-earlier-settings SETTINGS writes a shell settings file holding a block as an
//                                             earlier version wrote it: only the 39 parameters
//                                             it had, no preset and no scenes
//   state_tool check-earlier-settings SETTINGS
//                                             exits 0 when the block stored in SETTINGS holds
//                                             those 39 values, the ten newer parameters at their
//                                             defaults, preset -1 and no scenes
//   state_tool seeds DIR                      writes a few real blocks into DIR

#include "processor/NirkProcessor.h"
#include "processor/ParameterWrite.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{

void set (NirkProcessor& p, const char* id, float value) { nk::writeParameter (*p.apvts.getParameter (id), value); }

juce::MemoryBlock stateOf (NirkProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// The shell's settings file, in the form and under the key that the standalone shell uses.
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

// A state a user could have left behind: a preset, then changes, scenes saved along the way.
juce::MemoryBlock playedState()
{
    NirkProcessor p;
    p.applyPreset (26);
    set (p, "kaos", 0.7f);
    set (p, "l3_sides", 11.0f);
    p.saveScene (0);
    set (p, "l1_spin", -0.35f);
    set (p, "l4_len", 0.123f);
    set (p, "takt", 3.0f);
    p.saveScene (3);
    set (p, "pump", 0.9f);
    set (p, "l2_fx", 8.0f);
    p.saveScene (6);
    set (p, "ut", -6.5f);
    set (p, "mix", 0.8f);
    set (p, "fyll", 1.0f);
    set (p, "l2_rot", 0.3f);
    return stateOf (p);
}

// The XML text of a block, for messages: what lies between the 8-byte header and the final 0.
juce::String textOf (const juce::MemoryBlock& block)
{
    if (block.getSize() < 9)
        return {};
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

bool storeInSettings (const juce::File& settingsFile, const juce::MemoryBlock& block)
{
    settingsFile.getParentDirectory().createDirectory();
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    settings.setValue ("filterState", block.toBase64Encoding());
    return settings.save();
}

bool readFromSettings (const juce::File& settingsFile, juce::MemoryBlock& block)
{
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    if (block.fromBase64Encoding (settings.getValue ("filterState")) && block.getSize() > 0)
        return true;
    std::cerr << "no filterState in " << settingsFile.getFullPathName() << "\n";
    return false;
}

int makeSettings (const juce::File& settingsFile, const juce::File& blockFile)
{
    const auto block = playedState();
    if (! blockFile.replaceWithData (block.getData(), block.getSize()))
        return 1;
    return storeInSettings (settingsFile, block) ? 0 : 1;
}

int checkSettings (const juce::File& settingsFile, const juce::File& blockFile)
{
    juce::MemoryBlock expected;
    if (! blockFile.loadFileAsData (expected))
        return 1;

    juce::MemoryBlock stored;
    if (! readFromSettings (settingsFile, stored))
        return 1;
    if (stored == expected)
        return 0;

    std::cerr << "stored block differs (" << stored.getSize() << " bytes, expected " << expected.getSize() << ")\n"
              << "stored:   " << textOf (stored) << "\n"
              << "expected: " << textOf (expected) << "\n";
    return 1;
}

// Every parameter, in layout order, with what an earlier version's block holds of it: the 39
// parameters that blocks have held from the first version, with values a user could have left
// (most of them neither the default nor preset 0's value, the range ends among them), and the
// ten added later, which that block lacks, with the defaults they must come back with.
struct EarlierParameter
{
    const char* id;
    bool inEarlierBlock;
    float value; // the stored value, or for a newer parameter its default
};

constexpr EarlierParameter earlierParameters[] = {
    { "l1_on", true, 0.0f },     { "l1_fx", true, 6.0f },     { "l1_sides", true, 9.0f },
    { "l1_rot", true, 0.125f },  { "l1_spin", true, -0.25f }, { "l1_amt", true, 0.6f },
    { "l1_tone", true, 0.3f },   { "l1_cond", false, 0.0f },  { "l1_len", true, 0.7f },

    { "l2_on", true, 1.0f },     { "l2_fx", true, 1.0f },     { "l2_sides", true, 2.0f },
    { "l2_rot", true, 0.5f },    { "l2_spin", true, 0.75f },  { "l2_amt", true, 0.45f },
    { "l2_tone", true, 0.9f },   { "l2_cond", false, 0.0f },  { "l2_len", true, 0.1f },

    { "l3_on", true, 1.0f },     { "l3_fx", true, 7.0f },     { "l3_sides", true, 12.0f },
    { "l3_rot", true, 0.33f },   { "l3_spin", true, -1.0f },  { "l3_amt", true, 1.0f },
    { "l3_tone", true, 0.15f },  { "l3_cond", false, 0.0f },  { "l3_len", true, 0.02f },

    { "l4_on", true, 1.0f },     { "l4_fx", true, 8.0f },     { "l4_sides", true, 16.0f },
    { "l4_rot", true, 0.9f },    { "l4_spin", true, 0.05f },  { "l4_amt", true, 0.25f },
    { "l4_tone", true, 0.7f },   { "l4_cond", false, 0.0f },  { "l4_len", true, 1.0f },

    { "takt", true, 3.0f },      { "svang", true, 0.2f },     { "kaos", true, 0.35f },
    { "makro", true, 0.8f },     { "linjar", true, 1.0f },    { "loop", false, 2.0f },
    { "dejavu", false, 0.0f },   { "fyll", false, 0.0f },     { "pelmfyll", false, 0.0f },
    { "kspar", false, 0.0f },    { "pump", false, 0.0f },     { "mix", true, 0.65f },
    { "ut", true, -9.5f },
};

constexpr int countInEarlierBlock()
{
    int n = 0;
    for (const auto& p : earlierParameters)
        n += p.inEarlierBlock ? 1 : 0;
    return n;
}
static_assert (std::size (earlierParameters) == 49 && countInEarlierBlock() == 39);

// The earlier version's block: the parameter tree's state of that version (root NIRK, one PARAM
// per parameter it had, ordered by ID as the tree keeps them, each value a float widened to
// double), in the framework's binary wrapping, without a preset attribute and without SCENER.
juce::MemoryBlock earlierBlock()
{
    std::vector<const EarlierParameter*> stored;
    for (const auto& p : earlierParameters)
        if (p.inEarlierBlock)
            stored.push_back (&p);
    std::sort (stored.begin(), stored.end(), [] (auto* a, auto* b) { return std::strcmp (a->id, b->id) < 0; });

    juce::ValueTree state ("NIRK");
    for (const auto* p : stored)
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", juce::String (p->id), nullptr);
        param.setProperty ("value", static_cast<double> (p->value), nullptr);
        state.appendChild (param, nullptr);
    }

    juce::MemoryBlock block;
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

int makeEarlierSettings (const juce::File& settingsFile)
{
    return storeInSettings (settingsFile, earlierBlock()) ? 0 : 1;
}

int checkEarlierSettings (const juce::File& settingsFile)
{
    juce::MemoryBlock stored;
    if (! readFromSettings (settingsFile, stored))
        return 1;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (stored.getData(), (int) stored.getSize());
    if (xml == nullptr || ! xml->hasTagName ("NIRK"))
    {
        std::cerr << "the stored block is not a NIRK document\n";
        return 1;
    }

    std::vector<std::string> faults;
    const auto fault = [&faults] (const juce::String& text) { faults.push_back (text.toStdString()); };

    if (xml->getNumAttributes() != 1 || xml->getStringAttribute ("preset") != "-1")
        fault ("the root's attributes are not just preset=\"-1\": " + juce::String (xml->getNumAttributes())
               + " attributes, preset=\"" + xml->getStringAttribute ("preset") + "\"");

    std::map<juce::String, juce::String> values;
    const int numChildren = xml->getNumChildElements();
    for (int i = 0; i < numChildren; ++i)
    {
        const auto* e = xml->getChildElement (i);
        if (e->hasTagName ("SCENER"))
        {
            if (i != numChildren - 1)
                fault ("SCENER is not the last child");
            if (e->getNumChildElements() != 0 || e->getNumAttributes() != 0)
                fault ("SCENER is not empty");
            continue;
        }
        if (! e->hasTagName ("PARAM") || e->getNumAttributes() != 2)
        {
            fault ("an unexpected child " + e->getTagName());
            continue;
        }
        const auto id = e->getStringAttribute ("id");
        if (! values.emplace (id, e->getStringAttribute ("value")).second)
            fault ("PARAM " + id + " twice");
    }
    if (xml->getChildByName ("SCENER") == nullptr)
        fault ("no SCENER");

    for (const auto& p : earlierParameters)
    {
        const auto found = values.find (p.id);
        if (found == values.end())
        {
            fault (juce::String ("no PARAM ") + p.id);
            continue;
        }
        // A parameter holds the value nearest the stored one that its normalised float can
        // reach: a spin of 0.05 over -1..1 comes back as 0.04999995. Any greater difference is
        // a value not restored.
        if (std::abs (found->second.getDoubleValue() - static_cast<double> (p.value)) > 1.0e-5)
            fault (juce::String (p.id) + " is " + found->second + ", expected " + juce::String (p.value)
                   + (p.inEarlierBlock ? " (stored)" : " (its default)"));
        values.erase (found);
    }
    for (const auto& [id, value] : values)
        fault ("PARAM " + id + " that no parameter has");

    for (const auto& f : faults)
        std::cerr << f << "\n";
    if (! faults.empty())
        std::cerr << "block written back: " << textOf (stored) << "\n";
    return faults.empty() ? 0 : 1;
}

int writeSeeds (const juce::File& dir)
{
    dir.createDirectory();

    std::vector<juce::MemoryBlock> blocks;
    {
        NirkProcessor fresh;
        blocks.push_back (stateOf (fresh));
    }
    blocks.push_back (playedState());
    {
        // Every slot filled, a recalled scene (no preset), values at the ends of their ranges.
        NirkProcessor p;
        juce::Random r (2024);
        for (int slot = 0; slot < 8; ++slot)
        {
            p.applyPreset (slot * 4);
            for (auto* param : p.getParameters())
                if (r.nextInt (4) == 0)
                    param->setValueNotifyingHost (r.nextBool() ? 0.0f : 1.0f);
            p.saveScene (slot);
        }
        p.recallScene (5);
        blocks.push_back (stateOf (p));
    }

    bool ok = true;
    for (size_t i = 0; i < blocks.size(); ++i)
        ok = dir.getChildFile ("block-" + juce::String ((int) i) + ".bin").replaceWithData (blocks[i].getData(), blocks[i].getSize()) && ok;
    return ok ? 0 : 1;
}

} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::String command = argc > 1 ? argv[1] : "";

    if (command == "make-settings" && argc == 4)
        return makeSettings (juce::File (argv[2]), juce::File (argv[3]));
    if (command == "check-settings" && argc == 4)
        return checkSettings (juce::File (argv[2]), juce::File (argv[3]));
    if (command == "make-earlier-settings" && argc == 3)
        return makeEarlierSettings (juce::File (argv[2]));
    if (command == "check-earlier-settings" && argc == 3)
        return checkEarlierSettings (juce::File (argv[2]));
    if (command == "seeds" && argc == 3)
        return writeSeeds (juce::File (argv[2]));

    std::cerr << "usage: state_tool make-settings SETTINGS BLOCK | check-settings SETTINGS BLOCK\n"
                 "       | make-earlier-settings SETTINGS | check-earlier-settings SETTINGS | seeds DIR\n";
    return 2;
}
