#pragma once

#include "language/Environment.h"

#include <juce_data_structures/juce_data_structures.h>

namespace sprak
{
// The user's configuration folder: $XDG_CONFIG_HOME when it holds an absolute path, else the
// framework's user application-data folder (~/.config).
juce::File configFolder (const EnvLookup& env);

// The options of the small settings file that keeps the language choice: "QUENNITH.settings" in
// the folder "Oblanto" of the user's configuration folder, XML form, one key "sprak" holding "sv"
// or "en". Every reader and writer builds its own PropertiesFile from these and drops it at once.
juce::PropertiesFile::Options installningar();

// Reads the setting (every editor construction): "en" chooses English and any other non-empty
// value Swedish; an empty or missing value follows the system's language. Sets the language
// flag, then the loaded flag. The file is left unchanged.
void lasInstallning();

// Switches the language and writes the setting (language-button click): English unless English
// is active now. Sets both flags, then stores "en" or "sv" and saves the file at once. A failed
// save is not reported; the language in memory changes all the same.
void skrivInstallning();
} // namespace sprak
