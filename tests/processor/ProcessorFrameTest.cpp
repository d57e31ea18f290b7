/*
 * Tests the processor's block frame around the engine: accepted bus layouts, host-facing answers,
 * scratch buffer sizing, how tempo and beat position come from the play head or run free, denormal
 * handling, mono blocks, and incoming MIDI turned into note events. FakeHead reports what the test
 * sets and records whether denormals were disabled during its call, which shows that getPosition
 * runs inside processBlock's denormal guard. Positions are read back through engine.turnPosition,
 * freeRunPpq and hostPlaying. Most tests prepare before processBlock; one deliberately does not,
 * to cover a sample rate of 0.
 */
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"

#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using testing_support::prepare;

// A play head that reports what the test sets, and records the floating-point mode it was
// called in (it is called inside the block function).
struct FakeHead : juce::AudioPlayHead
{
    // When false, getPosition returns an empty Optional, as a host without position data would.
    bool hasPosition = true;
    juce::Optional<double> bpm;
    bool playing = false;
    juce::Optional<double> ppq;
    // mutable because getPosition is const yet must record the mode.
    mutable bool denormalsOffWhenCalled = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        // Recorded before the early return, so the no-position path is checked as well.
        denormalsOffWhenCalled = juce::FloatVectorOperations::areDenormalsDisabled();
        if (! hasPosition)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        return info;
    }
};

// Seeded values in [-1, 1) on every channel: runs repeat exactly and each seed gives a different
// block.
void fill (juce::AudioBuffer<float>& buffer, int seed)
{
    juce::Random r (seed);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, r.nextFloat() * 2.0f - 1.0f);
}

// turnPosition counts turns; preset 0's takt index 1 gives 4 beats per turn, hence the factor 4,
// which holds only while takt stays at that index.
double turnToBeats (const NirkProcessor& p) { return p.engine.turnPosition.load() * 4.0; } // takt "1 takt"

} // namespace

TEST (ProcessorFrame, BusLayouts)
{
    NirkProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool ok; };
    // Only matching mono/mono and stereo/stereo pairs are accepted.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.ok);
    }

    // A layout with no output bus is rejected too.
    juce::AudioProcessor::BusesLayout noOutput;
    noOutput.inputBuses.add (Set::stereo());
    EXPECT_FALSE (p.isBusesLayoutSupported (noOutput));

    // Two buses, stereo by default.
    EXPECT_EQ (p.getBusCount (true), 1);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (p.getMainBusNumOutputChannels(), 2);
}

TEST (ProcessorFrame, HostFacingAnswers)
{
    NirkProcessor p;
    EXPECT_EQ (p.getName(), "NIRK");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.5);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);

    // The program calls do nothing: one program, no names, and setting or renaming must not touch
    // parameters or currentPreset, even for indices in the preset range such as 5 and 33.
    const auto before = testing_support::allRaw (p);
    for (int i : { -1, 0, 1, 5, 33 })
    {
        EXPECT_EQ (p.getProgramName (i), juce::String());
        p.setCurrentProgram (i);
        p.changeProgramName (i, "x");
        EXPECT_EQ (p.getProgramName (i), juce::String());
    }
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.currentPreset.load(), 0);
    EXPECT_EQ (testing_support::allRaw (p), before);
}

TEST (ProcessorFrame, PrepareSizesTheScratchBuffer)
{
    NirkProcessor p;
    EXPECT_TRUE (p.monoScratch.empty());
    // Reserved at construction, before any prepare, so events can be added without allocating.
    EXPECT_EQ (p.midiEvents.capacity(), 1024u);
    p.prepareToPlay (44100.0, 512);
    // 512 samples give 8192 and 6000 give 12000, so the size grows with large blocks.
    EXPECT_EQ (p.monoScratch.size(), 8192u);
    p.prepareToPlay (48000.0, 6000);
    EXPECT_EQ (p.monoScratch.size(), 12000u);
}

