/*
 * Paints the strip from one reading of the view inputs and one copy of the engine's 16-level kick
 * pattern. Each lane row comes from computeRow, which walks the steps whose times fall between
 * this turn's start and the next turn's start in step coordinates, sorts them into 32 cells and
 * marks each as a chop or a mute. The KICK row repeats the kick pattern, and a playhead crosses
 * every row. computeRow and kickCellCount draw nothing, so they can be tested without a component.
 */
#include "Strip.h"
#include "ViewInputs.h"

#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"

#include <algorithm>
#include <cmath>

Strip::Strip (NirkProcessor& processor) : proc (processor) {}

Strip::Row Strip::computeRow (int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global, bool fill,
                              double turn, double beatsPerTurn, bool kickGuard, const float* kickPattern)
{
    Row row;
    // A lane that is off returns all cells false and numSteps 0.
    if (! lanePatch.on)
        return row;

    // n, the clamped side count, drives the step coordinate. s, never below 1, is the side count
    // given to placement and the fate test.
    const int n = nk::geo::clampSides (lanePatch.sides);
    const int s = std::max (lanePatch.sides, 1);
    // u0 and u1 are the step coordinates at the start of this turn and of the next. The steps
    // between them are this turn's steps.
    const double t0 = std::floor (turn);
    const double u0 = nk::geo::stepCoordinate (t0, lanePatch.rot, lanePatch.spin, n);
    const double u1 = nk::geo::stepCoordinate (t0 + 1.0, lanePatch.rot, lanePatch.spin, n);
    const auto keys = nk::geo::laneKeys (lane);
    const float dropThreshold = nk::geo::dropoutThreshold (global.kaos);

    nk::geo::forEachStepIn (keys, s, global, u0, u1, [&] (const nk::geo::PlacedStep& st) {
        // share is the step's fraction of the way through the turn. With u0 = 10, u1 = 14 and a
        // time of 12, share is 0.5 and the cell is 16. The clamp keeps a share at or past 1 in
        // cell 31.
        const double share = (st.time - u0) / (u1 - u0);

        Step step;
        step.step = st.step;
        step.time = st.time;
        step.cell = std::clamp (static_cast<int> (share * numCells), 0, numCells - 1);

        // The chops case mutes a step only through the kick guard. Every other step keeps
        // Mute::none.
        switch (nk::geo::stepFateKeyed (keys, st, s, lanePatch.cond, fill, dropThreshold))
        {
            case nk::geo::StepFate::droppedOut:     step.mute = Mute::dropout; break;
            case nk::geo::StepFate::conditionFails: step.mute = Mute::condition; break;
            case nk::geo::StepFate::chops:
                // The pattern half of the kick guard; the hold after a detected kick cannot be
                // foreseen.
                if (kickGuard && nk::geo::kickPatternSkips (kickPattern, nk::geo::sixteenthPosition ((share + t0) * beatsPerTurn * 4.0)))
                    step.mute = Mute::kickGuard;
                break;
        }

        (step.mute == Mute::none ? row.chop : row.muted)[step.cell] = true;
        row.steps[row.numSteps++] = step;
        // The callback reports whether room is left: it goes false once maxSteps steps are stored.
        return row.numSteps < maxSteps;
    });
    return row;
}

int Strip::kickCellCount (double beatsPerTurn)
{
    // beatsPerTurn * 0.25 * 16 is the turn's sixteenths, capped at 32. 2 beats give 8 cells, 4
    // give 16, 16 give 64 capped to 32. 1 beat gives 4, which becomes 8.
    const int kn = std::min (static_cast<int> (beatsPerTurn * 0.25 * 16.0), 32);
    return kn < 9 ? 8 : kn;
}

