#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Writes an image drawn by a test into the test build folder, to be looked at.
inline juce::File writeTestPng (const juce::Image& image, const juce::String& name)
{
    auto file = juce::File (NIRK_TEST_OUTPUT_DIR).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
    return file;
}

// A headless snapshot of a component at its own size.
inline juce::Image snapshotOf (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}