TEST (ProcessorFrame, FreeRunningWithoutPlayHead)
{
    NirkProcessor p;
    prepare (p, 48000.0, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;

    // 120 BPM: 480 × 120 / 60 / 48000 = 0.02 beats per block.
    for (int block = 0; block < 50; ++block)
    {
        buffer.clear();
        p.processBlock (buffer, midi);
        // turnPosition lags freeRunPpq by one block: the engine gets the position at the block's
        // start, and freeRunPpq is then advanced past the block.
        EXPECT_NEAR (turnToBeats (p), 0.02 * block, 1e-9);
        EXPECT_NEAR (p.freeRunPpq, 0.02 * (block + 1), 1e-9);
    }
    // With no play head the tempo is 120 BPM and the host counts as stopped.
    EXPECT_EQ (p.engine.displayBpm.load(), 120.0);
    EXPECT_FALSE (p.hostPlaying.load());
}

TEST (ProcessorFrame, PlayHeadCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        bool hasPosition;
        juce::Optional<double> bpm;
        bool playing;
        juce::Optional<double> ppq;
        double engineBpm;
        double engineBeat;   // beat position handed to the engine in the second block
        double freeRunAfter; // after the second block
    };
    // The first block starts from 0 too; each case runs two blocks of 441 samples at 44.1 kHz.
    const Case cases[] = {
        { "head without position", false, {}, false, {}, 120, 1.0 * 441 * 120 / 60 / 44100, 2.0 * 441 * 120 / 60 / 44100 },
        { "stopped with tempo", true, 90.0, false, 33.0, 90, 1.0 * 441 * 90 / 60 / 44100, 2.0 * 441 * 90 / 60 / 44100 },
        { "stopped, no tempo", true, {}, false, {}, 120, 1.0 * 441 * 120 / 60 / 44100, 2.0 * 441 * 120 / 60 / 44100 },
        { "playing at a position", true, 100.0, true, 10.5, 100, 10.5, 10.5 },
        { "playing, no position", true, 100.0, true, {}, 100, 0.0, 0.0 },
        { "tempo too slow", true, 10.0, false, {}, 20, 1.0 * 441 * 20 / 60 / 44100, 2.0 * 441 * 20 / 60 / 44100 },
        { "tempo too fast", true, 600.0, false, {}, 400, 1.0 * 441 * 400 / 60 / 44100, 2.0 * 441 * 400 / 60 / 44100 },
        { "playing too fast", true, 600.0, true, 3.25, 400, 3.25, 3.25 },
        // A value that is not a finite number counts as absent.
        { "tempo not a number", true, nan, false, {}, 120, 1.0 * 441 * 120 / 60 / 44100, 2.0 * 441 * 120 / 60 / 44100 },
        { "tempo infinite", true, inf, true, 2.0, 120, 2.0, 2.0 },
        { "playing, position not a number", true, 100.0, true, nan, 100, 0.0, 0.0 },
    };

    // A fresh processor per case, so freeRunPpq starts at 0 each time.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        NirkProcessor p;
        FakeHead head;
        head.hasPosition = c.hasPosition;
        head.bpm = c.bpm;
        head.playing = c.playing;
        head.ppq = c.ppq;
        p.setPlayHead (&head);
        prepare (p, 44100.0, 441);

        juce::AudioBuffer<float> buffer (2, 441);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        p.processBlock (buffer, midi);

        // Tempo is clamped to 20..400 BPM (10 gives 20, 600 gives 400); with no tempo, or a NaN or
        // infinite one, it falls back to 120.
        EXPECT_EQ (p.engine.displayBpm.load(), c.engineBpm);
        EXPECT_NEAR (turnToBeats (p), c.engineBeat, 1e-9);
        // When stopped, a host ppq such as 33 is ignored and the position runs free at the tempo:
        // 441 × 90 / 60 / 44100 = 0.015 beats per block; when playing, both follow the host ppq,
        // or stay 0 if it is absent or NaN.
        EXPECT_NEAR (p.freeRunPpq, c.freeRunAfter, 1e-9);
        // hostPlaying mirrors the head's flag even when its tempo is unusable.
        EXPECT_EQ (p.hostPlaying.load(), c.playing);
        // Detached before head goes out of scope at the end of the iteration.
        p.setPlayHead (nullptr);
    }
}

