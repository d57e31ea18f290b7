#pragma once

// A processor with a wheel and a strip at their real sizes, for headless view tests: the
// parameters are written through the host-notifying path and the engine's published values
// are set directly, so a test shows the views exactly the state it wants.

#include "editor/look/EditorColours.h"
#include "editor/look/Fonts.h"
#include "editor/look/ZorvLnF.h"
#include "editor/views/FlashState.h"
#include "editor/views/Strip.h"
#include "editor/views/Wheel.h"
#include "language/Lage.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace viewtest
{

struct ViewRig
{
    NirkProcessor proc;
    FlashState flash;
    ZorvLnF lnf;
    Wheel wheel { proc, &flash };
    Strip strip { proc };

    ViewRig()
    {
        wheel.setBounds (0, 0, 528, 480);
        strip.setBounds (0, 0, 516, 150);
        wheel.setLookAndFeel (&lnf);
        strip.setLookAndFeel (&lnf);
        for (int lane = 0; lane < 4; ++lane)
            setLane (lane, "on", 0.0f);
        set ("kaos", 0.0f);
        set ("svang", 0.0f);
        set ("makro", 0.5f);
        set ("dejavu", 0.0f);
        proc.engine.turnPosition.store (0.0);
        proc.hostPlaying.store (true);
    }

    ~ViewRig()
    {
        wheel.setLookAndFeel (nullptr);
        strip.setLookAndFeel (nullptr);
    }

    void set (const juce::String& id, float value) { nk::writeParameter (*proc.apvts.getParameter (id), value); }
    void setLane (int lane, const char* name, float value) { set (nk::lid (lane, name), value); }

    // A lane switched on with a shape; everything else of it as it stands.
    void shape (int lane, int sides, float rot = 0.0f, float spin = 0.0f, int cond = 0)
    {
        setLane (lane, "on", 1.0f);
        setLane (lane, "sides", (float) sides);
        setLane (lane, "rot", rot);
        setLane (lane, "spin", spin);
        setLane (lane, "cond", (float) cond);
    }

    // The component painted over the ground colour, as it sits on its panel.
    static juce::Image snapshot (juce::Component& c)
    {
        juce::Image img (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (img);
        g.fillAll (ZorvColours::ground);
        c.paintEntireComponent (g, true);
        return img;
    }
    juce::Image wheelImage() { return snapshot (wheel); }
    juce::Image stripImage() { return snapshot (strip); }
};

// A lane that is on, with a shape and a condition.
inline nk::LanePatch lanePatch (int sides, float rot = 0.0f, float spin = 0.0f, int cond = 0)
{
    nk::LanePatch lp;
    lp.on = true;
    lp.sides = sides;
    lp.rot = rot;
    lp.spin = spin;
    lp.cond = cond;
    return lp;
}

// The language flags are process-wide; a test that switches to English puts Swedish back.
struct English
{
    English() { sprak::laddat() = true; sprak::lage() = true; }
    ~English() { sprak::lage() = false; }
};

inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The smallest rectangle that holds every pixel in which two images differ (empty if none).
inline juce::Rectangle<int> differingArea (const juce::Image& a, const juce::Image& b)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

// A copy of an image with a text drawn over it as the views draw their texts.
inline juce::Image withText (const juce::Image& base, const juce::String& text, juce::Rectangle<float> box,
                             const juce::Font& font, juce::Colour colour,
                             juce::Justification just = juce::Justification::centred)
{
    auto img = base.createCopy();
    juce::Graphics g (img);
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, box, just, true);
    return img;
}

inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()), std::abs ((int) a.getAlpha() - (int) b.getAlpha()) });
}

// Where the test binary writes images to be looked at.
inline juce::File outputFile (const juce::String& name)
{
    return juce::File (NIRK_TEST_OUTPUT_DIR).getChildFile (name);
}

inline void writePng (const juce::Image& img, const juce::String& name)
{
    const auto file = outputFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (img, out);
}

} // namespace viewtest
