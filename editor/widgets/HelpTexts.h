#pragma once

// The help texts of the lane panel: one per effect and one per condition, indexed like the
// effect and condition choice lists. They are shown as they stand, in Swedish, in both languages.

#include <juce_core/juce_core.h>

namespace nk
{
// Nine texts, one per entry of fxNames(). Built on first use.
const juce::StringArray& fxHelp();

// Ten texts, one per entry of condNames(). Built on first use.
const juce::StringArray& condHelp();
} // namespace nk