TEST (ProcessorFrame, StoppingContinuesFromThePlayedPosition)
{
    NirkProcessor p;
    FakeHead head;
    head.bpm = 150.0;
    head.playing = true;
    head.ppq = 64.0;
    p.setPlayHead (&head);
    prepare (p, 48000.0, 480);
    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;

    p.processBlock (buffer, midi);
    // While playing, freeRunPpq is set to the host position.
    EXPECT_EQ (p.freeRunPpq, 64.0);
    head.playing = false;
    p.processBlock (buffer, midi);
    // After stopping, the engine gets the last played position and free-running advances from
    // there: 64 + 480 × 150 / 60 / 48000 = 64.025.
    EXPECT_NEAR (turnToBeats (p), 64.0, 1e-9);
    EXPECT_NEAR (p.freeRunPpq, 64.0 + 480.0 * 150 / 60 / 48000, 1e-12);
}

TEST (ProcessorFrame, UnpreparedBlockPassesAndKeepsAFinitePosition)
{
    // Before the first prepare the sample rate is 0: the free-running position must not become
    // infinite, and the unprepared engine passes the audio through.
    NirkProcessor p;
    ASSERT_EQ (p.getSampleRate(), 0.0);
    juce::AudioBuffer<float> buffer (2, 256), original (2, 256);
    fill (buffer, 4);
    original.makeCopyOf (buffer);
    juce::MidiBuffer midi;

    p.processBlock (buffer, midi);
    EXPECT_EQ (p.freeRunPpq, 0.0);
    // Compared exactly: the audio must be untouched, not merely close.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i)) << c << " " << i;
}

TEST (ProcessorFrame, DenormalsOffInsideAndCallerModeRestored)
{
    NirkProcessor p;
    FakeHead head;
    p.setPlayHead (&head);
    prepare (p, 44100.0, 512);
    juce::MidiBuffer midi;

    for (bool callerOff : { false, true })
    {
        // The caller's mode is set each round, so the restore is checked both with denormals on
        // and off before the call.
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (callerOff);

        juce::AudioBuffer<float> stereo (2, 256);
        head.denormalsOffWhenCalled = false;
        p.processBlock (stereo, midi);
        // Denormals were off while getPosition ran inside processBlock.
        EXPECT_TRUE (head.denormalsOffWhenCalled);
        EXPECT_EQ (juce::FloatVectorOperations::areDenormalsDisabled(), callerOff);

        // An early way out: a mono block longer than the scratch buffer.
        juce::AudioBuffer<float> tooLong (1, 9000);
        head.denormalsOffWhenCalled = false;
        p.processBlock (tooLong, midi);
        // The early exit still runs inside the guard and restores the caller's mode.
        EXPECT_TRUE (head.denormalsOffWhenCalled);
        EXPECT_EQ (juce::FloatVectorOperations::areDenormalsDisabled(), callerOff);
    }
    // Leaves denormal support as it was for later tests.
    juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
}

TEST (ProcessorFrame, MonoIsTheMeanOfTwoProcessedChannels)
{
    // Two processors in the same state: one gets the mono block, the other the same signal on
    // both channels of a stereo block. Presets with busy lanes, so the engine has work to do.
    NirkProcessor mono, stereo;
    for (auto* p : { &mono, &stereo })
    {
        // Same preset and same prepare keep both processors in identical state block after block.
        p->applyPreset (11);
        prepare (*p, 44100.0, 512);
    }

    juce::MidiBuffer midi;
    for (int block = 0; block < 200; ++block)
    {
        juce::AudioBuffer<float> m (1, 512), s (2, 512);
        fill (m, block);
        s.copyFrom (0, 0, m, 0, 0, 512);
        s.copyFrom (1, 0, m, 0, 0, 512);

        mono.processBlock (m, midi);
        stereo.processBlock (s, midi);

        // Exact equality: the mono output must equal 0.5 × (left + right) of the stereo result,
        // bit for bit.
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (m.getSample (0, i), 0.5f * (s.getSample (0, i) + s.getSample (1, i))) << block << " " << i;
    }
}

