#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sprak
{
// Translates, in place, the texts stored in a freshly built component tree: button texts, label
// texts, combo-box items (by ID), both empty-box texts and the current text, and tooltips; the
// component first, then its children in order, depth first. Does nothing unless English is
// active. Combo-box section headings, texts drawn in paint functions and captions kept as plain
// strings are left alone. No change notification is sent.
void oversattAllt (juce::Component& root);
} // namespace sprak
