// Feeds arbitrary bytes to the processor's state restore, then checks:
// - input the reader refuses changes nothing: every parameter value, the preset index, the
//   slots and the active scene stay as they were;
// - after input it accepts, no scene is active, and the block the processor writes is complete
//   (a value for every parameter) and restores to the same bytes again;
// - the restore depends on the input alone: a second processor, set to another state first,
//   writes the same block after the same input.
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

// A block as this program writes one: read whole, with a value for every parameter.
bool isCompleteBlock (const juce::MemoryBlock& b)
{
    const auto content = nk::readStateBlock (b.getData(), (int) b.getSize());
    if (! content.has_value())
        return false;
    for (const auto& value : content->values)
        if (! value.has_value())
            return false;
    return true;
}

juce::MemoryBlock stateOf (NirkProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

struct Harness
{
    // Both live until the process ends (never destroyed: the framework's own shutdown order
    // at exit is not this harness's concern).
    juce::ScopedJuceInitialiser_GUI* juceInit = new juce::ScopedJuceInitialiser_GUI();
    NirkProcessor* processor = new NirkProcessor();
    NirkProcessor* other = new NirkProcessor();
    juce::MemoryBlock otherState; // the other processor's state before each comparison

    Harness()
    {
        check (isCompleteBlock (stateOf (*processor)), "the first block is complete");

        // Values, preset and slots unlike the start state.
        juce::Random r (7);
        for (int slot = 0; slot < nk::numSceneSlots; ++slot)
        {
            for (auto* param : other->getParameters())
                param->setValueNotifyingHost (r.nextFloat());
            other->saveScene (slot);
        }
        other->applyPreset (21);
        otherState = stateOf (*other);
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

    check (p.activeScene.load() == -1, "no scene is active after a restore");
    const auto after = stateOf (p);
    check (isCompleteBlock (after), "the written block is complete");

    p.setStateInformation (after.getData(), (int) after.getSize());
    check (stateOf (p) == after, "the written block restores to itself");

    auto& other = *h.other;
    other.setStateInformation (h.otherState.getData(), (int) h.otherState.getSize());
    other.setStateInformation (data, (int) size);
    check (stateOf (other) == after, "the restore does not depend on the state before");
    return 0;
}
