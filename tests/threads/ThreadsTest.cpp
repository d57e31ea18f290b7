// The audio thread and the message thread at work at the same time. An audio thread runs blocks
// with every kind of note through processBlock while the message thread applies presets, saves
// and recalls scenes, restores a state block, runs the processor's timer, pumps the message loop
// (the main panel's timer, the parameter attachments) and paints the wheel, the strip and the
// whole editor into images. Built with the thread sanitizer, any data race between the two
// threads ends the run with a report and a failing exit code; in the other builds the run checks
// that both sides keep working side by side.

#include "editor/NirkEditor.h"
#include "processor/NirkProcessor.h"
#include "processor/Presets.h"
#include "tests/engine/DrumSignal.h"
#include "tests/support/LanguageState.h"
#include "tests/support/Snapshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr double bpm = 120.0;

// A host transport at 120 BPM that plays for 8 blocks and stops for 8, so the processor's
// host-playing flag keeps changing while the wheel reads it. Touched by the audio thread only:
// the loop sets it before each block and the block function reads it.
struct AlternatingHead : juce::AudioPlayHead
{
    bool playing = false;
    double ppq = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }
};

// The notes of one block, from a cycle of 64 blocks (about 0.37 s): the global effects 36, 38 and
// 40 held in turn, the speed notes 37 and 41, fill (39) held, a hand trigger (48..51, lanes in
// turn) every other block, and a scene request (60..67, slots in turn) every 16 blocks.
void addNotes (int64_t block, juce::MidiBuffer& midi)
{
    const auto on = [&midi] (int note, int offset) { midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), offset); };
    const auto off = [&midi] (int note, int offset) { midi.addEvent (juce::MidiMessage::noteOff (1, note), offset); };
    const int step = static_cast<int> (block % 64);

    const int globals[] = { 36, 38, 40 };
    for (int i = 0; i < 3; ++i)
    {
        if (step == 8 + 16 * i)
            on (globals[i], 17);
        if (step == 14 + 16 * i)
            off (globals[i], 3);
    }

    if (step == 20) on (37, 0);
    if (step == 24) off (37, 0);
    if (step == 52) on (41, 0);
    if (step == 56) off (41, 0);

    if (step == 40) on (39, 0);
    if (step == 56) off (39, 0);

    if (step % 2 == 0)
    {
        const int note = 48 + (step / 2) % 4;
        on (note, 40);
        off (note, 200);
    }

    if (step % 16 == 5)
    {
        const int note = 60 + static_cast<int> ((block / 16) % 8);
        on (note, 100);
        off (note, 101);
    }
}

int opaquePixels (const juce::Image& img)
{
    int count = 0;
    for (int y = 0; y < img.getHeight(); y += 4)
        for (int x = 0; x < img.getWidth(); x += 4)
            if (img.getPixelAt (x, y).getAlpha() == 255)
                ++count;
    return count;
}

// The audio device's side: blocks of a drum loop with the note cycle, until told to stop.
struct AudioSide
{
    NirkProcessor& proc;
    AlternatingHead& head;
    std::atomic<bool> stop { false };
    std::atomic<int64_t> blocksDone { 0 };
    std::atomic<int64_t> nonFinite { 0 };
    std::atomic<int> notesLeftOver { 0 };

    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        const nktest::DrumSignal drums;
        int64_t sample = 0;

        for (int64_t block = 0; ! stop.load(); ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                float l = 0.0f, r = 0.0f;
                drums (sample + i, l, r);
                buffer.setSample (0, i, l);
                buffer.setSample (1, i, r);
            }
            head.playing = (block / 8) % 2 == 0;
            head.ppq = static_cast<double> (sample) * bpm / 60.0 / sampleRate;
            addNotes (block, midi);

            proc.processBlock (buffer, midi);

            if (! midi.isEmpty())
                notesLeftOver.fetch_add (1);
            midi.clear();
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        nonFinite.fetch_add (1);

            sample += blockSize;
            blocksDone.store (block + 1);
        }
    }

    // Waits until the audio thread has finished a block after the given count (at most 10 s).
    bool waitForBlocksBeyond (int64_t count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (blocksDone.load() <= count)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        return true;
    }
};
} // namespace

TEST (Threads, AudioBlocksRunWhileTheMessageThreadWorksTheProcessorAndPaints)
{
    setLanguage (true, false);
    NirkProcessor proc;
    proc.setRateAndBufferSizeDetails (sampleRate, blockSize);
    proc.prepareToPlay (sampleRate, blockSize);
    AlternatingHead head;
    proc.setPlayHead (&head);
    auto editor = std::make_unique<NirkEditor> (proc);

    AudioSide audio { proc, head };
    std::thread audioThread ([&audio] { audio.run(); });

    const int numPresets = static_cast<int> (nk::presets().size());
    constexpr int rounds = 48;
    int roundsOverlapped = 0;
    int paintedPixels = 0;

    for (int round = 0; round < rounds; ++round)
    {
        const int64_t blocksBefore = audio.blocksDone.load();

        proc.applyPreset ((round * 7) % numPresets);

        // The main panel's 25 ms timer, the processor's 33 ms timer (scene requests from the
        // notes), the parameter attachments' updates.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

        auto& panel = *editor->panel;
        paintedPixels += opaquePixels (snapshotOf (panel.wheel));
        paintedPixels += opaquePixels (snapshotOf (panel.strip));

        proc.saveScene (round % nk::numSceneSlots);
        proc.recallScene ((round + 3) % nk::numSceneSlots);
        proc.timerCallback();
        panel.timerCallback();

        if (round % 4 == 1)
        {
            juce::MemoryBlock state;
            proc.getStateInformation (state);
            proc.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }

        if (round % 8 == 3)
            paintedPixels += opaquePixels (snapshotOf (*editor));

        // A language click in the middle: the whole panel is rebuilt while blocks run.
        if (round == rounds / 2)
            editor->sprakKnapp.onClick();

        if (audio.waitForBlocksBeyond (blocksBefore))
            ++roundsOverlapped;
    }

    audio.stop.store (true);
    audioThread.join();
    proc.setPlayHead (nullptr);
    editor.reset();
    setLanguage (false, false);

    EXPECT_EQ (roundsOverlapped, rounds) << "every round of the message thread saw the audio thread at work";
    EXPECT_EQ (audio.nonFinite.load(), 0);
    EXPECT_EQ (audio.notesLeftOver.load(), 0) << "the block function empties the MIDI buffer";
    EXPECT_GT (paintedPixels, 0);

    int chops = 0;
    for (const auto& count : proc.engine.chopCount)
        chops += count.load();
    EXPECT_GT (chops, 0) << "the hand triggers chop";
}
