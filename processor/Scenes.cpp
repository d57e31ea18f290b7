// The scene slots of NirkProcessor: saving, recalling, and the MIDI request intake.

#include "NirkProcessor.h"

#include "ParameterLayout.h"
#include "ParameterWrite.h"

namespace
{
// A scene holds what a preset sets: every parameter but fill, mix and output gain.
bool belongsInScene (const juce::String& id) { return id != "fyll" && id != "mix" && id != "ut"; }
} // namespace

void NirkProcessor::saveScene (int slot)
{
    if (slot < 0 || slot >= nk::numSceneSlots)
        return;

    nk::SceneSlot pairs;
    pairs.reserve (46);
    for (const auto& id : nk::paramIds())
        if (belongsInScene (id))
            pairs.emplace_back (id, apvts.getRawParameterValue (id)->load());

    scenes[(size_t) slot] = std::move (pairs);
    activeScene.store (slot);
}

void NirkProcessor::recallScene (int slot)
{
    if (slot < 0 || slot >= nk::numSceneSlots || scenes[(size_t) slot].empty())
        return;

    // A copy: a listener that reacts to the writes may save into this slot meanwhile.
    const auto pairs = scenes[(size_t) slot];
    for (const auto& [id, value] : pairs)
        if (auto* parameter = apvts.getParameter (id))
            nk::writeParameterExactly (*parameter, value);

    activeScene.store (slot);
    currentPreset.store (-1);
}

// Takes the engine's pending request (notes 60..67) and recalls it like a click on its slot.
// Requests between two ticks leave only the last one.
void NirkProcessor::timerCallback()
{
    const int request = engine.sceneRequest.exchange (-1);
    if (request >= 0 && request < nk::numSceneSlots)
        recallScene (request);
}
