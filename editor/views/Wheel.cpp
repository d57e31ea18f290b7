/*
 * Paints the wheel and holds the static computations behind it. paint reads the view inputs once,
 * draws the rings, ticks and numerals, then calls drawShape for each lane that is on. drawShape
 * gets a Polygon from cornerPhases: the lane's next n steps placed with the engine's step
 * geometry, each with a phase from stepPhase and a fate, plus an order sorted by phase. pointAt
 * turns phases into screen points. paint stores the fill it read in fillShown, which drawShape
 * passes on, so paint must set it before drawShape runs in a frame.
 */
#include "Wheel.h"
#include "ViewInputs.h"

#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "language/Sprak.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/PatchReader.h"

#include <algorithm>
#include <cmath>

float laneRadius (int lane)
{
    static const float r[4] { 1.0f, 0.8f, 0.6f, 0.42f };
    // A lane outside 0..3 takes the radius of the nearest valid lane.
    return r[std::clamp (lane, 0, 3)];
}

Wheel::Wheel (NirkProcessor& processor, const FlashState* flashState)
    : proc (processor), flash (flashState)
{
}

//==============================================================================
double Wheel::stepPhase (double time, const nk::LanePatch& lanePatch, double turn)
{
    // The step's time over the side count is its place in the shape; rot shifts it, and spin turns
    // it by spin / 8 of a turn per turn. With 4 sides, time 6, rot 0 and spin 0, x = 1.5 and the
    // phase is 0.5, the bottom.
    const double s = std::max (lanePatch.sides, 1);
    const double x = time / s + static_cast<double> (lanePatch.rot) + static_cast<double> (lanePatch.spin) * turn / 8.0;
    const double p = x - std::floor (x);
    return p < 1.0 ? p : 0.0; // a tiny negative x rounds to 1.0, which is the top again
}

juce::Point<float> Wheel::pointAt (juce::Point<float> centre, float radius, double phase)
{
    // Subtracting a quarter turn puts phase 0 at the top. Screen y grows downward, so rising phase
    // goes clockwise. Phase 0.25 gives an angle of 0, a point right of the centre.
    const double a = juce::MathConstants<double>::twoPi * phase - juce::MathConstants<double>::halfPi;
    return { centre.x + radius * static_cast<float> (std::cos (a)), centre.y + radius * static_cast<float> (std::sin (a)) };
}

Wheel::Polygon Wheel::cornerPhases (int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global,
                                    bool fill, double turn)
{
    const int n = nk::geo::clampSides (lanePatch.sides);
    const int s = std::max (lanePatch.sides, 1);
    const auto keys = nk::geo::laneKeys (lane);
    const float dropThreshold = nk::geo::dropoutThreshold (global.kaos);

    Polygon poly;
    poly.count = n;
    // baseStep is the whole step the coordinate is in now. The corners are the n steps after it,
    // baseStep + 1 .. baseStep + n.
    poly.baseStep = nk::geo::floorToInt64 (nk::geo::stepCoordinate (turn, lanePatch.rot, lanePatch.spin, n));

    for (int i = 0; i < n; ++i)
    {
        const auto st = nk::geo::placeStepKeyed (keys, poly.baseStep + 1 + i, s, global);
        auto& c = poly.corners[i];
        c.step = st.step;
        c.time = st.time;
        c.phase = stepPhase (st.time, lanePatch, turn);
        // The fill passed here is the one paint read, so the dots agree with the FYLL badge.
        c.fate = nk::geo::stepFateKeyed (keys, st, s, lanePatch.cond, fill, dropThreshold);
        poly.order[i] = i;
    }

    // Clockwise from the top. The phases are pure functions of the steps, so comparing the
    // stored values orders the corners exactly as recomputing them would.
    std::sort (poly.order, poly.order + n,
               [&poly] (int a, int b) { return poly.corners[a].phase < poly.corners[b].phase; });
    return poly;
}

//==============================================================================
juce::String Wheel::tempoText (double bpm)
{
    // For example, 120.5 shows as 120 and 121.5 as 122.
    return juce::String (static_cast<int> (std::nearbyint (bpm))); // ties to even
}

