#pragma once

// Small helpers shared by the processor's tests.

#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"

#include <utility>
#include <vector>

namespace testing_support
{

// As the shell's audio player does: the rate and block size first, then prepare.
inline void prepare (NirkProcessor& p, double sampleRate, int blockSize)
{
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
}

// Every parameter's raw (real) value, in layout order.
inline std::vector<float> allRaw (const NirkProcessor& p)
{
    std::vector<float> v;
    for (const auto& id : nk::paramIds())
        v.push_back (p.apvts.getRawParameterValue (id)->load());
    return v;
}

// Every parameter to a random normalised value, as a host's automation would.
inline void randomise (NirkProcessor& p, juce::Random& r)
{
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (r.nextFloat());
}

// Records what a host hears: gesture begins ('b') and ends ('e') and value changes ('v'), by
// parameter index.
struct HostLog : juce::AudioProcessorListener
{
    std::vector<std::pair<char, int>> events;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ({ 'v', index }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ 'b', index }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ 'e', index }); }
};

} // namespace testing_support
