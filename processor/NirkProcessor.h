#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Engine.h"
#include "processor/SceneSlot.h"

#include <array>
#include <atomic>
#include <vector>

// The one audio processor of the program. Owns the 49 parameters, the chop engine, the eight
// scene slots and the transport state, and runs a fixed frame around the engine once per block.
// The editor reads the public members directly: apvts, engine (its published values),
// currentPreset, activeScene, scenes and hostPlaying.
class NirkProcessor : public juce::AudioProcessor,
                      private juce::Timer
{
public:
    static constexpr int maxNoteEvents = 1024;

    NirkProcessor();
    ~NirkProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // The scene request intake, every 33 ms on the message thread.
    void timerCallback() override;

    // Applies factory preset index (0..33; anything else changes nothing) and leaves no scene
    // active. Message thread.
    void applyPreset (int index);

    // A snapshot of every parameter in the engine's units. Any thread; allocates nothing.
    nk::Patch readPatch() const;

    // Scene slots 0..7, message thread (the editor's scene buttons; MIDI notes 60..67 through
    // the timer). Saving stores the real values of the 46 parameters a preset sets (all but
    // fyll, mix and ut) and makes the slot active. Recalling a filled slot writes each value
    // back through the host-notifying path, each in its own change gesture, makes the slot
    // active and sets currentPreset to -1. Recalling an empty slot, and any slot number outside
    // 0..7, does nothing.
    void saveScene (int slot);
    void recallScene (int slot);

    //==============================================================================
    std::atomic<int> activeScene { -1 };
    juce::AudioProcessorValueTreeState apvts;
    nk::Engine engine;
    std::atomic<int> currentPreset { -1 };
    std::atomic<bool> hostPlaying { false };
    double freeRunPpq = 0.0;
    std::vector<float> monoScratch;
    std::vector<nk::MidiEv> midiEvents;
    std::array<nk::SceneSlot, nk::numSceneSlots> scenes;

    // hostPlaying is written by the audio thread and read by the wheel; a type that needed a
    // lock would break the audio thread's no-lock rule.
    static_assert (std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NirkProcessor)
};