TEST (ProcessorFrame, MonoBlockLongerThanScratchPassesUntouched)
{
    NirkProcessor p;
    FakeHead head;
    head.playing = true;
    head.ppq = 5.0;
    p.setPlayHead (&head);
    prepare (p, 44100.0, 512); // scratch of 8192

    juce::AudioBuffer<float> buffer (1, 8193), original (1, 8193);
    fill (buffer, 1);
    original.makeCopyOf (buffer);
    juce::MidiBuffer midi;
    // A note is added to show that the early exit leaves MIDI in the buffer.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);

    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.hostPlaying.load()); // stored before the way out
    // freeRunPpq is not updated on the way out, though the head reports ppq 5.
    EXPECT_EQ (p.freeRunPpq, 0.0);
    EXPECT_EQ (midi.getNumEvents(), 1);
    for (int i = 0; i < 8193; ++i)
        ASSERT_EQ (buffer.getSample (0, i), original.getSample (0, i));

    // The scratch size itself is fine.
    juce::AudioBuffer<float> fits (1, 8192);
    // 8192 samples fit, so this block runs fully: the MIDI is consumed and freeRunPpq takes the
    // host's 5.
    p.processBlock (fits, midi);
    EXPECT_EQ (midi.getNumEvents(), 0);
    EXPECT_EQ (p.freeRunPpq, 5.0);
}

TEST (ProcessorFrame, EmptyBlockTouchesNothing)
{
    NirkProcessor p;
    FakeHead head;
    head.playing = true;
    head.ppq = 8.0;
    p.setPlayHead (&head);
    prepare (p, 44100.0, 512);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    p.processBlock (empty, midi);
    // A zero-length block returns before hostPlaying is stored, unlike the too-long mono block.
    EXPECT_FALSE (p.hostPlaying.load());
    EXPECT_EQ (midi.getNumEvents(), 1);
    EXPECT_EQ (p.freeRunPpq, 0.0);
}

TEST (ProcessorFrame, MidiNotesBecomeEventsInOrderAndTheBufferIsCleared)
{
    NirkProcessor p;
    prepare (p, 44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 127), 100);
    midi.addEvent (juce::MidiMessage::noteOff (1, 48, (juce::uint8) 64), 300);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 50);
    midi.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 0), 20); // a note-off
    midi.addEvent (juce::MidiMessage::noteOn (1, 37, (juce::uint8) 1), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 1000), 10);

    p.processBlock (buffer, midi);
    // The MIDI buffer is cleared, as the processor produces no MIDI.
    EXPECT_TRUE (midi.isEmpty());

    struct Ev { int offset, note; float velocity; bool on; };
    const Ev expected[] = {
        { 0, 37, 1.0f / 127.0f, true },
        { 20, 60, 0.0f, false },
        { 100, 48, 1.0f, true },
        { 300, 48, 64.0f / 127.0f, false },
    };
    // Only note messages become events, in sample order; velocity is the byte / 127, a note-on
    // with velocity 0 becomes an off with velocity 0, and a note-off keeps its release velocity as
    // 64 / 127.
    ASSERT_EQ (p.midiEvents.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (p.midiEvents[i].offset, expected[i].offset) << i;
        EXPECT_EQ (p.midiEvents[i].note, expected[i].note) << i;
        EXPECT_FLOAT_EQ (p.midiEvents[i].velocity, expected[i].velocity) << i;
        EXPECT_EQ (p.midiEvents[i].on, expected[i].on) << i;
    }

    // A block without notes hands the engine none.
    p.processBlock (buffer, midi);
    // The list is cleared each block, not appended to.
    EXPECT_TRUE (p.midiEvents.empty());
}

TEST (ProcessorFrame, NoteFloodKeepsTheFirst1024WithoutGrowing)
{
    NirkProcessor p;
    prepare (p, 44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // 1500 note-ons, three per sample offset, more than the 1024 reserved.
    for (int i = 0; i < 1500; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, i % 128, (juce::uint8) 90), i / 3);

    p.processBlock (buffer, midi);
    // The first 1024 are kept and the rest dropped; capacity staying 1024 shows the vector did not
    // reallocate inside processBlock.
    EXPECT_EQ (p.midiEvents.size(), 1024u);
    EXPECT_EQ (p.midiEvents.capacity(), 1024u);
    EXPECT_EQ (p.midiEvents.front().offset, 0);
    // The last kept is event 1023: note 1023 % 128 = 127 at offset 1023 / 3 = 341.
    EXPECT_EQ (p.midiEvents.back().note, 1023 % 128);
    EXPECT_EQ (p.midiEvents.back().offset, 1023 / 3);
    EXPECT_TRUE (midi.isEmpty());
}