namespace
{
constexpr float labelWidth = 64.0f;

// The box of a cell: inset by 2 on both sides and by 28 % of the row height top and bottom.
juce::Rectangle<float> cellBox (float x, float width, float rowTop, float rowH)
{
    // The box height is 44 % of the row height, centred in the row.
    return { x + 2.0f, rowTop + 0.28f * rowH, std::max (width - 4.0f, 0.0f), std::max (rowH - 0.56f * rowH, 0.0f) };
}

void drawDot (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const auto c = box.getCentre();
    g.setColour (colour);
    g.fillEllipse (c.x - 1.25f, c.y - 1.25f, 2.5f, 2.5f);
}

void drawLabel (juce::Graphics& g, const juce::String& text, int row, float rowH, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (uiFont (10.5f, true));
    // The label sits in the 64-px column at the left of row `row`.
    g.drawText (text, juce::Rectangle<float> (0.0f, row * rowH, labelWidth, rowH), juce::Justification::centredLeft, true);
}
} // namespace

void Strip::paint (juce::Graphics& g)
{
    const ViewInputs in = readViewInputs (proc);
    const auto& patch = in.patch;
    // One copy of the learned pattern serves the kick-guard preview and the KICK row alike.
    float kickPattern[16];
    // Each entry is its own relaxed load, so the 16 levels are read one by one.
    for (int i = 0; i < 16; ++i)
        kickPattern[i] = proc.engine.kickPatternView[i].load (std::memory_order_relaxed);

    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    // Five equal rows: lanes 0–3, then KICK at index 4. With a width of 384, each cell is (384 −
    // 64) / 32 = 10 px.
    const float rowH = h / 5.0f;
    const float cw = (w - labelWidth) / numCells;

    for (int lane = 0; lane < 4; ++lane)
    {
        const auto& lp = patch.lanes[lane];
        const auto& names = nk::fxNames();
        const juce::Colour colour = laneColour (lane);
        // An effect index outside the name list gives an empty label.
        drawLabel (g, juce::isPositiveAndBelow (lp.fx, names.size()) ? names[lp.fx] : juce::String(), lane, rowH,
                   lp.on ? colour : ZorvColours::muted.withAlpha (0.5f));

        const Row row = computeRow (lane, lp, in.global, in.fill, in.turn, patch.beatsPerTurn, patch.kspar, kickPattern);
        for (int c = 0; c < numCells; ++c)
        {
            const auto box = cellBox (labelWidth + c * cw, cw, lane * rowH, rowH);
            // A chop is tested first, so it wins over a mute in the same cell.
            if (row.chop[c])
            {
                g.setColour (colour.withAlpha (0.85f));
                g.fillRoundedRectangle (box, 2.5f);
            }
            else if (row.muted[c])
            {
                g.setColour (colour.withAlpha (0.5f));
                g.drawRoundedRectangle (box, 2.5f, 1.0f);
            }
            else
            {
                // Cells 0, 8, 16 and 24 start the turn's quarters and get the darker dot.
                drawDot (g, box, c % 8 == 0 ? ZorvColours::muted : ZorvColours::line2);
            }
        }
    }

    // KICK row: the learned level of each sixteenth, the bar pattern repeated over the turn.
    drawLabel (g, sprak::tr ("KICK"), 4, rowH, patch.kspar ? ZorvColours::text : ZorvColours::muted);
    const int kn = kickCellCount (patch.beatsPerTurn);
    const float kw = (w - labelWidth) / kn;
    for (int j = 0; j < kn; ++j)
    {
        const auto box = cellBox (labelWidth + j * kw, kw, 4.0f * rowH, rowH);
        // j % 16 repeats the one-bar pattern: 32 cells show it twice.
        const float level = kickPattern[j % 16];
        if (level > 0.1f)
        {
            // Alpha grows with level: level 0.5 gives 0.5, level 1 gives 0.85.
            g.setColour (ZorvColours::text.withAlpha (0.15f + 0.7f * level));
            g.fillRoundedRectangle (box, 2.5f);
        }
        else
        {
            drawDot (g, box, ZorvColours::line2);
        }
    }

    // Playhead over all rows.
    const double t0 = std::floor (in.turn);
    // At 0.25 of the way through a turn with width 384, x = 64 + 0.25 * 320 = 144.
    const float x = labelWidth + static_cast<float> (in.turn - t0) * (w - labelWidth);
    g.setColour (ZorvColours::text.withAlpha (0.6f));
    g.drawLine (x, 0.0f, x, h, 1.2f);
}
