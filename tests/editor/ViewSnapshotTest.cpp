// Pictures of the wheel and the strip with busy factory presets after the processor has run a
// drum loop for a while, written beside the test binary to be looked at.

#include "ViewRig.h"

#include "tests/engine/DrumSignal.h"

using namespace viewtest;

namespace
{
// Runs the processor on a drum loop for the given number of 512-sample blocks, updating the
// flash record from the chop counters every other block (about every 25 ms), as the main
// panel's timer does.
void runDrums (ViewRig& rig, int blocks)
{
    rig.proc.setRateAndBufferSizeDetails (44100.0, 512); // as the host does before preparing
    rig.proc.prepareToPlay (44100.0, 512);
    const nktest::DrumSignal drums;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    int64_t sample = 0;
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < 512; ++i)
            drums (sample + i, *buffer.getWritePointer (0, i), *buffer.getWritePointer (1, i));
        sample += 512;
        rig.proc.processBlock (buffer, midi);

        if (b % 2 == 1)
            for (int lane = 0; lane < 4; ++lane)
            {
                const int c = rig.proc.engine.chopCount[lane].load();
                if (c == rig.flash.laneChopSeen[lane])
                {
                    rig.flash.laneFlash[lane] = std::max (rig.flash.laneFlash[lane] - 0.125f, 0.0f);
                }
                else
                {
                    rig.flash.laneChopSeen[lane] = c;
                    rig.flash.laneFlash[lane] = 1.0f;
                }
            }
    }
}
} // namespace

TEST (ViewSnapshots, BusyPresetsAfterADrumLoop)
{
    struct Case { int preset; int blocks; };
    const Case cases[] = { { 11, 1270 }, { 33, 1389 }, { 27, 1313 } };
    for (const auto& c : cases)
    {
        ViewRig rig;
        rig.proc.applyPreset (c.preset);
        runDrums (rig, c.blocks);

        const auto wheel = rig.wheelImage();
        const auto strip = rig.stripImage();
        writePng (wheel, "wheel_preset" + juce::String (c.preset) + ".png");
        writePng (strip, "strip_preset" + juce::String (c.preset) + ".png");

        // Every lane that the preset switches on shows its chops or muted steps in its colour.
        const auto patch = rig.proc.readPatch();
        EXPECT_GT (rig.proc.engine.turnPosition.load(), 1.0);
        for (int lane = 0; lane < 4; ++lane)
        {
            if (! patch.lanes[lane].on)
                continue;
            const auto half = ZorvColours::ground.interpolatedWith (laneColour (lane), 0.5f);
            const auto most = ZorvColours::ground.interpolatedWith (laneColour (lane), 0.85f);
            int inColour = 0;
            for (int y = lane * 30 + 8; y < lane * 30 + 23; ++y)
                for (int x = 64; x < 516; ++x)
                    inColour += channelDistance (strip.getPixelAt (x, y), half) < 30
                                || channelDistance (strip.getPixelAt (x, y), most) < 30;
            EXPECT_GT (inColour, 0) << "preset " << c.preset << " lane " << lane;
        }
    }
}
