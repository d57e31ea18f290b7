#include "engine/StepGeometry.h"

#include <gtest/gtest.h>

using namespace nk;
using namespace nk::geo;

// Expected hash values were computed with an independent Python transcription of the
// published lowbias32 and the step-hash recipe, not with this code.
TEST (StepHash, Lowbias32KnownValues)
{
    struct Case { uint32_t in, out; };
    const Case cases[] = {
        { 0u, 0u },
        { 1u, 1753845952u },
        { 2u, 3507691905u },
        { 0xFFFFFFFFu, 1734902346u },
        { 12345u, 2435775735u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lowbias32 (c.in), c.out) << c.in;
}

TEST (StepHash, StepRandomKnownValuesAndRange)
{
    struct Case { int lane; uint32_t stream, id; float expected; };
    const Case cases[] = {
        { 0, 11, 0, 0.3994840979576111f },
        { 1, 23, 5, 0.38088715076446533f },
        { 3, 37, 0xFFFFFFFFu, 0.8233212232589722f },
        { 2, 99, 1000000007u, 0.1509804129600525f },
        { 0, 11, 7, 0.12493938207626343f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (stepRandom (c.lane, c.stream, c.id), c.expected) << c.lane << " " << c.stream << " " << c.id;
        EXPECT_EQ (stepRandomKeyed (streamKey (c.lane, c.stream), c.id), c.expected);
    }

    // Pure: the same inputs always give the same value; different lanes look independent.
    EXPECT_EQ (stepRandom (2, 23, 77), stepRandom (2, 23, 77));
    EXPECT_NE (stepRandom (0, 23, 77), stepRandom (1, 23, 77));

    for (uint32_t id = 0; id < 20000; ++id)
    {
        const float r = stepRandom (1, 37, id * 2654435761u);
        ASSERT_GE (r, 0.0f);
        ASSERT_LT (r, 1.0f);
    }
}

TEST (StepGeometry, FloorDivAndModOnNegatives)
{
    struct Case { int64_t n, d, div, mod; };
    const Case cases[] = {
        { 7, 4, 1, 3 }, { -1, 4, -1, 3 }, { -4, 4, -1, 0 }, { -5, 4, -2, 3 },
        { 0, 3, 0, 0 }, { -1, 1, -1, 0 }, { -17, 16, -2, 15 }, { 16, 16, 1, 0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (floorDiv (c.n, c.d), c.div) << c.n << "/" << c.d;
        EXPECT_EQ (floorMod (c.n, c.d), c.mod) << c.n << "%" << c.d;
    }
}

TEST (StepGeometry, NoGrooveNoChaosGivesTheStepItself)
{
    const Global g { 0.0f, 0.0f, 0, 0.0f };
    for (int lane = 0; lane < 4; ++lane)
        for (int64_t k = -40; k <= 40; ++k)
            EXPECT_EQ (hitPos (lane, k, Shape { 5 }, g), static_cast<double> (k));
}

TEST (StepGeometry, GrooveDelaysOddStepsOnly)
{
    const Global g { 1.0f, 0.0f, 0, 0.0f };
    for (int64_t k = -9; k <= 9; ++k)
    {
        const double expected = (k % 2 != 0) ? static_cast<double> (k) + 0.33 : static_cast<double> (k);
        EXPECT_EQ (hitPos (1, k, Shape { 4 }, g), expected) << k;
    }
}

TEST (StepGeometry, HitPosWithChaosGrooveAndDejaVu)
{
    // Values from the independent transcription: jitter in float, groove in double.
    EXPECT_DOUBLE_EQ (hitPos (0, -3, Shape { 4 }, Global { 0.5f, 0.8f, 0, 0.0f }), -2.739869183897972);
    EXPECT_DOUBLE_EQ (hitPos (1, 5, Shape { 4 }, Global { 0.0f, 1.0f, 0, 0.0f }), 5.266774952411652);
    // DÉJÀ VU at amount 1 over 2 turns of a triangle: steps -7 and -1 share identity 1000000012.
    const Global dv { 0.25f, 0.6f, 2, 1.0f };
    EXPECT_EQ (stepIdentity (2, -7, Shape { 3 }, dv), 1000000012);
    EXPECT_EQ (stepIdentity (2, -1, Shape { 3 }, dv), 1000000012);
    EXPECT_DOUBLE_EQ (hitPos (2, -7, Shape { 3 }, dv), -6.823581601977349);
    EXPECT_DOUBLE_EQ (hitPos (2, -1, Shape { 3 }, dv), -0.8235816019773483);
}

TEST (StepGeometry, ChaosJitterStaysWithinAThirdOfAStep)
{
    const Global g { 0.0f, 1.0f, 0, 0.0f };
    for (int64_t k = -500; k < 500; ++k)
    {
        const double d = hitPos (3, k, Shape { 16 }, g) - static_cast<double> (k);
        ASSERT_LE (d, 0.35);
        ASSERT_GE (d, -0.35);
    }
}

TEST (StepGeometry, DejaVuOffNeverChangesTheIdentity)
{
    for (const Global g : { Global { 0.3f, 0.7f, 0, 1.0f }, Global { 0.3f, 0.7f, 4, 0.0f } })
        for (int64_t k = -30; k < 30; ++k)
            EXPECT_EQ (stepIdentity (1, k, Shape { 5 }, g), k);
}

TEST (StepGeometry, DejaVuFullAmountRepeatsEveryLoop)
{
    // With amount 1 step k and step k + L·s share every draw, negative steps included.
    for (int loop : { 1, 2, 4, 8, 16 })
        for (int sides : { 1, 3, 7, 16 })
        {
            const Global g { 0.4f, 0.9f, loop, 1.0f };
            const Shape shape { sides };
            for (int64_t k = -3 * loop * sides; k < 3 * loop * sides; ++k)
            {
                const int64_t next = k + static_cast<int64_t> (loop) * sides;
                ASSERT_EQ (stepIdentity (0, k, shape, g), stepIdentity (0, next, shape, g));
                // Same jitter: the times differ by exactly the step distance (groove follows k's parity,
                // and k, next have the same parity only when loop·sides is even).
                if ((loop * sides) % 2 == 0)
                {
                    ASSERT_NEAR (hitPos (0, next, shape, g) - hitPos (0, k, shape, g),
                                 static_cast<double> (loop * sides), 1e-9);
                }
            }
        }
}

TEST (StepGeometry, OneCornerLoopIdentity)
{
    const Global g { 0.0f, 0.5f, 4, 1.0f };
    for (int64_t k = -10; k < 10; ++k)
        EXPECT_EQ (stepIdentity (1, k, Shape { 1 }, g), floorMod (k, 4) + loopIdentityBase) << k;
}

TEST (StepGeometry, PartialAmountUsesAFixedDrawPerRealStep)
{
    const Global g { 0.0f, 0.5f, 2, 0.5f };
    int looped = 0;
    for (int64_t k = 0; k < 4000; ++k)
    {
        const int64_t id = stepIdentity (0, k, Shape { 4 }, g);
        const bool expectLoop = stepRandom (0, streamDejaVu, static_cast<uint32_t> (k)) < 0.5f;
        EXPECT_EQ (id != k, expectLoop);
        looped += expectLoop ? 1 : 0;
    }
    EXPECT_NEAR (looped / 4000.0, 0.5, 0.05);
}

TEST (StepGeometry, IdentitiesEqualInLow32BitsDrawAlike)
{
    const int64_t a = 5;
    const int64_t b = 5 + (int64_t (1) << 32);
    EXPECT_EQ (stepRandom (2, streamDropout, static_cast<uint32_t> (a)),
               stepRandom (2, streamDropout, static_cast<uint32_t> (b)));
}

TEST (StepGeometry, ConditionsOnRealTurns)
{
    // turn → {1:2, 2:2, 1:4, 2:4, 3:4, 4:4}
    struct Case { int64_t turn; bool pass[6]; };
    const Case cases[] = {
        { 0, { true, false, true, false, false, false } },
        { 1, { false, true, false, true, false, false } },
        { 2, { true, false, false, false, true, false } },
        { 3, { false, true, false, false, false, true } },
        { -1, { false, true, false, false, false, true } },
        { -4, { true, false, true, false, false, false } },
    };
    for (const auto& c : cases)
        for (int cond = 1; cond <= 6; ++cond)
            EXPECT_EQ (conditionAllows (cond, c.turn, false), c.pass[cond - 1]) << "turn " << c.turn << " cond " << cond;

    for (bool fill : { false, true })
    {
        EXPECT_TRUE (conditionAllows (condAlways, 3, fill));
        EXPECT_EQ (conditionAllows (condFill, 3, fill), fill);
        EXPECT_EQ (conditionAllows (condNotFill, 3, fill), ! fill);
        EXPECT_TRUE (conditionAllows (condNeighbour, 3, fill));
        EXPECT_TRUE (conditionAllows (42, 3, fill));
        EXPECT_TRUE (conditionAllows (-1, 3, fill));
    }
}

TEST (StepGeometry, StepCoordinate)
{
    EXPECT_EQ (stepCoordinate (1.0, 0.0f, 0.0f, 4), 4.0);
    EXPECT_EQ (stepCoordinate (2.0, 0.25f, 0.0f, 4), 7.0);
    EXPECT_EQ (stepCoordinate (1.0, 0.0f, 1.0f, 8), 7.0);   // seven eighths of the corners per turn
    EXPECT_EQ (stepCoordinate (1.0, 0.0f, -1.0f, 8), 9.0);  // nine eighths
    // Evaluated as s × ((t − rot) + (spin × t) × (−0.125)): the factored forms
    // s × (t × (1 − spin/8) − rot) and s·t·(1 − spin/8) − s·rot round differently here.
    EXPECT_EQ (stepCoordinate (0.3, 0.1f, -0.7f, 7), 0x1.9570a39cccccdp+0);
    EXPECT_EQ (stepCoordinate (0.3, 0.3f, -0.7f, 5), 0x1.0cccc47fffffep-3);
    // Rises with t for every spin.
    for (float spin : { -1.0f, -0.3f, 0.0f, 0.7f, 1.0f })
        EXPECT_LT (stepCoordinate (3.0, 0.1f, spin, 5), stepCoordinate (3.001, 0.1f, spin, 5));
}

TEST (EffectiveChaos, ClampsAndAddsMacroAndFill)
{
    struct Case { float kaos, makro; bool fill; float expected; };
    const Case cases[] = {
        { 0.0f, 0.5f, false, 0.0f },
        { 0.0f, 0.5f, true, 0.35f },
        { 0.2f, 0.8f, false, 0.2f + 0.2f * 1.5f },
        { 0.5f, 1.0f, true, 1.0f },
        { 1.0f, 1.0f, true, 1.0f },
        { -0.5f, 0.0f, false, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (effectiveChaos (c.kaos, c.makro, c.fill), c.expected, 1e-6f);

    // In single precision, fill term + (macro term + chaos): adding the fill to the chaos
    // first, or to the macro term first, gives 0x1.147aep-1 instead.
    EXPECT_EQ (effectiveChaos (0.01f, 0.72f, true), 0x1.147ae2p-1f);
}
