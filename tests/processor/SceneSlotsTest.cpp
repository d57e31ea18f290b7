/*
 * Tests the processor's eight scene slots. Saving a slot copies 46 of the 49 parameters, every one
 * but fyll, mix and ut, with their real values, and makes that slot active. Recalling a slot
 * writes the values back, each in its own host gesture, and clears the preset index. A preset ends
 * the active scene but keeps the slots. Scene requests from the audio side arrive through
 * engine.sceneRequest; each timer tick takes the request once, recalls only the last slot stored
 * there and resets it to -1. The tests drive that tick directly, through the running timer, and
 * from MIDI notes in a processed block.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace testing_support;

// Reads a parameter's real, unnormalised value by ID; the pointer is used unchecked, so the ID
// must name a parameter in the tree.
float raw (const NirkProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

// Random states saved into slots 0 and 7, then another random state; gives the values of slot 7.
std::vector<float> fillSlotsZeroAndSeven (NirkProcessor& p, int seed)
{
    // A fixed seed makes the three random states repeatable, so callers with the same seed get the
    // same slot contents.
    juce::Random r (seed);
    randomise (p, r);
    p.saveScene (0);
    randomise (p, r);
    p.saveScene (7);
    // Slot 7's values are taken before the last randomise, so the live state differs from them and
    // a later recall of slot 7 has something to overwrite.
    const auto seventh = allRaw (p);
    randomise (p, r);
    return seventh;
}

} // namespace

TEST (SceneSlots, SavingStoresTheFortySixPresetParametersAndMakesTheSlotActive)
{
    NirkProcessor p;
    juce::Random r (1);
    randomise (p, r);
    // The slot is saved from a random state so that each stored value is unlikely to equal a
    // default by chance.
    p.saveScene (4);

    EXPECT_EQ (p.activeScene.load(), 4);
    // Saving leaves the preset index as it was: a new processor reports preset 0, and neither
    // randomising nor saving changes that.
    EXPECT_EQ (p.currentPreset.load(), 0);
    const auto& slot = p.scenes[4];
    ASSERT_EQ (slot.size(), 46u);

    // Layout order without fyll (43), mix (47) and ut (48), each with its real value.
    const auto values = allRaw (p);
    // k walks the slot while i walks the layout, so the slot must be the layout order with indices
    // 43, 47 and 48 removed: 49 - 3 = 46 entries, each paired with the value it had at save time.
    size_t k = 0;
    for (int i = 0; i < 49; ++i)
    {
        if (i == 43 || i == 47 || i == 48)
            continue;
        EXPECT_EQ (slot[k].first, nk::paramIds()[(size_t) i]);
        EXPECT_EQ (slot[k].second, values[(size_t) i]);
        ++k;
    }
    // Only the saved slot is filled; the other seven start empty and stay empty.
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (p.scenes[(size_t) s].empty(), s != 4) << s;
}

TEST (SceneSlots, APresetEndsTheActiveSceneAndKeepsTheSlots)
{
    NirkProcessor p;
    // Two filled slots, so the check below can show that a preset empties neither of them.
    fillSlotsZeroAndSeven (p, 3);
    p.recallScene (0);
    ASSERT_EQ (p.activeScene.load(), 0);

    p.applyPreset (34);   // outside the table: changes nothing
    EXPECT_EQ (p.activeScene.load(), 0);
    // A valid index ends the scene: activeScene becomes -1 and currentPreset takes the index,
    // while the slot contents stay.
    p.applyPreset (5);
    EXPECT_EQ (p.activeScene.load(), -1);
    EXPECT_EQ (p.currentPreset.load(), 5);
    EXPECT_FALSE (p.scenes[0].empty());
    EXPECT_FALSE (p.scenes[7].empty());
}

TEST (SceneSlots, RecallBringsBackEveryValueExactlyEachInItsOwnGesture)
{
    NirkProcessor p;
    juce::Random r (2);
    randomise (p, r);
    p.saveScene (2);
    const auto saved = allRaw (p);

    randomise (p, r);
    // The preset is applied after a second random state, so most values differ from the saved
    // ones. fyll, mix and ut are read afterwards to show that a recall leaves these three alone.
    p.applyPreset (20);
    const float fyll = raw (p, "fyll"), mix = raw (p, "mix"), ut = raw (p, "ut");

    // The listener is attached only around the recall, so the log holds nothing but the recall's
    // own notifications.
    HostLog log;
    p.addListener (&log);
    p.recallScene (2);
    p.removeListener (&log);

    const auto now = allRaw (p);
    for (int i = 0; i < 49; ++i)
        if (i != 43 && i != 47 && i != 48)
        {
            EXPECT_EQ (now[(size_t) i], saved[(size_t) i]) << nk::paramIds()[(size_t) i];
        }
    EXPECT_EQ (raw (p, "fyll"), fyll);
    EXPECT_EQ (raw (p, "mix"), mix);
    EXPECT_EQ (raw (p, "ut"), ut);

    EXPECT_EQ (p.activeScene.load(), 2);
    // A recall makes its slot active and sets the preset index to -1, the reverse of what
    // applyPreset does.
    EXPECT_EQ (p.currentPreset.load(), -1);

    // The expected stream is begin, value, end for each of the 46 stored parameters in layout
    // order, 138 events in all. Exact equality means each gesture closes before the next one opens
    // and each parameter is notified once.
    std::vector<std::pair<char, int>> expected;
    for (int i = 0; i < 49; ++i)
        if (i != 43 && i != 47 && i != 48)
            for (char c : { 'b', 'v', 'e' })
                expected.push_back ({ c, i });
    EXPECT_EQ (log.events, expected);
}

TEST (SceneSlots, EmptyAndInvalidSlotsDoNothing)
{
    NirkProcessor p;
    // saveScene then makes slot 1 active; the checks below show that nothing after it changes the
    // preset or the active slot.
    p.applyPreset (3);   // a preset ends the active scene, so the scene is saved after it
    p.saveScene (1);
    const auto before = allRaw (p);

    HostLog log;
    p.addListener (&log);
    // Slots 0, 5 and 7 are in range but were never saved; -1, 8 and 100 lie outside 0..7. None of
    // these recalls may notify the host, write a value or move the active scene.
    for (int slot : { 0, 5, 7, -1, 8, 100 })
        p.recallScene (slot);
    // Saving to an index outside 0..7 must store nothing and must not change the active slot.
    for (int slot : { -1, 8, 1000 })
        p.saveScene (slot);
    p.removeListener (&log);

    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (allRaw (p), before);
    EXPECT_EQ (p.activeScene.load(), 1);
    // The preset index is still 3 after saveScene(1), which confirms that saving never clears it.
    EXPECT_EQ (p.currentPreset.load(), 3);
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ (p.scenes[(size_t) s].empty(), s != 1);
}

TEST (SceneSlots, TimerTakesTheLastRequestOnce)
{
    NirkProcessor p;
    const auto seventh = fillSlotsZeroAndSeven (p, 3);

    // Notes 60 and then 67 within one interval: the engine stores 0, then 7.
    p.engine.sceneRequest.store (0);
    // sceneRequest holds one value, so the second store replaces the first; only slot 7 is left to
    // recall.
    p.engine.sceneRequest.store (7);
    // The tick takes the request, leaving -1, and recalls slot 7. It makes that slot active and
    // clears the preset index, just as a direct recall does.
    p.timerCallback();
    EXPECT_EQ (p.engine.sceneRequest.load(), -1);
    EXPECT_EQ (p.activeScene.load(), 7);
    EXPECT_EQ (p.currentPreset.load(), -1);
    EXPECT_EQ (allRaw (p)[0], seventh[0]);

    // The next tick finds nothing: a change made meanwhile stays.
    nk::writeParameter (*p.apvts.getParameter ("kaos"), 0.123f);
    const auto changed = allRaw (p);
    p.timerCallback();
    EXPECT_EQ (allRaw (p), changed);
    EXPECT_EQ (p.engine.sceneRequest.load(), -1);

    // A request for an empty slot is taken and does nothing.
    p.engine.sceneRequest.store (3);
    p.timerCallback();
    EXPECT_EQ (p.engine.sceneRequest.load(), -1);
    // The active slot stays 7: a request for an empty slot does not move it.
    EXPECT_EQ (p.activeScene.load(), 7);
    EXPECT_EQ (allRaw (p), changed);
}

TEST (SceneSlots, TheRunningTimerRecallsARequestedSlot)
{
    NirkProcessor p;
    // Preset 29 is applied after slot 5 is saved, so the state differs from the saved one until
    // the slot is recalled.
    p.applyPreset (14);
    p.saveScene (5);
    const auto saved = allRaw (p);
    p.applyPreset (29);

    // Set by hand, so activeScene can reach 5 only if the timer really recalled the slot.
    p.activeScene = 1;
    p.engine.sceneRequest.store (5);
    // Pumps the message loop in 10 ms steps, at most 40 times, until the request reads -1. The
    // test never calls timerCallback, so the processor's own running timer has to take the
    // request.
    for (int i = 0; i < 40 && p.engine.sceneRequest.load() != -1; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (p.activeScene.load(), 5);
    EXPECT_EQ (p.engine.sceneRequest.load(), -1);
    EXPECT_EQ (allRaw (p), saved);
}

TEST (SceneSlots, SceneNotesInABlockReachTheTimer)
{
    // Notes 60 (slot 1) and then 67 (slot 8) in one block, through the MIDI intake and the
    // engine: the next tick recalls slot 8 only, and the tick after it finds nothing.
    NirkProcessor p;
    // The returned values are slot index 7, which the notes call slot 8; before holds the later
    // random state that the block must not change.
    const auto eighth = fillSlotsZeroAndSeven (p, 4);
    const auto before = allRaw (p);

    // The rate and block size are set before processBlock, as a host would set them.
    prepare (p, 44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // Both notes fall inside the 512-sample block, at samples 5 and 200, so the second request
    // overwrites the first before any tick runs.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 200);
    p.processBlock (buffer, midi);
    // The block only posts the request; no parameter changes until the timer runs on the message
    // thread.
    EXPECT_EQ (allRaw (p), before); // nothing is recalled on the audio thread

    p.timerCallback();
    // Index 7 is slot 8; slot 0, which note 60 asked for, is not recalled, because its request was
    // replaced.
    EXPECT_EQ (p.activeScene.load(), 7);
    for (int i = 0; i < 49; ++i)
        if (i != 43 && i != 47 && i != 48)
        {
            EXPECT_EQ (allRaw (p)[(size_t) i], eighth[(size_t) i]) << nk::paramIds()[(size_t) i];
        }

    nk::writeParameter (*p.apvts.getParameter ("kaos"), 0.321f);
    const auto changed = allRaw (p);
    p.timerCallback();
    EXPECT_EQ (allRaw (p), changed);
    EXPECT_EQ (p.engine.sceneRequest.load(), -1);
}
