#pragma once

// The 34 factory presets in six categories. A preset sets the four lanes and ten of the
// thirteen globals; fill, mix and output gain stay as they are. Applied by
// NirkProcessor::applyPreset; listed by the editor's preset box.

#include <juce_core/juce_core.h>

#include <vector>

namespace nk
{

// One lane of a preset.
struct PresetLane
{
    bool on;
    int fx;        // position in fxNames (0..8)
    int sides;     // corners 1..16
    float rotDeg;  // rotation in degrees (the parameter holds turns: rotDeg / 360)
    float spin;    // -1..1
    float amt;
    float tone;
    float len;     // 0.02..1
    int cond;      // position in condNames (0..9)
};

// One factory preset.
struct Preset
{
    const char* category;  // UTF-8, one of presetCats()
    const char* name;      // UTF-8, as the preset box shows it
    PresetLane lanes[4];
    int takt;       // position in taktNames
    float svang;
    float kaos;
    float makro;
    bool linjar;
    int loop;       // position in loopNames
    float dejavu;
    int pelmfyll;   // position in pelmNames
    bool kspar;
    float pump;
};

constexpr int numPresets = 34;

// The presets in index order (0..33), copied from the constant table on first use.
const std::vector<Preset>& presets();

// The six category headings in menu order.
const juce::StringArray& presetCats();

} // namespace nk
