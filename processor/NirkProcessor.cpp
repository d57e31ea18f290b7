#include "NirkProcessor.h"

// Bare processor: buses and host answers only. Parameters, the audio frame around the
// engine, presets and state are not built yet; audio passes through unchanged.

NirkProcessor::NirkProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

NirkProcessor::~NirkProcessor() = default;

const juce::String NirkProcessor::getName() const { return "NIRK"; }
void NirkProcessor::prepareToPlay (double sampleRate, int) { engine.prepare (sampleRate); }
void NirkProcessor::releaseResources() {}
void NirkProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) { midi.clear(); }
double NirkProcessor::getTailLengthSeconds() const { return 0.5; }
bool NirkProcessor::acceptsMidi() const { return true; }
bool NirkProcessor::producesMidi() const { return false; }
bool NirkProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* NirkProcessor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }
bool NirkProcessor::hasEditor() const { return true; }
int NirkProcessor::getNumPrograms() { return 1; }
int NirkProcessor::getCurrentProgram() { return 0; }
void NirkProcessor::setCurrentProgram (int) {}
const juce::String NirkProcessor::getProgramName (int) { return {}; }
void NirkProcessor::changeProgramName (int, const juce::String&) {}
void NirkProcessor::getStateInformation (juce::MemoryBlock&) {}
void NirkProcessor::setStateInformation (const void*, int) {}

bool NirkProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == out;
}
