#include "processor/NirkProcessor.h"

// The shell calls this once at start-up to create the one processor of the application.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new NirkProcessor();
}
