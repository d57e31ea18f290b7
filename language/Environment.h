#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace sprak
{
// Looks up an environment variable by name; an unset variable reads as an empty text.
// The language code and the configuration folder read the environment through this, so that
// they can be given any environment, not only the process's own.
using EnvLookup = std::function<juce::String (const char* name)>;

// The process's own environment (UTF-8).
juce::String processEnv (const char* name);
} // namespace sprak
