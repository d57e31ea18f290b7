#include "NirkProcessor.h"

#include "editor/NirkEditor.h"

#include "MidiIntake.h"
#include "ParameterLayout.h"
#include "ParameterWrite.h"
#include "Presets.h"
#include "StateBlock.h"

#include <algorithm>
#include <cmath>

NirkProcessor::NirkProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "NIRK", nk::createLayout())
{
    midiEvents.reserve (maxNoteEvents);
    applyPreset (0);
    startTimer (33);
}

NirkProcessor::~NirkProcessor()
{
    stopTimer();
}

const juce::String NirkProcessor::getName() const { return "NIRK"; }

void NirkProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate);
    monoScratch.assign ((size_t) std::max (8192, 2 * maximumExpectedSamplesPerBlock), 0.0f);
}

void NirkProcessor::releaseResources() {}

// The audio frame around the engine, once per block on the audio thread. Takes no lock and
// allocates nothing: the scratch buffer is sized in prepareToPlay, the event list keeps its
// reserved room, and the patch read finds the parameters by IDs composed beforehand.
void NirkProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Flush-to-zero and denormals-are-zero for the call; the caller's mode comes back on
    // every way out.
    const juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    if (n <= 0)
        return;

    double bpm = 120.0;
    bool playing = false;
    double beatPosition = freeRunPpq;

    // A tempo or position that is not a finite number counts as absent.
    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            if (const auto tempo = position->getBpm(); tempo.hasValue() && std::isfinite (*tempo))
                bpm = *tempo;

            if (position->getIsPlaying())
            {
                playing = true;
                if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
                    beatPosition = *ppq;
            }
        }
    }

    bpm = juce::jlimit (20.0, 400.0, bpm);
    hostPlaying.store (playing);

    const int numChannels = buffer.getNumChannels();
    if (numChannels < 1)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = nullptr;

    if (numChannels >= 2)
    {
        right = buffer.getWritePointer (1);
    }
    else
    {
        // One channel is processed as two: the input and a copy of it.
        if ((size_t) n > monoScratch.size())
            return;
        std::copy (left, left + n, monoScratch.begin());
        right = monoScratch.data();
    }

    nk::collectNoteEvents (midi, midiEvents);

    const nk::Patch patch = readPatch();
    engine.process (patch, beatPosition, bpm, left, right, n, midiEvents.data(), (int) midiEvents.size());

    midi.clear();

    if (numChannels == 1)
        for (int i = 0; i < n; ++i)
            left[i] = 0.5f * (left[i] + monoScratch[(size_t) i]);

    if (playing)
    {
        freeRunPpq = beatPosition;
    }
    else
    {
        const double sampleRate = getSampleRate();
        if (sampleRate > 0.0)
            freeRunPpq = freeRunPpq + (double) n * bpm / 60.0 / sampleRate;
    }
}

double NirkProcessor::getTailLengthSeconds() const { return 0.5; }
bool NirkProcessor::acceptsMidi() const { return true; }
bool NirkProcessor::producesMidi() const { return false; }
bool NirkProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* NirkProcessor::createEditor() { return new NirkEditor (*this); }
bool NirkProcessor::hasEditor() const { return true; }

// The factory presets are not host programs: one program with an empty name.
int NirkProcessor::getNumPrograms() { return 1; }
int NirkProcessor::getCurrentProgram() { return 0; }
void NirkProcessor::setCurrentProgram (int) {}
const juce::String NirkProcessor::getProgramName (int) { return {}; }
void NirkProcessor::changeProgramName (int, const juce::String&) {}

bool NirkProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}

void NirkProcessor::applyPreset (int index)
{
    const auto& list = nk::presets();
    if (index < 0 || index >= (int) list.size())
        return;

    const auto& preset = list[(size_t) index];
    const auto& ids = nk::paramIds();

    const auto write = [this, &ids] (int paramIndex, float value) {
        if (auto* parameter = apvts.getParameter (ids[(size_t) paramIndex]))
            nk::writeParameter (*parameter, value);
    };

    for (int lane = 0; lane < nk::numLanes; ++lane)
    {
        const auto& l = preset.lanes[lane];
        const int base = lane * nk::paramsPerLane;
        write (base + 0, l.on ? 1.0f : 0.0f);
        write (base + 1, (float) l.fx);
        write (base + 2, (float) l.sides);
        write (base + 3, l.rotDeg / 360.0f);
        write (base + 4, l.spin);
        write (base + 5, l.amt);
        write (base + 6, l.tone);
        write (base + 8, l.len);
        write (base + 7, (float) l.cond);
    }

    const int g = nk::numLanes * nk::paramsPerLane; // takt; fyll (g + 7), mix and ut stay
    write (g + 0, (float) preset.takt);
    write (g + 1, preset.svang);
    write (g + 2, preset.kaos);
    write (g + 3, preset.makro);
    write (g + 4, preset.linjar ? 1.0f : 0.0f);
    write (g + 5, (float) preset.loop);
    write (g + 6, preset.dejavu);
    write (g + 8, (float) preset.pelmfyll);
    write (g + 9, preset.kspar ? 1.0f : 0.0f);
    write (g + 10, preset.pump);

    currentPreset.store (index);
}

void NirkProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    nk::writeStateBlock (apvts.copyState(), currentPreset.load(), scenes, dest);
}

// Reads the whole block first (the rule is beside nk::readStateBlock), then applies all of it:
// every parameter gets the block's value or, where the block has none, its default from the
// layout (as the parameter holds it when it is built); the preset index and the eight slots are
// replaced. So the result depends on the block alone. No scene is active afterwards, since the
// block does not record one. A block broken in structure changes nothing.
void NirkProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto content = nk::readStateBlock (data, sizeInBytes);
    if (! content.has_value())
        return;

    const auto& ids = nk::paramIds();
    for (int i = 0; i < nk::numParams; ++i)
    {
        if (auto* parameter = apvts.getParameter (ids[(size_t) i]))
        {
            const auto& value = content->values[(size_t) i];
            nk::writeParameterExactly (*parameter, value.has_value() ? *value
                                                                     : parameter->convertFrom0to1 (parameter->getDefaultValue()));
        }
    }

    currentPreset.store (content->preset);
    scenes = content->scenes;
    activeScene.store (-1);
}
