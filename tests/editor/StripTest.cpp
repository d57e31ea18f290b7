#include "ViewRig.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace viewtest;

namespace
{
const float noKicks[16] {};

Strip::Row row (const nk::LanePatch& lp, double turn, const nk::geo::Global& g = {}, bool fill = false,
                double beatsPerTurn = 4.0, bool kickGuard = false, const float* kicks = noKicks, int lane = 0)
{
    return Strip::computeRow (lane, lp, g, fill, turn, beatsPerTurn, kickGuard, kicks);
}

std::vector<int> cellsWhere (const bool (&flags)[Strip::numCells])
{
    std::vector<int> v;
    for (int c = 0; c < Strip::numCells; ++c)
        if (flags[c])
            v.push_back (c);
    return v;
}

// How a cell of the painted strip looks: its centre and a point a quarter into its box tell
// a filled box, an outline and a dot apart.
enum class Look { filled, outlined, dot };

constexpr float rowH = 30.0f, cellW = 452.0f / 32.0f;

Look lookAt (const juce::Image& img, float boxX, float boxW, int row)
{
    const float yMid = row * rowH + 15.0f;
    const auto isGround = [&img] (float x, float y) { return img.getPixelAt ((int) x, (int) y) == ZorvColours::ground; };
    if (! isGround (boxX + 0.25f * boxW, yMid))
        return Look::filled;
    return isGround (boxX + 0.5f * boxW, yMid) ? Look::outlined : Look::dot;
}

Look laneCell (const juce::Image& img, int lane, int c) { return lookAt (img, 64.0f + c * cellW + 2.0f, cellW - 4.0f, lane); }
} // namespace

TEST (StripRow, CellsOfTheTurnOnTheGridAndWithGroove)
{
    struct Case { int sides; float svang; double turn; std::vector<int> cells; };
    const std::vector<Case> cases = {
        { 4, 0.0f, 0.5, { 0, 8, 16, 24 } },
        { 4, 0.0f, 3.99, { 0, 8, 16, 24 } },
        { 4, 0.0f, -2.5, { 0, 8, 16, 24 } },
        { 3, 0.0f, 0.0, { 0, 10, 21 } },     // 32/3 = 10.67, 64/3 = 21.33
        { 4, 1.0f, 0.5, { 0, 10, 16, 26 } }, // odd steps 0.33 of a step later: 10.64, 26.64
        { 1, 0.0f, 7.2, { 0 } },
    };
    for (const auto& c : cases)
    {
        const auto r = row (lanePatch (c.sides), c.turn, { c.svang, 0.0f, 0, 0.0f });
        EXPECT_EQ (cellsWhere (r.chop), c.cells) << c.sides << " corners, groove " << c.svang << ", turn " << c.turn;
        EXPECT_TRUE (cellsWhere (r.muted).empty());
    }

    EXPECT_TRUE (cellsWhere (row ({}, 0.5).chop).empty()) << "a lane that is off walks nothing";
}

TEST (StripRow, SpinChangesTheStepsPerTurn)
{
    struct Case { int sides; float spin; int steps; };
    const Case cases[] = { { 16, -1.0f, 18 }, { 16, 1.0f, 14 }, { 8, -1.0f, 9 }, { 8, 0.0f, 8 }, { 8, 1.0f, 7 } };
    for (const auto& c : cases)
        for (int turn = -1; turn < 3; ++turn)
        {
            // n × (1 − spin/8) steps in each turn whose step coordinates start on a whole step.
            const auto lp = lanePatch (c.sides, 0.0f, c.spin);
            const double u0 = c.sides * (turn * (1.0 - c.spin / 8.0));
            if (u0 != std::floor (u0))
                continue;
            const auto r = row (lp, turn + 0.5);
            EXPECT_EQ (r.numSteps, c.steps) << c.sides << " corners, spin " << c.spin << ", turn " << turn;
            EXPECT_EQ ((int) cellsWhere (r.chop).size(), c.steps) << "each in its own cell";
        }
}

