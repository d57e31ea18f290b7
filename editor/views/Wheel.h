#pragma once

// The wheel: one ring per lane with the polygon whose corners are the lane's coming chops,
// a playhead that sweeps once around per turn, the tempo, rate and linear mode on a plate in
// the middle, badges for a held global effect and for fill, the DÉJÀ VU line and a hint while
// the host transport stands still. It keeps nothing between paints: every paint reads a fresh
// patch and the engine's published values and places each corner with the engine's own
// step-time rules.

#include "FlashState.h"

#include "engine/Patch.h"
#include "engine/StepGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class NirkProcessor;

// A lane's ring radius as a share of the wheel radius: lane 1 outermost.
float laneRadius (int lane);

class Wheel : public juce::Component
{
public:
    Wheel (NirkProcessor& processor, const FlashState* flashState);

    void paint (juce::Graphics& g) override;

    // One lane's polygon, corner dots and flash ring.
    void drawShape (juce::Graphics& g, int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global,
                    double turn, juce::Point<float> centre, float radius);

    //==============================================================================
    // The computations behind the picture, free of any drawing.

    // One corner: the step, its time in step units, its phase on the wheel (a fraction of a
    // turn, 0 at the top, clockwise) and what the placement tests decide for it.
    struct Corner
    {
        int64_t step = 0;
        double time = 0.0;
        double phase = 0.0;
        nk::geo::StepFate fate = nk::geo::StepFate::chops;

        bool muted() const noexcept { return fate != nk::geo::StepFate::chops; }
    };

    // A lane's shape at a turn position: the n steps after the current step coordinate
    // (kBase + 1 .. kBase + n) in step order, and the order that visits them by phase.
    struct Polygon
    {
        int count = 0;
        int64_t baseStep = 0;
        Corner corners[16];
        int order[16] {};
    };

    static Polygon cornerPhases (int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global,
                                 bool fill, double turn);

    // The phase of a step whose time is given: where it stands on the wheel at this turn
    // position. It meets the playhead (frac of the turn position) when the step fires.
    static double stepPhase (double time, const nk::LanePatch& lanePatch, double turn);

    // The point at a phase on a circle around the centre.
    static juce::Point<float> pointAt (juce::Point<float> centre, float radius, double phase);

    // The texts of the plate and below it. dejaVuText is empty while the line is hidden;
    // globalEffectLabel is the untranslated label of a held global effect, empty for none.
    static juce::String tempoText (double bpm);
    static juce::String subtitleText (float taktRaw, bool linjar);
    static juce::String dejaVuText (int loopTurns, float dejavu);
    static juce::String globalEffectLabel (int note);

    //==============================================================================
    NirkProcessor& proc;
    const FlashState* flash;
    bool fillShown = false;

private:
    JUCE_DECLARE_NON_COPYABLE (Wheel)
};
