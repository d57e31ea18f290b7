/*
 * Builds what the wheel and the strip read once per paint: readViewInputs takes the processor's
 * patch and the engine's fill and turn position, and makeViewInputs derives the effective chaos
 * and step-time globals from them.
 */
#include "ViewInputs.h"

#include "processor/NirkProcessor.h"

ViewInputs makeViewInputs (const nk::Patch& patch, bool fill, double turn)
{
    ViewInputs in;
    in.patch = patch;
    in.fill = fill;
    in.effChaos = nk::effectiveChaos (patch.kaos, patch.makro, fill);
    in.global = { patch.svang, in.effChaos, patch.loopTurns, patch.dejavu };
    in.turn = turn;
    return in;
}

ViewInputs readViewInputs (const NirkProcessor& proc)
{
    const nk::Patch patch = proc.readPatch();
    const bool fill = proc.engine.fillActive.load();
    const double turn = proc.engine.turnPosition.load();
    return makeViewInputs (patch, fill, turn);
}
