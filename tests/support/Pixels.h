#pragma once

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

// True when the red, green and blue of a pixel are each within `tolerance` of the expected
// colour's (alpha is not compared).
inline ::testing::AssertionResult sameRgb (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    const int dr = std::abs ((int) actual.getRed() - (int) expected.getRed());
    const int dg = std::abs ((int) actual.getGreen() - (int) expected.getGreen());
    const int db = std::abs ((int) actual.getBlue() - (int) expected.getBlue());
    if (dr <= tolerance && dg <= tolerance && db <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true);
}
