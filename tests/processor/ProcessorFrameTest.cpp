#include "processor/NirkProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorFrame, BusLayouts)
{
    NirkProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { Set in, out; bool ok; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.ok);
    }
}
