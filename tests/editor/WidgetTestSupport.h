#pragma once

// Small helpers shared by the widget tests: parameter access on a processor, colour and image
// comparison, a text line drawn the way a widget should draw it, and a repaint recorder.

#include "editor/look/Fonts.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterWrite.h"
#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace widgettest
{
inline float raw (NirkProcessor& proc, const juce::String& id)
{
    return proc.apvts.getRawParameterValue (id)->load();
}

inline void set (NirkProcessor& proc, const juce::String& id, float value)
{
    nk::writeParameter (*proc.apvts.getParameter (id), value);
}

// src over dst at the given alpha byte, by the usual blend.
inline juce::Colour over (juce::Colour dst, juce::Colour src, int alpha)
{
    const float a = (float) alpha / 255.0f;
    const auto mix = [a] (int s, int d) { return (juce::uint8) std::lround ((float) s * a + (float) d * (1.0f - a)); };
    return juce::Colour (mix (src.getRed(), dst.getRed()), mix (src.getGreen(), dst.getGreen()),
                         mix (src.getBlue(), dst.getBlue()));
}

// True when the area of `actual` equals `expected` (of the area's size) pixel for pixel, within
// a few levels per channel: text drawn at another whole-pixel offset can round its edge
// coverage one level differently.
inline ::testing::AssertionResult sameArea (const juce::Image& actual, juce::Rectangle<int> area, const juce::Image& expected)
{
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= 4 && sameRgb (a, b, 4);
    };
    int differing = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (! near (actual.getPixelAt (area.getX() + x, area.getY() + y), expected.getPixelAt (x, y)))
                ++differing;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ in " << area.toString();
}

// A single line of text drawn centred, with an ellipsis when too long, on a transparent image.
inline juce::Image centredLine (int w, int h, const juce::String& text, float fontHeight, bool bold, juce::Colour colour)
{
    juce::Image img (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
    juce::Graphics g (img);
    g.setColour (colour);
    g.setFont (uiFont (fontHeight, bold));
    g.drawText (text, 0, 0, w, h, juce::Justification::centred, true);
    return img;
}

// Counts the component's own whole-area repaints (a child's repaint reaches it as a partial
// invalidation and is not counted). Owned by the component once installed.
struct RepaintRecorder : juce::CachedComponentImage
{
    int whole = 0;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++whole; return true; }
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

    static RepaintRecorder& install (juce::Component& c)
    {
        auto* r = new RepaintRecorder();
        c.setCachedComponentImage (r);
        r->whole = 0; // installing repaints once
        return *r;
    }
};
} // namespace widgettest
