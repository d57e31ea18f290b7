#include "ParameterWrite.h"

#include <cmath>

namespace nk
{

namespace
{
void setInGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

float rawValueAfterSetting (const juce::RangedAudioParameter& parameter, float normalised)
{
    return parameter.convertFrom0to1 (parameter.convertTo0to1 (parameter.convertFrom0to1 (normalised)));
}

void writeParameter (juce::RangedAudioParameter& parameter, float realValue)
{
    setInGesture (parameter, parameter.convertTo0to1 (realValue));
}

void writeParameterExactly (juce::RangedAudioParameter& parameter, float realValue)
{
    const float plain = parameter.convertTo0to1 (realValue);
    float chosen = plain;

    // The round trip through the normalised value can move a float by a few units in the last
    // place; search the nearest normalised neighbours, outward from the plain conversion.
    if (rawValueAfterSetting (parameter, plain) != realValue)
    {
        float below = plain, above = plain;
        for (int step = 0; step < 64; ++step)
        {
            below = std::nextafter (below, 0.0f);
            above = std::nextafter (above, 1.0f);
            if (rawValueAfterSetting (parameter, below) == realValue) { chosen = below; break; }
            if (rawValueAfterSetting (parameter, above) == realValue) { chosen = above; break; }
        }
    }

    setInGesture (parameter, chosen);
}

} // namespace nk
