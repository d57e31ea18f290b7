#pragma once

#include <juce_graphics/juce_graphics.h>

// Every font of the editor is made here: the default typeface at a height, plain or bold,
// optionally squeezed horizontally.
inline juce::Font uiFont (float height, bool bold, float horizontalScale = 1.0f)
{
    juce::Font f (height, bold ? juce::Font::bold : juce::Font::plain);
    if (horizontalScale != 1.0f)
        f.setHorizontalScale (horizontalScale);
    return f;
}
