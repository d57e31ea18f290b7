#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's typeface. Its layout gives each text the room it takes in Arial or Helvetica, so
// the face is named rather than left to the system: Liberation Sans has the same widths, and the
// sans-serif a system lists first may be wider (DejaVu Sans or Verdana on Linux) and wrap or cut
// the texts of boxes and buttons. Where Liberation Sans is not installed the system's default
// sans-serif stands in, since a named face that is missing would draw no glyphs at all.
inline const juce::String& uiTypefaceName()
{
    static const juce::String name = [] {
        const juce::String wanted ("Liberation Sans");
        return juce::Font::findAllTypefaceNames().contains (wanted) ? wanted : juce::Font::getDefaultSansSerifFontName();
    }();
    return name;
}

// Every font of the editor is made here: the editor's typeface at a height, plain or bold,
// optionally squeezed horizontally.
inline juce::Font uiFont (float height, bool bold, float horizontalScale = 1.0f)
{
    juce::Font f (uiTypefaceName(), height, bold ? juce::Font::bold : juce::Font::plain);
    if (horizontalScale != 1.0f)
        f.setHorizontalScale (horizontalScale);
    return f;
}
