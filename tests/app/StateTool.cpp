// Makes and checks saved state blocks for the application tests and the fuzzing corpus.
//
//   state_tool make-settings SETTINGS BLOCK   writes a state block with changed parameters, a
//                                             preset index and filled scene slots to BLOCK, and
//                                             a shell settings file holding it to SETTINGS
//   state_tool check-settings SETTINGS BLOCK  exits 0 when the block stored in SETTINGS has
//                                             the same bytes as BLOCK
//   state_tool seeds DIR                      writes a few real blocks into DIR

#include "processor/NirkProcessor.h"
#include "processor/ParameterWrite.h"

#include <juce_events/juce_events.h>

#include <iostream>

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

int makeSettings (const juce::File& settingsFile, const juce::File& blockFile)
{
    const auto block = playedState();
    if (! blockFile.replaceWithData (block.getData(), block.getSize()))
        return 1;

    settingsFile.getParentDirectory().createDirectory();
    juce::PropertiesFile settings (settingsFile, settingsOptions());
    settings.setValue ("filterState", block.toBase64Encoding());
    return settings.save() ? 0 : 1;
}

int checkSettings (const juce::File& settingsFile, const juce::File& blockFile)
{
    juce::MemoryBlock expected;
    if (! blockFile.loadFileAsData (expected))
        return 1;

    juce::PropertiesFile settings (settingsFile, settingsOptions());
    juce::MemoryBlock stored;
    if (! stored.fromBase64Encoding (settings.getValue ("filterState")))
    {
        std::cerr << "no filterState in " << settingsFile.getFullPathName() << "\n";
        return 1;
    }
    if (stored == expected)
        return 0;

    std::cerr << "stored block differs (" << stored.getSize() << " bytes, expected " << expected.getSize() << ")\n"
              << "stored:   " << stored.toString().substring (8) << "\n"
              << "expected: " << expected.toString().substring (8) << "\n";
    return 1;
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
    if (command == "seeds" && argc == 3)
        return writeSeeds (juce::File (argv[2]));

    std::cerr << "usage: state_tool make-settings SETTINGS BLOCK | check-settings SETTINGS BLOCK | seeds DIR\n";
    return 2;
}
