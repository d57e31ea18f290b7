#pragma once

#include "language/Environment.h"

namespace sprak
{
// The language part of a POSIX locale name: "sv_SE.UTF-8@euro" gives "sv", "C" gives "C".
juce::String localeLanguage (const juce::String& locale);

// True when the given environment asks for Swedish: the language of the current locale (the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty) begins with "sv", or else the
// first entry of the preferred-language list LANGUAGE (colon separated) does. "Begins with" is
// tested over exactly two characters, case-blind: "SV" counts, "s" does not.
bool localeIsSwedish (const EnvLookup& env);

// True when the system's language is Swedish (the process's environment).
bool svenskDator();
} // namespace sprak
