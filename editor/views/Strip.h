#pragma once

// The strip: five flat rows under the wheel. Each lane row shows the lane's effect name and
// the chops of the current turn in 32 cells (filled where a chop falls, outlined where a step
// is muted, a dot where nothing falls); the KICK row shows the kick pattern the engine has
// learned; a playhead crosses all rows. It keeps nothing between paints: every paint reads a
// fresh patch and the engine's published values and walks the turn's steps with the engine's
// own step-time rules and placement tests.

#include "engine/Patch.h"
#include "engine/StepGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class NirkProcessor;

class Strip : public juce::Component
{
public:
    explicit Strip (NirkProcessor& processor);

    void paint (juce::Graphics& g) override;

    //==============================================================================
    // The computations behind the picture, free of any drawing.

    static constexpr int numCells = 32;
    static constexpr int maxSteps = 24; // a turn walks at most 22 steps (16 corners, spin −1)

    // Why a step of the turn does not chop, in the order the tests are made.
    enum class Mute
    {
        none,
        dropout,
        condition,
        kickGuard
    };

    // One step whose time falls in the current turn: the step, its time in step units, its
    // cell and whether (and why) it is muted.
    struct Step
    {
        int64_t step = 0;
        double time = 0.0;
        int cell = 0;
        Mute mute = Mute::none;
    };

    // One lane row: the chop and muted flags of the 32 cells, and the steps behind them.
    struct Row
    {
        bool chop[numCells] {};
        bool muted[numCells] {};
        Step steps[maxSteps];
        int numSteps = 0;
    };

    // The row of a lane for the turn that holds the turn position. A lane that is off gives an
    // empty row. The kick pattern (16 levels) is read only while the kick guard is on.
    static Row computeRow (int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global, bool fill,
                           double turn, double beatsPerTurn, bool kickGuard, const float* kickPattern);

    // Cells of the KICK row for a turn length: 8, 16, 32, 32 for 2, 4, 8, 16 beats.
    static int kickCellCount (double beatsPerTurn);

    //==============================================================================
    NirkProcessor& proc;

private:
    JUCE_DECLARE_NON_COPYABLE (Strip)
};