TEST (StripRow, MutedStepsByDropoutThenConditionThenKickGuard)
{
    // Lane 1 at full chaos: the dropout draws of steps 0..7 fall below 0.3 for steps 4 and 6 (a
    // separate lowbias32 calculation). With "2:2" turn 0 fails as well; the dropout is told first.
    const nk::geo::Global chaos { 0.0f, 1.0f, 0, 0.0f };
    for (int cond : { 0, 2 })
    {
        const auto r = row (lanePatch (8, 0.0f, 0.0f, cond), 0.5, chaos, false, 4.0, false, noKicks, 1);
        int seen = 0;
        for (int i = 0; i < r.numSteps; ++i)
        {
            const auto& st = r.steps[i];
            if (st.step < 1 || st.step > 6)
                continue; // the jitter may move the outer steps across the turn's edges
            ++seen;
            const bool dropped = st.step == 4 || st.step == 6;
            const auto expected = dropped ? Strip::Mute::dropout : (cond == 2 ? Strip::Mute::condition : Strip::Mute::none);
            EXPECT_EQ (st.mute, expected) << "cond " << cond << " step " << st.step;
        }
        EXPECT_EQ (seen, 6);
    }

    // Conditions on the turn: 0 and 9 never mute, 7 mutes all without fill, 8 all with it.
    struct Case { int cond; bool fill; bool muted; };
    const Case cases[] = { { 0, false, false }, { 9, false, false }, { 9, true, false }, { 7, false, true },
                           { 7, true, false }, { 8, true, true }, { 8, false, false }, { 1, false, true } };
    for (const auto& c : cases)
    {
        const auto r = row (lanePatch (4, 0.0f, 0.0f, c.cond), 1.5, {}, c.fill);
        EXPECT_EQ (cellsWhere (c.muted ? r.muted : r.chop), (std::vector<int> { 0, 8, 16, 24 })) << c.cond << c.fill;
        EXPECT_TRUE (cellsWhere (c.muted ? r.chop : r.muted).empty()) << c.cond << c.fill;
    }

    // Kick guard on a four-beat turn: step 1 of four corners lies at sixteenth 4 (with the
    // rotation 0.25/16 turn at 4.25, with 0.35/16 turn at 4.35).
    float kicks[16] {};
    struct KickCase { float level; float rot; bool guard; bool muted; };
    const KickCase kickCases[] = { { 0.5f, 0.0f, true, true },       { 0.45f, 0.0f, true, false },
                                   { 0.5f, 0.0f, false, false },     { 0.5f, 0.015625f, true, true },
                                   { 0.5f, 0.021875f, true, false }, { 1.0f, 0.0f, true, true } };
    for (const auto& c : kickCases)
    {
        kicks[4] = c.level;
        const auto r = row (lanePatch (4, c.rot), 0.5, {}, false, 4.0, c.guard, kicks);
        ASSERT_GE (r.numSteps, 4);
        for (int i = 0; i < r.numSteps; ++i)
        {
            const bool guarded = c.muted && r.steps[i].step == 1;
            EXPECT_EQ (r.steps[i].mute, guarded ? Strip::Mute::kickGuard : Strip::Mute::none)
                << c.level << " " << c.rot << " step " << r.steps[i].step;
        }
    }

    // The kick pattern repeats every bar: on an eight-beat turn the second bar's sixteenth 20
    // reads slot 4; the dropout still comes before the kick guard.
    kicks[4] = 1.0f;
    const auto eight = row (lanePatch (8), 3.5, {}, false, 8.0, true, kicks);
    EXPECT_EQ (cellsWhere (eight.muted), (std::vector<int> { 4, 20 }));
}

TEST (StripRow, KickCellCounts)
{
    EXPECT_EQ (Strip::kickCellCount (2.0), 8);
    EXPECT_EQ (Strip::kickCellCount (4.0), 16);
    EXPECT_EQ (Strip::kickCellCount (8.0), 32);
    EXPECT_EQ (Strip::kickCellCount (16.0), 32);
}

//==============================================================================
TEST (StripPaint, LaneRowsShowChopsMutedStepsAndDots)
{
    ViewRig rig;
    rig.proc.engine.turnPosition.store (0.5);
    rig.shape (0, 4);
    rig.shape (1, 4, 0.0f, 0.0f, 1); // "1:2": turn 0 is even, it chops
    rig.shape (2, 4, 0.0f, 0.0f, 2); // "2:2": muted on turn 0
    rig.setLane (3, "fx", 8.0f);     // off

    const auto img = rig.stripImage();
    for (int c = 0; c < 32; ++c)
    {
        const bool corner = c % 8 == 0;
        EXPECT_EQ (laneCell (img, 0, c), corner ? Look::filled : Look::dot) << c;
        EXPECT_EQ (laneCell (img, 1, c), corner ? Look::filled : Look::dot) << c;
        EXPECT_EQ (laneCell (img, 2, c), corner ? Look::outlined : Look::dot) << c;
        EXPECT_EQ (laneCell (img, 3, c), Look::dot) << c;
    }

    // Colours: a chop box in the lane colour at 0.85, the empty cells' dots brighter every 8.
    const auto box = img.getPixelAt (70, 15);
    const auto expected = ZorvColours::ground.interpolatedWith (ZorvColours::sodium, 0.85f);
    EXPECT_LE (channelDistance (box, expected), 2) << box.toDisplayString (true);
    const auto box2 = img.getPixelAt (70, 45);
    EXPECT_LE (channelDistance (box2, ZorvColours::ground.interpolatedWith (ZorvColours::cold, 0.85f)), 2);

    // The label of a lane that is off: muted at half opacity, no lane colour.
    int brightest = 0;
    for (int y = 90; y < 120; ++y)
        for (int x = 0; x < 64; ++x)
            brightest = std::max (brightest, (int) img.getPixelAt (x, y).getRed());
    const int halfMuted = ZorvColours::ground.interpolatedWith (ZorvColours::muted, 0.5f).getRed();
    EXPECT_GT (brightest, ZorvColours::ground.getRed() + 10) << "the name is drawn";
    EXPECT_LE (brightest, halfMuted + 2);
}

