#pragma once

// Conversions from the parameters' raw values into the patch's units. The patch itself is
// made by NirkProcessor::readPatch (defined in PatchReader.cpp).

namespace nk
{

// Beats per turn for a position of the turn-length list: {2, 4, 8, 16}.
double taktBeats (int index);
// Loop length in turns for a position of the loop list: {0, 1, 2, 4, 8, 16}, 0 = off.
int loopVarv (int index);
// Phrase-fill period in bars for a position of the phrase-fill list: {0, 2, 4, 8, 16}, 0 = off.
int pelmTakter (int index);

// A raw value truncated toward zero, saturated to the int range (NaN gives 0).
int truncateRaw (float raw);

} // namespace nk
