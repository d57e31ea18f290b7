/*
 * Reads an environment variable as UTF-8; an unset one gives an empty string.
 */
#include "language/Environment.h"

#include <cstdlib>

namespace sprak
{
juce::String processEnv (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}
} // namespace sprak