TEST (StripPaint, ChopAndMutedStepInOneCellShowTheChop)
{
    // Full groove and chaos on 16 corners: look for a turn where a chop and a muted step share
    // a cell, then check the painted cell.
    ViewRig rig;
    rig.shape (0, 16);
    rig.set ("svang", 1.0f);
    rig.set ("kaos", 1.0f);
    const auto patch = rig.proc.readPatch();
    const nk::geo::Global g { 1.0f, 1.0f, patch.loopTurns, patch.dejavu };
    for (int turn = 0; turn < 500; ++turn)
    {
        const auto r = row (patch.lanes[0], turn + 0.5, g);
        for (int c = 0; c < 32; ++c)
            if (r.chop[c] && r.muted[c])
            {
                rig.proc.engine.turnPosition.store (turn + 0.5);
                const auto img = rig.stripImage();
                const auto look = lookAt (img, 64.0f + c * cellW + 2.0f, cellW - 4.0f, 0);
                EXPECT_EQ (look, Look::filled);
                return;
            }
    }
    FAIL() << "no shared cell found";
}

TEST (StripPaint, KickRowCellsThresholdAndLabel)
{
    ViewRig rig;
    auto& kick = rig.proc.engine.kickPatternView;
    for (auto& level : kick)
        level.store (0.0f);
    kick[0].store (1.0f);
    kick[5].store (0.5f);
    kick[15].store (0.1001f);
    kick[9].store (0.1f); // exactly the threshold: a dot

    struct Case { int takt; int cells; std::set<int> boxes; };
    const Case cases[] = { { 0, 8, { 0, 5 } },
                           { 1, 16, { 0, 5, 15 } },
                           { 2, 32, { 0, 5, 15, 16, 21, 31 } },
                           { 3, 32, { 0, 5, 15, 16, 21, 31 } } };
    for (const auto& c : cases)
    {
        rig.set ("takt", (float) c.takt);
        const auto img = rig.stripImage();
        const float kw = 452.0f / c.cells;
        for (int j = 0; j < c.cells; ++j)
        {
            const auto look = lookAt (img, 64.0f + j * kw + 2.0f, kw - 4.0f, 4);
            EXPECT_EQ (look, c.boxes.count (j) ? Look::filled : Look::dot) << c.cells << " cells, cell " << j;
        }
    }

    // Level 1 at alpha 0.85.
    rig.set ("takt", 1.0f);
    auto img = rig.stripImage();
    EXPECT_LE (channelDistance (img.getPixelAt (70, 135), ZorvColours::ground.interpolatedWith (ZorvColours::text, 0.85f)), 2);

    // Label: the text colour while the kick guard is on, muted while it is off.
    const auto brightestLabel = [] (const juce::Image& im) {
        int best = 0;
        for (int y = 120; y < 150; ++y)
            for (int x = 0; x < 64; ++x)
                best = std::max (best, (int) im.getPixelAt (x, y).getRed());
        return best;
    };
    EXPECT_NEAR (brightestLabel (img), ZorvColours::muted.getRed(), 3);
    rig.set ("kspar", 1.0f);
    img = rig.stripImage();
    EXPECT_NEAR (brightestLabel (img), ZorvColours::text.getRed(), 3);
}

TEST (StripPaint, PlayheadAtTheTurnPosition)
{
    ViewRig rig;
    rig.proc.engine.turnPosition.store (3.5);
    const auto img = rig.stripImage();
    // x = 64 + 0.5 × 452 = 290: a line 1.2 wide covers 289.4 .. 290.6.
    for (int y : { 2, 60, 148 })
    {
        EXPECT_NE (img.getPixelAt (289, y), ZorvColours::ground) << y;
        EXPECT_NE (img.getPixelAt (290, y), ZorvColours::ground) << y;
        EXPECT_EQ (img.getPixelAt (288, y), ZorvColours::ground) << y;
        EXPECT_EQ (img.getPixelAt (291, y), ZorvColours::ground) << y;
    }
}

TEST (StripPaint, EffectNamesStaySwedishInEnglish)
{
    ViewRig rig;
    rig.shape (0, 5);
    rig.setLane (0, "fx", 8.0f); // "FRYS", which the word list does translate
    rig.setLane (1, "fx", 7.0f);
    const auto swedish = rig.stripImage();
    English english;
    EXPECT_TRUE (sameImage (rig.stripImage(), swedish));
}
