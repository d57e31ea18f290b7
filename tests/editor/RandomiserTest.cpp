/*
 * Tests nk::randomiseLaneShape and nk::randomiseWholeState on a NirkProcessor. GestureCounter
 * listens to every parameter and counts begin and end gestures per ID, so each roll shows which
 * parameters were written and how often. allValues takes every parameter in nk::paramIds order, so
 * untouched values can be compared before and after. Each roll's results are checked against
 * ranges with a small tolerance, and hundreds of seeded rolls check how often values occur. Equal
 * seeds must give equal states.
 */
#include "editor/widgets/Randomiser.h"
#include "processor/ParameterLayout.h"
#include "tests/editor/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace widgettest;

namespace
{
// Counts change gestures (begin and end) per parameter ID.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers with every parameter on construction and unregisters on destruction, so a counter
    // made inside a roll counts only that roll.
    explicit GestureCounter (NirkProcessor& p) : proc (p)
    {
        for (auto* parameter : proc.getParameters())
            parameter->addListener (this);
    }
    ~GestureCounter() override
    {
        for (auto* parameter : proc.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        // The listener index is the position in getParameters, which maps the gesture back to a
        // parameter ID.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (proc.getParameters()[index]);
        (starting ? begins : ends)[parameter->getParameterID()]++;
    }

    NirkProcessor& proc;
    std::map<juce::String, int> begins, ends;
};

// Tolerance for bounds such as 0.95 that a float holds only approximately.
constexpr float eps = 1e-5f;

::testing::AssertionResult within (float v, float low, float high)
{
    if (v >= low - eps && v <= high + eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << v << " outside " << low << ".." << high;
}

// 0, or a value in low..high.
::testing::AssertionResult zeroOr (float v, float low, float high)
{
    if (v == 0.0f)
        return ::testing::AssertionSuccess();
    return within (v, low, high);
}

// Divides by the step and checks the quotient is near a whole number: 0.3125 / 0.0625 = 5 passes.
bool isMultipleOf (float v, float step) { return std::abs (v / step - std::round (v / step)) < 1e-3f; }

// The six per-lane parameters the lane die is allowed to write.
const char* const shapeNames[] = { "sides", "rot", "spin", "amt", "tone", "len" };

// The ranges the lane die promises for a lane's shape.
void expectMusicalShape (NirkProcessor& proc, int lane)
{
    const float sides = raw (proc, nk::lid (lane, "sides"));
    EXPECT_TRUE (within (sides, 2.0f, 12.0f));
    const float rot = raw (proc, nk::lid (lane, "rot"));
    // Rotation lies in sixteenths of a turn from 0 to 15/16.
    EXPECT_TRUE (within (rot, 0.0f, 15.0f / 16.0f));
    EXPECT_TRUE (isMultipleOf (rot, 1.0f / 16.0f)) << rot;
    const float spin = raw (proc, nk::lid (lane, "spin"));
    // Spin is either still or 0.1 to 0.5 in either direction, in steps of 0.05.
    EXPECT_TRUE (zeroOr (std::abs (spin), 0.1f, 0.5f));
    EXPECT_TRUE (isMultipleOf (spin, 0.05f)) << spin;
    EXPECT_TRUE (within (raw (proc, nk::lid (lane, "amt")), 0.5f, 0.95f));
    EXPECT_TRUE (within (raw (proc, nk::lid (lane, "tone")), 0.1f, 0.9f));
    EXPECT_TRUE (within (raw (proc, nk::lid (lane, "len")), 0.2f, 0.7f));
}

std::vector<float> allValues (NirkProcessor& proc)
{
    std::vector<float> v;
    for (const auto& id : nk::paramIds())
        v.push_back (raw (proc, id));
    return v;
}
} // namespace

TEST (Randomiser, LaneShapeWritesOnlyTheShapeOnceEachWithinRanges)
{
    NirkProcessor proc;
    std::map<int, int> sidesSeen;
    int spinZero = 0, rotZero = 0;
    const int rolls = 400;
    juce::Random random (20240611);
    for (int roll = 1; roll <= rolls; ++roll)
    {
        // roll % 4 cycles through lanes 1, 2, 3, 0, so each lane gets 100 of the 400 rolls.
        const int lane = roll % 4;
        const auto before = allValues (proc);
        // A fresh counter per roll, made after the before-values are taken.
        GestureCounter gestures (proc);
        nk::randomiseLaneShape (proc, lane, random);

        const auto after = allValues (proc);
        const auto& ids = nk::paramIds();
        for (size_t i = 0; i < ids.size(); ++i)
        {
            bool isShape = false;
            for (auto* name : shapeNames)
                isShape = isShape || ids[i] == nk::lid (lane, name);
            if (isShape)
            {
                // Each shape parameter gets exactly one begin and one end.
                EXPECT_EQ (gestures.begins[ids[i]], 1) << ids[i];
                EXPECT_EQ (gestures.ends[ids[i]], 1) << ids[i];
            }
            else
            {
                EXPECT_EQ (after[i], before[i]) << ids[i] << " roll " << roll;
                EXPECT_EQ (gestures.begins[ids[i]], 0) << ids[i];
            }
        }
        expectMusicalShape (proc, lane);
        sidesSeen[(int) raw (proc, nk::lid (lane, "sides"))]++;
        spinZero += raw (proc, nk::lid (lane, "spin")) == 0.0f ? 1 : 0;
        rotZero += raw (proc, nk::lid (lane, "rot")) == 0.0f ? 1 : 0;
    }

    // Every corner count from 2 to 12 turns up; the common ones more than the odd large ones.
    EXPECT_EQ (sidesSeen.size(), 11u);
    EXPECT_GT (sidesSeen[4], sidesSeen[11]);
    EXPECT_GT (sidesSeen[8], sidesSeen[9]);
    // Spin mostly still (about 65 %), rotation often square on the turn (about 40 %).
    EXPECT_GT (spinZero, rolls / 2);
    EXPECT_LT (spinZero, rolls * 8 / 10);
    EXPECT_GT (rotZero, rolls / 4);
    EXPECT_LT (rotZero, rolls * 55 / 100);
}

TEST (Randomiser, SameSeedSameShapeAndBadLaneChangesNothing)
{
    NirkProcessor a, b;
    juce::Random ra (77), rb (77);
    nk::randomiseLaneShape (a, 2, ra);
    nk::randomiseLaneShape (b, 2, rb);
    EXPECT_EQ (allValues (a), allValues (b));

    const auto before = allValues (a);
    GestureCounter gestures (a);
    // Lanes -1 and 4 lie outside 0..3: they must write nothing and start no gesture.
    for (int lane : { -1, 4 })
        nk::randomiseLaneShape (a, lane, ra);
    EXPECT_EQ (allValues (a), before);
    EXPECT_TRUE (gestures.begins.empty());
}

TEST (Randomiser, WholeStateIsMusicalAndLeavesFillMixAndOutputAlone)
{
    NirkProcessor proc;
    // fyll, mix and ut are set away from their starting values first, so leaving them untouched is
    // visible.
    set (proc, "fyll", 1.0f);
    set (proc, "mix", 0.6f);
    set (proc, "ut", -3.0f);

    std::map<int, int> playingCount, fxSeen;
    int lanesDrawn = 0, alltid = 0;
    const int rolls = 300;
    juce::Random random (99);
    for (int roll = 1; roll <= rolls; ++roll)
    {
        // Set before each roll, so every roll has to reset it to -1.
        proc.currentPreset.store (5);
        GestureCounter gestures (proc);
        nk::randomiseWholeState (proc, random);

        EXPECT_EQ (proc.currentPreset.load(), -1);
        EXPECT_EQ (raw (proc, "fyll"), 1.0f);
        EXPECT_NEAR (raw (proc, "mix"), 0.6f, eps);
        EXPECT_NEAR (raw (proc, "ut"), -3.0f, eps);
        for (const auto& id : nk::paramIds())
        {
            const bool untouched = id == "fyll" || id == "mix" || id == "ut";
            // Every parameter except these three gets exactly one gesture pair per roll.
            EXPECT_EQ (gestures.begins[id], untouched ? 0 : 1) << id;
            EXPECT_EQ (gestures.ends[id], untouched ? 0 : 1) << id;
        }

        int playing = 0;
        bool steady = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const bool on = raw (proc, nk::lid (lane, "on")) > 0.5f;
            const int cond = (int) raw (proc, nk::lid (lane, "cond"));
            const int fx = (int) raw (proc, nk::lid (lane, "fx"));
            EXPECT_TRUE (within ((float) fx, 0, 8));
            EXPECT_TRUE (within ((float) cond, 0, 9));
            playing += on ? 1 : 0;
            // At least one lane must be both on and on condition 0.
            steady = steady || (on && cond == 0);
            fxSeen[fx]++;
            alltid += cond == 0 ? 1 : 0;
            ++lanesDrawn;
            expectMusicalShape (proc, lane);
        }
        EXPECT_GE (playing, 1) << "roll " << roll;
        EXPECT_TRUE (steady) << "a playing lane chops on every turn, roll " << roll;
        playingCount[playing]++;

        EXPECT_TRUE (within (raw (proc, "takt"), 0, 3));
        EXPECT_TRUE (zeroOr (raw (proc, "svang"), 0.1f, 0.6f));
        EXPECT_TRUE (zeroOr (raw (proc, "kaos"), 0.05f, 0.4f));
        EXPECT_TRUE (within (raw (proc, "makro"), 0.4f, 0.65f));
        const float loop = raw (proc, "loop");
        EXPECT_TRUE (within (loop, 0, 5));
        // dejavu is 0 exactly when loop is 0; otherwise it lies in 0.5..1.
        EXPECT_TRUE (loop == 0.0f ? raw (proc, "dejavu") == 0.0f : (bool) within (raw (proc, "dejavu"), 0.5f, 1.0f)) << "dejavu";
        EXPECT_TRUE (within (raw (proc, "pelmfyll"), 0, 4));
        EXPECT_TRUE (zeroOr (raw (proc, "pump"), 0.2f, 0.7f));
    }

    // Mostly two or three lanes; every effect appears; the condition mostly ALLTID.
    EXPECT_GT (playingCount[2] + playingCount[3], rolls / 2);
    EXPECT_GT (playingCount[1], 0);
    EXPECT_GT (playingCount[4], 0);
    // All nine effects, 0 to 8, appear over the 1200 lanes drawn.
    EXPECT_EQ (fxSeen.size(), 9u);
    EXPECT_GT (alltid, lanesDrawn / 2);
}

TEST (Randomiser, WholeStateSameSeedSameState)
{
    NirkProcessor a, b;
    juce::Random ra (1234), rb (1234);
    nk::randomiseWholeState (a, ra);
    nk::randomiseWholeState (b, rb);
    EXPECT_EQ (allValues (a), allValues (b));
    NirkProcessor fresh;
    // The roll must differ from a fresh processor's defaults, so equal results cannot come from
    // both rolls doing nothing.
    EXPECT_NE (allValues (a), allValues (fresh));
}