juce::String Wheel::subtitleText (float taktRaw, bool linjar)
{
    // A raw value whose truncated index is outside the rate names gives an empty rate.
    const int index = nk::truncateRaw (taktRaw);
    const auto& names = nk::taktNames();
    const juce::String rate = juce::isPositiveAndBelow (index, names.size()) ? names[index].toUpperCase() : juce::String();

    // The separator and the LINJÄR part each go through sprak::tr, and then the whole line goes
    // through once more.
    juce::String line = "BPM  " + sprak::tr (juce::String::fromUTF8 ("·")) + "  " + rate;
    if (linjar)
        line += "  " + sprak::tr (juce::String::fromUTF8 ("·  LINJÄR"));
    return sprak::tr (line);
}

juce::String Wheel::dejaVuText (int loopTurns, float dejavu)
{
    // The line is shown only when both the loop length and the amount are positive.
    if (! (loopTurns > 0 && dejavu > 0.0f))
        return {};
    // dejavu 0.5 with loopTurns 4 gives "DÉJÀ VU 50%  /  4 VARV".
    const float percent = dejavu * 100.0f;
    return sprak::tr (juce::String::fromUTF8 ("DÉJÀ VU ")) + juce::String (static_cast<int> (std::nearbyint (percent)))
         + "%  /  " + juce::String (loopTurns) + " VARV";
}

juce::String Wheel::globalEffectLabel (int note)
{
    // A negative note means no effect is held. Notes 36 and 38 have their own labels, and any
    // other non-negative note gets BAKÅT.
    if (note < 0)
        return {};
    if (note == 36)
        return "BROMS";
    if (note == 38)
        return "FRYS";
    return juce::String::fromUTF8 ("BAKÅT");
}

//==============================================================================
namespace
{
void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, const juce::Font& font,
                      juce::Colour colour, juce::Justification just = juce::Justification::centred)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, just, true);
}

void drawBadge (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour fill, const juce::String& label)
{
    g.setColour (fill);
    g.fillRoundedRectangle (box, 4.0f);
    // The label is drawn in the ground colour over the badge fill.
    drawCentredText (g, label, box, uiFont (11.5f, true), ZorvColours::ground);
}

juce::Rectangle<float> circleAround (juce::Point<float> p, float diameter)
{
    return { p.x - diameter * 0.5f, p.y - diameter * 0.5f, diameter, diameter };
}

// The box of numeral i (0..3: "1" at the top, then clockwise), centred on its quarter of the
// circle just outside the tick dots.
juce::Rectangle<float> numeralBox (juce::Point<float> centre, float radius, int i)
{
    // Radius + 28 puts the box centres 14 px outside the tick dots. Each box is 24 × 18.
    const auto p = Wheel::pointAt (centre, radius + 28.0f, i * 0.25);
    return { p.x - 12.0f, p.y - 9.0f, 24.0f, 18.0f };
}
} // namespace

