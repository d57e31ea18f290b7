#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"

#include <gtest/gtest.h>

TEST (ParameterWrite, ExactWriteBringsBackAnyValueTheParameterHeld)
{
    // Values taken from one processor's parameters (set through random normalised values, as
    // a host would) are written into another: each comes back bit for bit.
    NirkProcessor source, target;
    juce::Random r (77);
    int inexactPlainWrites = 0;

    for (int round = 0; round < 200; ++round)
        for (const auto& id : nk::paramIds())
        {
            auto* from = source.apvts.getParameter (id);
            auto* to = target.apvts.getParameter (id);
            from->setValueNotifyingHost (r.nextFloat());
            const float value = source.apvts.getRawParameterValue (id)->load();

            nk::writeParameter (*to, value);
            inexactPlainWrites += target.apvts.getRawParameterValue (id)->load() != value ? 1 : 0;

            nk::writeParameterExactly (*to, value);
            ASSERT_EQ (target.apvts.getRawParameterValue (id)->load(), value) << id << " " << value;
        }

    // The plain conversion alone does not always come back exactly: the reason for the search.
    EXPECT_GT (inexactPlainWrites, 0);
}

TEST (ParameterWrite, ValuesOutsideTheRangeAreClampedAndSnapped)
{
    NirkProcessor p;
    struct Case { const char* id; float value, expected; };
    const Case cases[] = {
        { "l1_sides", 40.0f, 16.0f }, { "l1_sides", -3.0f, 1.0f }, { "l1_sides", 6.4f, 6.0f },
        { "l2_fx", 8.6f, 8.0f }, { "ut", 30.0f, 12.0f }, { "ut", -99.0f, -24.0f },
        { "l3_len", 0.0f, 0.02f }, { "mix", 2.0f, 1.0f }, { "fyll", 0.7f, 1.0f }, { "l4_spin", -5.0f, -1.0f },
    };
    for (const auto& c : cases)
        for (auto write : { nk::writeParameter, nk::writeParameterExactly })
        {
            write (*p.apvts.getParameter (c.id), c.value);
            EXPECT_EQ (p.apvts.getRawParameterValue (c.id)->load(), c.expected) << c.id << " " << c.value;
        }
}
