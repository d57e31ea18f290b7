#pragma once

// What one paint of the wheel or the strip reads once, at its start: a fresh patch, the fill
// in force that the engine published, the effective chaos and step-time inputs formed from
// them exactly as the engine forms its own, and the engine's turn position.

#include "engine/Patch.h"
#include "engine/StepGeometry.h"

class NirkProcessor;

struct ViewInputs
{
    nk::Patch patch;
    bool fill = false;
    float effChaos = 0.0f;
    nk::geo::Global global;
    double turn = 0.0;
};

// From a patch, the published fill and turn position.
ViewInputs makeViewInputs (const nk::Patch& patch, bool fill, double turn);

// Reads the processor's patch, then the engine's fillActive, then its turnPosition.
ViewInputs readViewInputs (const NirkProcessor& proc);
