/*
 * Tests the wheel view at two levels: the corner computation `Wheel::cornerPhases` as plain
 * numbers, and the painted view as pixels. The number tests build lane patches with `lanePatch`
 * and check phases, steps, outline order and mutes against grid, rotation, spin, chaos, fill and
 * conditions. The paint tests set parameters and the engine's published atomics through a
 * `ViewRig`, then compare snapshots pixel by pixel against a base image, against marks drawn here
 * with the same calls, or against probe pixels. The constants `cx`, `cy` and `R` place those
 * probes on the wheel.
 */
#include "ViewRig.h"

#include "editor/views/ViewInputs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace viewtest;

namespace
{
// Fractional part in [0, 1), also for negative inputs: frac (−0.3) is 0.7.
double frac (double x) { return x - std::floor (x); }

// Distance between two phases around the circle.
double phaseDistance (double a, double b)
{
    // Both phases are expected in [0, 1), so d is below 1 and the shorter way round is the smaller
    // of d and 1 − d: 0.95 against 0.05 gives 0.1.
    const double d = std::abs (a - b);
    return std::min (d, 1.0 - d);
}

// The corners' phases in the order the outline visits them; `order` holds indices into `corners`,
// which are kept in step order.
std::vector<double> phasesInOrder (const Wheel::Polygon& poly)
{
    std::vector<double> v;
    for (int i = 0; i < poly.count; ++i)
        v.push_back (poly.corners[poly.order[i]].phase);
    return v;
}

// Whether the segments ab and cd cross at a point inside both.
bool segmentsCross (juce::Point<double> a, juce::Point<double> b, juce::Point<double> c, juce::Point<double> d)
{
    // Twice the signed area of the triangle o, p, q; its sign tells on which side of the line o→p
    // the point q lies.
    const auto cross = [] (juce::Point<double> o, juce::Point<double> p, juce::Point<double> q) {
        return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
    };
    // Each pair of endpoints must lie strictly on opposite sides of the other segment. A shared
    // endpoint or a collinear touch gives a zero, so neighbouring edges never count as crossing.
    const double d1 = cross (c, d, a), d2 = cross (c, d, b), d3 = cross (a, b, c), d4 = cross (a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The middle of the rig's 528 × 480 wheel bounds, and the radius the corner dots are drawn on (the
// dot tests read the pixel at cy − R).
constexpr float cx = 264.0f, cy = 240.0f, R = 206.0f;
} // namespace

TEST (WheelCorners, OnTheGridWithoutGrooveOrChaosAndShiftedByRotation)
{
    // Corners at phases i/n, all shifted clockwise by the rotation, visited from the smallest.
    struct Case { int sides; float rot; double turn; };
    const Case cases[] = { { 1, 0.0f, 0.3 }, { 2, 0.0f, 0.0 }, { 3, 0.0f, 0.0 }, { 4, 0.0f, 0.6 },
                           { 4, 0.1f, 2.3 }, { 7, 0.25f, -1.4 }, { 16, 0.5f, 5.9 } };
    for (const auto& c : cases)
    {
        // An empty `Global` and no fill: no groove and no chaos, so only sides and rotation place
        // the corners.
        const auto poly = Wheel::cornerPhases (0, lanePatch (c.sides, c.rot), {}, false, c.turn);
        ASSERT_EQ (poly.count, c.sides);

        std::vector<double> expected;
        for (int i = 0; i < c.sides; ++i)
            expected.push_back (frac ((double) i / c.sides + (double) c.rot));
        std::sort (expected.begin(), expected.end());

        const auto got = phasesInOrder (poly);
        for (int i = 0; i < c.sides; ++i)
        {
            EXPECT_NEAR (got[(size_t) i], expected[(size_t) i], 1e-9) << c.sides << " corners, rot " << c.rot;
            // Indexed by step order, not outline order; the check covers every corner either way.
            EXPECT_FALSE (poly.corners[i].muted());
        }
    }

    // Four corners at turn 0.6: the steps after step 2, that is 3, 4, 5 and 6.
    const auto poly = Wheel::cornerPhases (0, lanePatch (4), {}, false, 0.6);
    // 0.6 × 4 = 2.4, so step 2 is the last one passed and the four coming steps are 3 to 6.
    EXPECT_EQ (poly.baseStep, 2);
    // frac (k / 4) for k = 3, 4, 5, 6.
    const double phases[] = { 0.75, 0.0, 0.25, 0.5 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (poly.corners[i].step, 3 + i);
        EXPECT_NEAR (poly.corners[i].phase, phases[i], 1e-12);
    }
    // The corner of step 4 sits at phase 0, so the outline starts with the second corner in step
    // order.
    EXPECT_EQ (poly.order[0], 1) << "the outline starts at the top";
}

TEST (WheelCorners, SpinDriftsTheCornersAndEachMeetsThePlayheadWhenItsStepComes)
{
    // Five sides, rotation 0.2, spin 0.5; lane 1 is used, but lane colour does not enter the
    // phases.
    const auto lp = lanePatch (5, 0.2f, 0.5f);

    // One turn later every corner stands spin/8 of a turn further on.
    const auto a = phasesInOrder (Wheel::cornerPhases (1, lp, {}, false, 0.37));
    auto b = phasesInOrder (Wheel::cornerPhases (1, lp, {}, false, 1.37));
    for (double pa : a)
    {
        // 0.0625 is spin / 8 = 0.5 / 8, the drift per turn.
        const double moved = frac (pa + 0.0625);
        // Matched as a set because one turn later the coming steps are five steps further on, and
        // the outline may start at a different corner.
        EXPECT_TRUE (std::any_of (b.begin(), b.end(), [&] (double pb) { return phaseDistance (pb, moved) < 1e-9; }))
            << pa;
    }

    // Step k's time comes at the turn position where 5 × (T × (1 − 0.5/8) − 0.2) = k; just before
    // it, the step is a corner standing at the playhead.
    for (int k : { 1, 4, 8, 13 })
    {
        // Solving the formula above for T. (double) 0.2f keeps the rotation at the exact float the
        // patch holds. For k = 1: (0.2 + 0.2) / 0.9375 ≈ 0.4267.
        const double tk = ((double) k / 5.0 + (double) 0.2f) / (1.0 - 0.0625);
        // A hair before its time, step k is still among the coming steps and so is still a corner.
        const auto poly = Wheel::cornerPhases (1, lp, {}, false, tk - 1e-9);
        const auto* corner = std::find_if (poly.corners, poly.corners + poly.count,
                                           [k] (const Wheel::Corner& c) { return c.step == k; });
        ASSERT_NE (corner, poly.corners + poly.count) << k;
        // At that turn position the playhead stands at frac (tk), and the corner must stand there
        // too.
        EXPECT_LT (phaseDistance (corner->phase, frac (tk)), 1e-8) << k;
    }
}

TEST (WheelCorners, EffectiveChaosTakesTheFillTheEngineReports)
{
    nk::Patch patch;
    patch.kaos = 0.0f;
    patch.makro = 0.5f;
    // The patch's loop length is set to 0 here; only chaos and fill are varied in this test.
    patch.loopTurns = 0;
    const auto lp = lanePatch (8);

    for (bool fill : { false, true })
    {
        // The inputs the views are given for turn 0.2; both the `Global` and the turn come from
        // them.
        const auto in = makeViewInputs (patch, fill, 0.2);
        // With chaos 0 and macro 0.5 the effective chaos is 0 without fill and 0.35 with it.
        EXPECT_FLOAT_EQ (in.effChaos, fill ? 0.35f : 0.0f);
        const auto poly = Wheel::cornerPhases (0, lp, in.global, fill, in.turn);
        int offGrid = 0, muted = 0;
        for (int i = 0; i < poly.count; ++i)
        {
            const double onGrid = frac ((double) poly.corners[i].step / 8.0);
            // With rotation 0, every corner on the grid stands at frac (step / 8).
            offGrid += phaseDistance (poly.corners[i].phase, onGrid) > 1e-9;
            muted += poly.corners[i].muted();
        }
        if (fill)
            EXPECT_GT (offGrid, 0) << "fill alone brings jitter";
        else
            EXPECT_EQ (offGrid + muted, 0) << "no chaos: on the grid and nothing dropped";
    }
}

TEST (WheelCorners, ConditionsMuteByTheTurnEachCornerFallsIn)
{
    // `muted` is one flag per corner, in step order.
    struct Case { int cond; bool fill; int sides; double turn; std::vector<bool> muted; };
    const std::vector<Case> cases = {
        { 0, false, 4, 0.6, { false, false, false, false } },
        { 9, false, 4, 0.6, { false, false, false, false } },           // decided when due
        { 7, false, 3, 0.2, { true, true, true } },                     // FYLL without fill
        { 7, true, 3, 0.2, { false, false, false } },
        { 8, true, 3, 0.2, { true, true, true } },                      // EJ FYLL with fill
        { 8, false, 3, 0.2, { false, false, false } },
        { 1, false, 4, 0.6, { false, true, true, true } },              // steps 3..6: turns 0, 1, 1, 1
        { 2, false, 4, 0.6, { true, false, false, false } },
        { 6, false, 4, -0.4, { false, true, true, true } },             // steps −1..2: "4:4" passes turn −1
        { 4, false, 2, 1.7, { true, true } },                           // steps 4, 5: turn 2, not 2:4
    };
    for (const auto& c : cases)
    {
        // A corner's turn is its step divided by the sides, floored. For 4 sides at turn 0.6,
        // steps 3 to 6 fall in turns 0, 1, 1, 1.
        const auto poly = Wheel::cornerPhases (2, lanePatch (c.sides, 0.0f, 0.0f, c.cond), {}, c.fill, c.turn);
        ASSERT_EQ (poly.count, (int) c.muted.size());
        for (int i = 0; i < poly.count; ++i)
        {
            EXPECT_EQ (poly.corners[i].muted(), c.muted[(size_t) i]) << "cond " << c.cond << " corner " << i;
            if (c.muted[(size_t) i])
            {
                // A muted corner here must be muted by its condition, not by a dropout.
                EXPECT_EQ (poly.corners[i].fate, nk::geo::StepFate::conditionFails);
            }
        }
    }
}

TEST (WheelCorners, OutlineNeverCrossesItselfUnderHeavyChaosAndGroove)
{
    // Groove and chaos at full: an odd step can land after the even step that follows it, and
    // the last of the n coming steps can pass the first one round the wheel.
    const nk::geo::Global g { 1.0f, 1.0f, 4, 0.6f };
    int reordered = 0;
    for (int lane = 0; lane < 4; ++lane)
        for (int sides = 2; sides <= 16; ++sides)
            for (float spin : { -1.0f, 0.0f, 0.7f })
                for (int i = 0; i < 400; ++i)
                {
                    // Turn positions from −50 to about 242.5 in steps of 0.7331, so the playhead
                    // lands at many different points of the step grid, including negative turns.
                    const double turn = -50.0 + i * 0.7331;
                    const auto poly = Wheel::cornerPhases (lane, lanePatch (sides, 0.13f, spin), g, false, turn);
                    const auto phases = phasesInOrder (poly);
                    // However chaos moves the corners, the outline visits them by increasing
                    // phase.
                    ASSERT_TRUE (std::is_sorted (phases.begin(), phases.end()));

                    // The order differs from the step order turned to start elsewhere.
                    for (int j = 1; j < poly.count; ++j)
                        if ((poly.order[j] - poly.order[j - 1] + poly.count) % poly.count != 1)
                        {
                            ++reordered;
                            break;
                        }

                    std::vector<juce::Point<double>> pts;
                    for (double p : phases)
                        pts.push_back ({ std::cos (2 * M_PI * p - M_PI / 2), std::sin (2 * M_PI * p - M_PI / 2) });
                    const int n = (int) pts.size();
                    // Every edge against every edge that does not share a vertex with it; f starts
                    // at e + 2 to skip the next edge.
                    for (int e = 0; e < n; ++e)
                        for (int f = e + 2; f < n; ++f)
                        {
                            if (e == 0 && f == n - 1)
                                continue; // neighbours through the closing edge
                            ASSERT_FALSE (segmentsCross (pts[(size_t) e], pts[(size_t) (e + 1)], pts[(size_t) f],
                                                         pts[(size_t) ((f + 1) % n)]))
                                << sides << " corners, turn " << turn;
                        }
                }
    // Without reordered shapes the crossing check above would only see outlines that are convex by
    // construction.
    EXPECT_GT (reordered, 0) << "the fixture holds shapes whose step order would cross";
}

//==============================================================================
TEST (WheelPaint, SpokeOpenLineAndFilledPolygon)
{
    ViewRig rig;
    // The playhead is drawn at the turn's fractional part, 0.6, away from the top and bottom
    // probes.
    rig.proc.engine.turnPosition.store (0.6); // away from the corners tested below
    const auto base = rig.wheelImage();
    // Tolerance 3 per channel, so antialiasing noise does not count as a mark.
    const auto differs = [&base] (const juce::Image& img, float x, float y) {
        return channelDistance (img.getPixelAt ((int) x, (int) y), base.getPixelAt ((int) x, (int) y)) > 3;
    };

    // One side: a single corner at the top, drawn as a spoke from the centre.
    rig.shape (0, 1);
    auto img = rig.wheelImage();
    EXPECT_TRUE (differs (img, cx, cy - 150)) << "spoke from the centre up to the corner";
    // Off to the side of the spoke nothing is drawn, since one corner has no fill.
    EXPECT_FALSE (differs (img, cx + 40, cy - 100));
    EXPECT_FALSE (differs (img, cx, cy + 150));
    // Exact colour at the dot's centre, R above the centre.
    EXPECT_EQ (img.getPixelAt ((int) cx, (int) (cy - R)), ZorvColours::sodium) << "the corner dot";

    rig.shape (0, 2);
    img = rig.wheelImage();
    EXPECT_TRUE (differs (img, cx, cy - 150));
    EXPECT_TRUE (differs (img, cx, cy + 150)) << "a line between the two corners";
    EXPECT_FALSE (differs (img, cx + 40, cy - 100)) << "not filled";
    EXPECT_EQ (img.getPixelAt ((int) cx, (int) (cy + R)), ZorvColours::sodium);

    // Corners at phases 0, 1/3 and 2/3. The bottom edge lies at cy + R / 2 = cy + 103, so cy + 150
    // is below it and outside the triangle.
    rig.shape (0, 3);
    img = rig.wheelImage();
    EXPECT_TRUE (differs (img, cx, cy - 100)) << "filled inside";
    EXPECT_TRUE (differs (img, cx + 40, cy - 100));
    EXPECT_FALSE (differs (img, cx, cy + 150)) << "outside the triangle";

    // A muted corner is a ring: its centre keeps the background.
    rig.setLane (0, "cond", 7.0f);
    img = rig.wheelImage();
    EXPECT_NE (img.getPixelAt ((int) cx, (int) (cy - R)), ZorvColours::sodium);
    // 3.5 px to the right of the corner's centre lies on the muted ring's outline.
    EXPECT_TRUE (differs (img, cx + 3.5f, cy - R)) << "its outline";
}

TEST (WheelPaint, LaneFlashBrightensTheShapeAndDrawsARingAroundTheStepThatFired)
{
    ViewRig rig;
    rig.shape (0, 4);
    // At 0.1 turn with four sides, step 0 at phase 0 is the most recent one passed.
    rig.proc.engine.turnPosition.store (0.1); // step 0 at the top has just fired
    // The same scene with lane 0 off, taken and then switched back on: what lies beneath the fill.
    const auto lanesOff = [&rig] {
        rig.setLane (0, "on", 0.0f);
        auto img = rig.wheelImage();
        rig.setLane (0, "on", 1.0f);
        return img;
    }();
    // Leaves the flash at f; each snapshot below depends on the value set just before it.
    const auto at = [&rig] (float f) {
        rig.flash.laneFlash[0] = f;
        return rig.wheelImage();
    };
    const auto f0 = at (0.0f), f1 = at (1.0f), fHalf = at (0.5f), fSmall = at (0.01f);

    // Pixels m to the left of and m above the top corner: their centres lie (m − 0.5) × √2
    // from it, up-left, clear of every other mark.
    const auto along = [] (const juce::Image& img, int m) { return img.getPixelAt ((int) cx - m, (int) (cy - R) - m); };
    struct Probe { int m; bool f1, fHalf; };
    const Probe probes[] = { { 4, true, true },     // 4.95: inside both discs (radius 9 and 5.75)
                             { 6, true, false },    // 7.78: inside the full-flash disc only
                             { 9, false, true },    // 12.02: on the ring of diameter 23 at half flash
                             { 11, false, false },  // 14.85
                             { 13, true, false },   // 17.68: on the ring of diameter 36 at full flash
                             { 16, false, false } }; // 21.92
    for (const auto& p : probes)
    {
        // A pixel that differs from the no-flash image carries something the flash drew.
        EXPECT_EQ (along (f1, p.m) != along (f0, p.m), p.f1) << p.m;
        EXPECT_EQ (along (fHalf, p.m) != along (f0, p.m), p.fHalf) << p.m;
        EXPECT_EQ (along (fSmall, p.m), along (f0, p.m)) << "no ring at 0.01";
    }

    // Stroke: full opacity at full flash, 0.55 without (the middle of the edge top-right).
    EXPECT_EQ (f1.getPixelAt (367, 137), ZorvColours::sodium);
    // Without flash the stroke is partly transparent, so it lies well away from the pure colour.
    EXPECT_GT (channelDistance (f0.getPixelAt (367, 137), ZorvColours::sodium), 40);

    // Fill: 0.05 without flash, 0.15 at full flash, over what lies beneath.
    const auto under = lanesOff.getPixelAt ((int) cx, (int) cy - 100);
    // Alpha blending: under + alpha × (target − under), with the fill colour's red 255 and green
    // 138. For red 20 under a 0.15 fill: 20 + 0.15 × 235 ≈ 55.
    for (auto [img, alpha] : { std::pair { f0, 0.05f }, std::pair { f1, 0.15f } })
    {
        const auto got = img.getPixelAt ((int) cx, (int) cy - 100);
        EXPECT_NEAR (got.getRed(), under.getRed() + alpha * (255 - under.getRed()), 2.0) << alpha;
        EXPECT_NEAR (got.getGreen(), under.getGreen() + alpha * (138 - under.getGreen()), 2.0) << alpha;
    }
}

TEST (WheelPaint, PumpRingOnlyAbovePointZeroTwo)
{
    ViewRig rig;
    rig.proc.engine.turnPosition.store (0.6); // the playhead away from the probes
    const auto base = rig.wheelImage();
    rig.proc.engine.pumpView.store (0.02f);
    // Exactly 0.02 draws nothing; the ring needs a larger value.
    EXPECT_TRUE (sameImage (rig.wheelImage(), base));
    rig.proc.engine.pumpView.store (0.5f);
    const auto img = rig.wheelImage();
    // Probes 4 px outside the outer ring, at the top and at the right.
    EXPECT_NE (img.getPixelAt ((int) cx, (int) (cy - R - 4)), base.getPixelAt ((int) cx, (int) (cy - R - 4)));
    EXPECT_NE (img.getPixelAt ((int) (cx + R + 4), (int) cy), base.getPixelAt ((int) (cx + R + 4), (int) cy));
}

namespace
{
// The badge drawn with the wheel's own calls: a filled rounded box, then its label in the ground
// colour, 11.5 bold, so `sameImage` can demand an exact match.
juce::Image withBadge (const juce::Image& base, juce::Rectangle<float> box, juce::Colour colour, const char* label)
{
    auto img = base.createCopy();
    {
        juce::Graphics g (img);
        g.setColour (colour);
        g.fillRoundedRectangle (box, 4.0f);
    }
    return withText (img, juce::String::fromUTF8 (label), box, uiFont (11.5f, true), ZorvColours::ground);
}

// Both badges are centred on the wheel's axis above the centre, the effect badge above the fill
// badge.
const juce::Rectangle<float> effectBadge { cx - 37, cy - 77, 74, 18 };
const juce::Rectangle<float> fillBadge { cx - 29, cy - 55, 58, 18 };
} // namespace

TEST (WheelPaint, BadgesForTheHeldGlobalEffectAndForFill)
{
    ViewRig rig;
    const auto base = rig.wheelImage();

    struct Case { int note; bool fill; bool english; const char* effect; const char* fillLabel; };
    const Case cases[] = {
        { 36, false, false, "BROMS", nullptr },
        { 38, false, false, "FRYS", nullptr },
        { 40, false, false, "BAKÅT", nullptr },
        { 41, false, false, "BAKÅT", nullptr },
        { -1, true, false, nullptr, "FYLL" },
        { 36, true, false, "BROMS", "FYLL" },
        { 40, true, true, "BACKWARDS", "FILL" },
        { 38, false, true, "FREEZE", nullptr },
    };
    for (const auto& c : cases)
    {
        // Constructed only for the English cases; leaving each iteration destroys it and puts
        // Swedish back.
        std::optional<English> english;
        if (c.english)
            english.emplace();
        // −1 means no effect held; notes 40 and 41 show the same label.
        rig.proc.engine.heldGlobalEffectView.store (c.note);
        rig.proc.engine.fillActive.store (c.fill);

        // The expected image stacks the badges on the plain wheel, effect first, then fill.
        auto expected = base;
        if (c.effect != nullptr)
            expected = withBadge (expected, effectBadge, ZorvColours::cold, c.effect);
        if (c.fillLabel != nullptr)
            expected = withBadge (expected, fillBadge, ZorvColours::sodium, c.fillLabel);
        EXPECT_TRUE (sameImage (rig.wheelImage(), expected)) << c.note << " " << c.fill << " " << c.english;
    }

    // Clearing both views must restore the wheel exactly.
    rig.proc.engine.heldGlobalEffectView.store (-1);
    rig.proc.engine.fillActive.store (false);
    EXPECT_TRUE (sameImage (rig.wheelImage(), base));
}

TEST (WheelPaint, DejaVuLineShowsAmountAndLoopInBothLanguages)
{
    ViewRig rig;
    // The line's box, below the centre.
    const juce::Rectangle<float> box { cx - 100, cy + 37, 200, 14 };

    rig.set ("loop", 2.0f); // two turns
    const auto base = rig.wheelImage();
    rig.set ("dejavu", 0.5f);
    // 50% comes from amount 0.5 and "2 VARV" from the loop of two turns.
    const auto expected = withText (base, juce::String::fromUTF8 ("DÉJÀ VU 50%  /  2 VARV"), box, uiFont (10.0f, true),
                                    violet.withAlpha (0.8f));
    EXPECT_TRUE (sameImage (rig.wheelImage(), expected));
    {
        English english;
        // The line's text stays the same in English.
        EXPECT_TRUE (sameImage (rig.wheelImage(), expected));
    }

    rig.set ("loop", 0.0f);
    EXPECT_TRUE (sameImage (rig.wheelImage(), base)) << "loop off hides the line";
    rig.set ("loop", 2.0f);
    rig.set ("dejavu", 0.0f);
    EXPECT_TRUE (sameImage (rig.wheelImage(), base)) << "amount 0 hides the line";
}

TEST (WheelPaint, TempoRoundsToTheNearestIntegerTiesToEven)
{
    // Halves go to the even neighbour: 120.5 gives 120 and 121.5 gives 122; other values round to
    // nearest, so 399.6 gives 400.
    const std::pair<double, const char*> texts[] = { { 120.5, "120" }, { 121.5, "122" }, { 119.4, "119" },
                                                     { 20.0, "20" }, { 399.6, "400" } };
    for (const auto& [bpm, text] : texts)
        EXPECT_EQ (Wheel::tempoText (bpm), text) << bpm;

    ViewRig rig;
    const auto shown = [&rig] (double bpm) {
        rig.proc.engine.displayBpm.store (bpm);
        return rig.wheelImage();
    };
    const auto at120 = shown (120.0), at122 = shown (122.0);
    EXPECT_TRUE (sameImage (shown (120.5), at120));
    EXPECT_TRUE (sameImage (shown (121.5), at122));
    const auto area = differingArea (at120, at122);
    EXPECT_FALSE (area.isEmpty());
    // Only the tempo changes, and only inside the tempo's text box on the plate.
    EXPECT_TRUE (juce::Rectangle<int> ((int) cx - 75, (int) cy - 40, 150, 60).contains (area)) << area.toString();
}

TEST (WheelPaint, SubtitleShowsTheRateUntranslatedAndTheLinearMark)
{
    EXPECT_EQ (Wheel::subtitleText (1.0f, false), juce::String::fromUTF8 ("BPM  ·  1 TAKT"));
    EXPECT_EQ (Wheel::subtitleText (3.7f, true), juce::String::fromUTF8 ("BPM  ·  4 TAKTER  ·  LINJÄR"));
    // A value outside the rate list leaves the name out but keeps the prefix.
    EXPECT_EQ (Wheel::subtitleText (4.0f, false), juce::String::fromUTF8 ("BPM  ·  ")) << "outside the list: no name";
    {
        English english;
        // Only the linear mark is translated; the rate name is the same in both languages.
        EXPECT_EQ (Wheel::subtitleText (2.0f, true), juce::String::fromUTF8 ("BPM  ·  2 TAKTER  ·  LINEAR"));
    }

    ViewRig rig;
    const auto base = rig.wheelImage();
    rig.set ("linjar", 1.0f);
    const auto area = differingArea (rig.wheelImage(), base);
    EXPECT_FALSE (area.isEmpty());
    // Switching linear on changes only the subtitle's box.
    EXPECT_TRUE (juce::Rectangle<int> ((int) cx - 75, (int) cy + 10, 150, 22).contains (area)) << area.toString();
}

TEST (WheelPaint, FreeRunningHintWhileTheHostIsNotPlayingLeftOfTheBottomNumeral)
{
    // The "3" is centred in a 24 × 18 box on (264, 240 + 206 + 28): x 252..276, y 465..483,
    // reaching into the bottom strip (y 466..480). The hint keeps to that strip, left-aligned
    // between 6 px from the view's left edge and 6 px before the numeral's box: x 6..246.
    const juce::Rectangle<float> numeral3 { 252, 465, 24, 18 };
    // x 6..246 and y 466..480, the strip beside the numeral described above.
    const juce::Rectangle<float> area { 6, 466, 240, 14 };
    const auto font = uiFont (10.5f, false);

    // The font the hint is drawn with, and each sans face the editor may be drawn with where
    // this machine has it.
    std::vector<juce::Font> fonts { font };
    // Which faces exist depends on the machine, so only the ones installed are checked.
    const auto installed = juce::Font::findAllTypefaceNames();
    for (const char* name : { "DejaVu Sans", "Liberation Sans" })
        if (installed.contains (name))
            fonts.push_back (juce::Font (name, 10.5f, juce::Font::plain));

    ViewRig rig;
    const auto playing = rig.wheelImage();
    // With the host stopped, the hint appears.
    rig.proc.hostPlaying.store (false);

    struct Case { bool english; const char* text; const char* png; };
    const Case cases[] = { { false, "Fritt varv – starta transporten för synk", "wheel_hint_sv.png" },
                           { true, "Free turn – start the transport for sync", "wheel_hint_en.png" } };
    for (const auto& c : cases)
    {
        std::optional<English> english;
        if (c.english)
            english.emplace();
        const auto text = juce::String::fromUTF8 (c.text);

        const auto img = rig.wheelImage();
        writePng (img, c.png);
        // Exact: the hint is the text in the muted colour, left-aligned in its area, over the
        // playing image.
        EXPECT_TRUE (sameImage (img, withText (playing, text, area, font, ZorvColours::muted,
                                               juce::Justification::centredLeft)))
            << c.text;

        // Only the hint's area changes, and not one pixel of the numeral's box.
        const auto changed = differingArea (img, playing);
        EXPECT_FALSE (changed.isEmpty());
        // The changed pixels must stay inside the area and keep clear of the numeral's box.
        EXPECT_TRUE (area.toNearestIntEdges().contains (changed)) << changed.toString();
        EXPECT_FALSE (changed.intersects (numeral3.toNearestIntEdges())) << changed.toString();

        // The text as wide as the font makes it, placed at the left of its area: whole (no
        // ellipsis) and clear of the numeral.
        for (const auto& f : fonts)
        {
            // Wider than the area, the text would be cut with an ellipsis; placed at the left, it
            // must also miss the numeral.
            const float width = f.getStringWidthFloat (text);
            const auto bounds = juce::Justification (juce::Justification::centredLeft)
                                    .appliedToRectangle (juce::Rectangle<float> (width, f.getHeight()), area);
            EXPECT_LE (width, area.getWidth()) << c.text << " in " << f.getTypefaceName();
            EXPECT_FALSE (bounds.intersects (numeral3)) << c.text << " in " << f.getTypefaceName();
        }
    }

    rig.proc.hostPlaying.store (true);
    EXPECT_TRUE (sameImage (rig.wheelImage(), playing)) << "no hint while the host plays";
}

namespace
{
// The point at phase p on a circle of radius rho around the wheel's centre.
juce::Point<float> atPhase (double p, float rho)
{
    // Phase 0 points up and phases run clockwise on screen: p = 0.25 gives the point rho to the
    // right of the centre.
    const double a = 2.0 * juce::MathConstants<double>::pi * p - juce::MathConstants<double>::pi / 2.0;
    return { cx + rho * (float) std::cos (a), cy + rho * (float) std::sin (a) };
}

juce::Rectangle<float> disc (juce::Point<float> c, float radius)
{
    // The square that bounds a circle, as the ellipse calls take it.
    return { c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius };
}

// How many pixels differ by more than `tolerance` in any channel.
int pixelsApart (const juce::Image& a, const juce::Image& b, int tolerance)
{
    // Tolerance 0 counts every pixel that differs at all.
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (channelDistance (a.getPixelAt (x, y), b.getPixelAt (x, y)) > tolerance)
                ++n;
    return n;
}
} // namespace

// With every lane off and nothing held, the wheel is its fixed background: the glow over a disc
// of 1.1 R, the outer and inner rings, the tick dots, the numerals, the playhead with its head,
// the plate with the tempo and the subtitle. Drawn here from the list of steps, one by one.
TEST (WheelPaint, BackgroundDrawnStepByStep)
{
    ViewRig rig;
    // Rate 1 and linear off give the subtitle "BPM  ·  1 TAKT" drawn below.
    rig.set ("takt", 1.0f);
    rig.set ("linjar", 0.0f);
    rig.proc.engine.displayBpm.store (120.0);
    // Turn 2.6 puts the playhead at phase 0.6.
    rig.proc.engine.turnPosition.store (2.6);

    // The rig's wheel size, cleared and then filled with the ground colour, as `snapshot` does.
    juce::Image expected (juce::Image::ARGB, 528, 480, true);
    {
        juce::Graphics g (expected);
        g.fillAll (ZorvColours::ground);
        const juce::Point<float> c (cx, cy);

        // A radial gradient from the centre that reaches transparent at R; the disc of 1.1 R takes
        // that end colour beyond R.
        g.setGradientFill (juce::ColourGradient (ZorvColours::sodium.withAlpha (0.1f), c, ZorvColours::ground.withAlpha (0.0f),
                                                 c.translated (0.0f, R), true));
        g.fillEllipse (disc (c, 1.1f * R));

        g.setColour (ZorvColours::line2);
        g.drawEllipse (disc (c, R), 1.2f);
        g.setColour (ZorvColours::line);
        for (float share : { 0.8f, 0.6f, 0.42f })
            g.drawEllipse (disc (c, share * R), 0.8f);

        // Sixteen tick dots at R + 14; every fourth is larger and in the muted colour.
        for (int i = 0; i < 16; ++i)
        {
            g.setColour (i % 4 == 0 ? ZorvColours::muted : ZorvColours::line2);
            g.fillEllipse (disc (atPhase (i / 16.0, R + 14.0f), i % 4 == 0 ? 1.75f : 1.0f));
        }

        g.setColour (ZorvColours::muted);
        g.setFont (uiFont (15.0f, true));
        // Numerals at the quarter phases, R + 28 out, so "3" sits at the bottom as the hint test
        // assumes.
        const char* numerals[] = { "1", "2", "3", "4" };
        for (int i = 0; i < 4; ++i)
        {
            const auto p = atPhase (0.25 * i, R + 28.0f);
            g.drawText (numerals[i], juce::Rectangle<float> (24.0f, 18.0f).withCentre (p), juce::Justification::centred, true);
        }

        // The playhead line runs from the centre to the tip at phase 0.6, with a white glow of
        // radius 22 and a solid head of radius 4.5.
        const auto tip = atPhase (0.6, R);
        g.setColour (ZorvColours::text.withAlpha (0.35f));
        g.drawLine (juce::Line<float> (c, tip), 1.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), tip, juce::Colours::white.withAlpha (0.0f),
                                                 tip.translated (0.0f, 22.0f), true));
        g.fillEllipse (disc (tip, 22.0f));
        g.setColour (juce::Colours::white);
        g.fillEllipse (disc (tip, 4.5f));

        // The plate, 134 × 68 around the centre, then the tempo and the subtitle over it.
        g.setColour (ZorvColours::ground.withAlpha (0.75f));
        g.fillRoundedRectangle (cx - 67.0f, cy - 34.0f, 134.0f, 68.0f, 6.0f);
        g.setColour (ZorvColours::text);
        g.setFont (uiFont (40.0f, true, 0.9f));
        g.drawText ("120", juce::Rectangle<float> (cx - 75.0f, cy - 40.0f, 150.0f, 60.0f), juce::Justification::centred, true);
        g.setColour (ZorvColours::muted);
        g.setFont (uiFont (10.5f, true));
        g.drawText (juce::String::fromUTF8 ("BPM  ·  1 TAKT"), juce::Rectangle<float> (cx - 75.0f, cy + 10.0f, 150.0f, 22.0f),
                    juce::Justification::centred, true);
    }

    const auto img = rig.wheelImage();
    writePng (img, "wheel_background.png");
    // Zero tolerance: any change to the wheel's background drawing, its order, colours or sizes,
    // must be matched here.
    EXPECT_EQ (pixelsApart (img, expected, 0), 0);
}