void Wheel::paint (juce::Graphics& g)
{
    const ViewInputs in = readViewInputs (proc);
    // Stored for drawShape, which runs later in this paint.
    fillShown = in.fill;
    const auto& engine = proc.engine;

    const float w = static_cast<float> (getWidth());
    const float h = static_cast<float> (getHeight());
    const juce::Point<float> centre (w * 0.5f, h * 0.5f);
    const float cx = centre.x, cy = centre.y;
    // R leaves 34 px for the pulse, the ticks at R + 14 and the numerals. On a 400 × 300 view, R =
    // 150 − 34 = 116.
    const float R = std::min (w, h) * 0.5f - 34.0f;

    // Glow: the gradient reaches full transparency at R, so of its disc of radius 1.1 R only
    // the part within R changes a pixel; filling just that part gives the same picture.
    g.setGradientFill (juce::ColourGradient (ZorvColours::sodium.withAlpha (0.1f), centre,
                                             ZorvColours::ground.withAlpha (0.0f), centre.translated (R, 0.0f), true));
    g.fillEllipse (circleAround (centre, 2.0f * R));

    // Outer ring, pump pulse, inner rings.
    g.setColour (ZorvColours::line2);
    g.drawEllipse (circleAround (centre, 2.0f * R), 1.2f);

    const float pump = engine.pumpView.load (std::memory_order_relaxed);
    // The pulse ring sits at R + 4. At pump 1 it is 4 px wide with alpha 0.35, and it is skipped
    // at or below 0.02.
    if (pump > 0.02f)
    {
        g.setColour (ZorvColours::text.withAlpha (0.35f * pump));
        g.drawEllipse (circleAround (centre, 2.0f * (R + 4.0f)), 1.0f + 3.0f * pump);
    }

    g.setColour (ZorvColours::line);
    // These radii match laneRadius for lanes 2–4. Lane 1's ring is the outer ring.
    for (float share : { 0.8f, 0.6f, 0.42f })
        g.drawEllipse (circleAround (centre, 2.0f * share * R), 0.8f);

    // Tick dots, every fourth larger.
    for (int i = 0; i < 16; ++i)
    {
        const bool major = i % 4 == 0;
        g.setColour (major ? ZorvColours::muted : ZorvColours::line2);
        // 16 ticks at sixteenths of a turn. The larger ones at i = 0, 4, 8, 12 line up with the
        // numerals.
        g.fillEllipse (circleAround (pointAt (centre, R + 14.0f, i / 16.0), major ? 3.5f : 2.0f));
    }

    // Numerals at the four quarters.
    const auto numeralFont = uiFont (15.0f, true);
    for (int i = 0; i < 4; ++i)
        drawCentredText (g, juce::String (i + 1), numeralBox (centre, R, i), numeralFont, ZorvColours::muted);

    // Shapes, lane 1 on the outer ring.
    for (int lane = 0; lane < 4; ++lane)
        if (in.patch.lanes[lane].on)
            drawShape (g, lane, in.patch.lanes[lane], in.global, in.turn, centre, laneRadius (lane) * R);

    // Playhead and its head.
    const auto tip = pointAt (centre, R, in.turn - std::floor (in.turn));
    g.setColour (ZorvColours::text.withAlpha (0.35f));
    g.drawLine ({ centre, tip }, 1.0f);
    // The halo gradient fades to nothing at 22 px, the radius of the 44-px disc it fills.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), tip,
                                             juce::Colours::white.withAlpha (0.0f), tip.translated (22.0f, 0.0f), true));
    g.fillEllipse (circleAround (tip, 44.0f));
    g.setColour (juce::Colours::white);
    g.fillEllipse (circleAround (tip, 9.0f));

    // Plate, tempo and subtitle.
    g.setColour (ZorvColours::ground.withAlpha (0.75f));
    // The plate is 134 × 68, centred. The tempo and subtitle boxes lie on it.
    g.fillRoundedRectangle ({ cx - 67.0f, cy - 34.0f, 134.0f, 68.0f }, 6.0f);

    drawCentredText (g, tempoText (engine.displayBpm.load()), { cx - 75.0f, cy - 40.0f, 150.0f, 60.0f },
                     uiFont (40.0f, true, 0.9f), ZorvColours::text);

    // The rate is read from the raw takt parameter value, not from the patch.
    const float taktRaw = proc.apvts.getRawParameterValue ("takt")->load();
    drawCentredText (g, subtitleText (taktRaw, in.patch.linjar), { cx - 75.0f, cy + 10.0f, 150.0f, 22.0f },
                     uiFont (10.5f, true), ZorvColours::muted);

    // Badges: the held global effect above the fill.
    const auto effect = globalEffectLabel (engine.heldGlobalEffectView.load (std::memory_order_relaxed));
    // The badges stack above the plate, whose top is at cy − 34: the effect at cy − 77, fill at cy
    // − 55.
    if (effect.isNotEmpty())
        drawBadge (g, { cx - 37.0f, cy - 77.0f, 74.0f, 18.0f }, ZorvColours::cold, sprak::tr (effect));
    if (fillShown)
        drawBadge (g, { cx - 29.0f, cy - 55.0f, 58.0f, 18.0f }, ZorvColours::sodium, sprak::tr ("FYLL"));

    const auto dejaVu = dejaVuText (in.patch.loopTurns, in.patch.dejavu);
    if (dejaVu.isNotEmpty())
        drawCentredText (g, dejaVu, { cx - 100.0f, cy + 37.0f, 200.0f, 14.0f }, uiFont (10.0f, true),
                         violet.withAlpha (0.8f));

    // The free-running hint lies in the bottom strip of the view. The bottom numeral's box
    // reaches down into that strip, so the hint keeps to the part of the strip left of it,
    // set in by a small margin from the view's edge and from the numeral.
    if (! proc.hostPlaying.load())
    {
        const float hintH = std::min (h, 14.0f);
        const float margin = 6.0f;
        // Numeral 2 is the bottom one. The hint ends a margin left of its box, and its width never
        // drops below 0 on a narrow view.
        const float right = numeralBox (centre, R, 2).getX() - margin;
        drawCentredText (g, sprak::tr (juce::String::fromUTF8 ("Fritt varv – starta transporten för synk")),
                         { margin, h - hintH, std::max (0.0f, right - margin), hintH }, uiFont (10.5f, false),
                         ZorvColours::muted, juce::Justification::centredLeft);
    }
}

