#pragma once

// What the dice randomise: a new shape for one lane (the lane die) or a whole new state (the
// header die). Every parameter is written through the host-notifying path in its own change
// gesture, each once, within ranges chosen to sound musical. Message thread only.

#include <juce_core/juce_core.h>

class NirkProcessor;

namespace nk
{
// A new shape for lane 0..3 (anything else changes nothing): its corners, rotation, spin,
// depth, tone and chop length. On, effect and condition stay as they are.
//   corners   2..12, weighted towards 3, 4, 5, 6, 8 and 12
//   rotation  0 turns in four rolls of ten, else a whole number of sixteenths of a turn
//   spin      0 in about two rolls of three, else ±0.10..0.50 in steps of 0.05
//   depth     0.50..0.95    tone 0.10..0.90    length 0.20..0.70
void randomiseLaneShape (NirkProcessor& proc, int lane, juce::Random& random);

// A whole new state: every lane's on switch, effect, condition and shape, and the ten globals
// that a preset sets; fill, mix and output gain stay as they are. Afterwards no preset is
// current and no scene active (currentPreset and activeScene -1); the scene slots keep their
// contents.
//   lanes on      one to four (mostly two or three); at least one lane that is on chops on
//                 every turn (condition ALLTID)
//   effect        any, the groove-friendly POP, STUTT and TYST the most often
//   condition     ALLTID in about five rolls of eight, else any other
//   shape         as randomiseLaneShape, for all four lanes
//   takt          mostly 1 bar, sometimes 2, rarely 1/2 or 4
//   svang         0 in half the rolls, else 0.10..0.60
//   kaos          0 in half the rolls, else 0.05..0.40
//   makro         0.40..0.65
//   linjar        on in one roll of five
//   loop          off in about four rolls of eleven, else 1..16 turns
//   dejavu        0 while the loop is off, else 0.50..1.00
//   pelmfyll      off in half the rolls, else every 2, 4, 8 or 16 bars
//   kspar         on in one roll of four
//   pump          0 in three rolls of five, else 0.20..0.70
void randomiseWholeState (NirkProcessor& proc, juce::Random& random);
} // namespace nk
