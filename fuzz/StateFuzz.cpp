// Feeds arbitrary bytes to the processor's state restore, then checks:
// - input the reader refuses changes nothing: every parameter value, the preset index, the
//   slots and the active scene stay as they were;
// - after input it accepts, the block the processor writes is valid, and restoring that block
//   writes the same bytes again.
// One processor lives through the whole run, so restores follow one another as in use.

#include "processor/NirkProcessor.h"
#include "processor/StateBlock.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{

void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzz check failed: %s\n", what);
        std::abort();
    }
}

bool isValidBlock (const juce::MemoryBlock& b) { return nk::readStateBlock (b.getData(), (int) b.getSize()).has_value(); }

struct Harness
{
    // Both live until the process ends (never destroyed: the framework's own shutdown order
    // at exit is not this harness's concern).
    juce::ScopedJuceInitialiser_GUI* juceInit = new juce::ScopedJuceInitialiser_GUI();
    NirkProcessor* processor = new NirkProcessor();

    Harness()
    {
        juce::MemoryBlock first;
        processor->getStateInformation (first);
        check (isValidBlock (first), "the first block is valid");
    }
};

// What a restore can change, read directly (cheaper than writing a block).
struct Snapshot
{
    std::vector<float> values;
    int preset, activeScene;
    std::array<nk::SceneSlot, nk::numSceneSlots> scenes;

    explicit Snapshot (const NirkProcessor& p)
        : preset (p.currentPreset.load()), activeScene (p.activeScene.load()), scenes (p.scenes)
    {
        for (auto* param : p.getParameters())
            values.push_back (param->getValue());
    }

    bool operator== (const Snapshot& o) const
    {
        return values == o.values && preset == o.preset && activeScene == o.activeScene && scenes == o.scenes;
    }
};

Harness& harness()
{
    static Harness* h = new Harness();
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& h = harness();
    auto& p = *h.processor;

    const bool accepted = nk::readStateBlock (data, (int) size).has_value();
    const Snapshot before (p);
    p.setStateInformation (data, (int) size);

    if (! accepted)
    {
        check (Snapshot (p) == before, "refused input changes nothing");
        return 0;
    }

    juce::MemoryBlock after;
    p.getStateInformation (after);
    check (isValidBlock (after), "the written block is valid");

    p.setStateInformation (after.getData(), (int) after.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    check (again == after, "the written block restores to itself");
    return 0;
}