void Wheel::drawShape (juce::Graphics& g, int lane, const nk::LanePatch& lanePatch, const nk::geo::Global& global,
                       double turn, juce::Point<float> centre, float radius)
{
    // fillShown comes from paint, so this must run after paint has read the inputs.
    const Polygon poly = cornerPhases (lane, lanePatch, global, fillShown, turn);
    const juce::Colour colour = laneColour (lane);
    // Without a flash state f is 0, which draws no flash ring and the base alphas and widths.
    const float f = flash != nullptr ? flash->laneFlash[std::clamp (lane, 0, 3)] : 0.0f;

    // points is indexed in step order. The outline visits it through order, by phase.
    juce::Point<float> points[16];
    for (int i = 0; i < poly.count; ++i)
        points[i] = pointAt (centre, radius, poly.corners[i].phase);

    // A single corner is drawn as a spoke from the centre, since it has no outline to draw.
    if (poly.count == 1)
    {
        g.setColour (colour.withAlpha (0.5f));
        g.drawLine ({ centre, points[0] }, 1.4f);
    }
    else
    {
        // Two corners give an open line. Three or more are closed and filled.
        juce::Path outline;
        outline.preallocateSpace (3 * poly.count + 4);
        outline.startNewSubPath (points[poly.order[0]]);
        for (int i = 1; i < poly.count; ++i)
            outline.lineTo (points[poly.order[i]]);
        if (poly.count >= 3)
        {
            outline.closeSubPath();
            // At f = 1, the fill alpha rises from 0.05 to 0.15, the stroke alpha from 0.55 to 1
            // and the stroke width from 1.6 to 3.0.
            g.setColour (colour.withAlpha (0.05f + 0.1f * f));
            g.fillPath (outline);
        }
        g.setColour (colour.withAlpha (0.55f + 0.45f * f));
        g.strokePath (outline, juce::PathStrokeType (1.6f + 1.4f * f, juce::PathStrokeType::mitered,
                                                     juce::PathStrokeType::butt));
    }

    for (int i = 0; i < poly.count; ++i)
    {
        const auto dot = circleAround (points[i], 7.0f);
        // A muted corner is an outline. A corner that chops is a filled dot.
        if (poly.corners[i].muted())
        {
            g.setColour (colour.withAlpha (0.6f));
            g.drawEllipse (dot, 1.2f);
        }
        else
        {
            g.setColour (colour);
            g.fillEllipse (dot);
        }
    }

    // The flash ring marks the time hitPos gives for baseStep, not a corner. Its diameter is 36 at
    // f = 1 and 23 at f = 0.5.
    if (f > 0.01f)
    {
        const int s = std::max (lanePatch.sides, 1);
        const double t = nk::geo::hitPos (lane, poly.baseStep, nk::geo::Shape { s }, global);
        const auto p = pointAt (centre, radius, stepPhase (t, lanePatch, turn));
        const float d = 10.0f + 26.0f * f;
        g.setColour (colour.withAlpha (0.5f * f));
        g.drawEllipse (circleAround (p, d), 2.0f);
        g.setColour (colour.withAlpha (0.35f * f));
        g.fillEllipse (circleAround (p, d * 0.5f));
    }
}
