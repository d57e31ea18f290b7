// One paint of the wheel and one of the strip at their sizes in the editor, with all four
// lanes at 16 corners, chaos, groove and DÉJÀ VU, and a learned kick pattern.

#include "editor/look/ZorvColours.h"
#include "editor/views/FlashState.h"
#include "editor/views/Strip.h"
#include "editor/views/Wheel.h"
#include "processor/NirkProcessor.h"
#include "processor/ParameterLayout.h"
#include "processor/ParameterWrite.h"

#include <benchmark/benchmark.h>

namespace
{
// A shared fixture of one processor and both views, set up once in a busy state. Members are built
// in declaration order, so proc and flash exist before wheel and strip take references to them.
struct BusyViews
{
    NirkProcessor proc;
    FlashState flash;
    Wheel wheel { proc, &flash };
    Strip strip { proc };

    BusyViews()
    {
        // Writes each value through the parameter object looked up by its ID.
        const auto set = [this] (const juce::String& id, float v) { nk::writeParameter (*proc.apvts.getParameter (id), v); };
        for (int lane = 0; lane < 4; ++lane)
        {
            set (nk::lid (lane, "on"), 1.0f);
            set (nk::lid (lane, "sides"), 16.0f);
            // Spin alternates between -1 and 0.4, rotation steps from 0 to 0.3 and flash steps
            // from 0.25 to 1.0, so each lane draws differently.
            set (nk::lid (lane, "spin"), lane % 2 == 0 ? -1.0f : 0.4f);
            set (nk::lid (lane, "rot"), 0.1f * (float) lane);
            flash.laneFlash[lane] = 0.25f * (float) (lane + 1);
        }
        set ("svang", 0.5f);
        set ("kaos", 0.6f);
        set ("loop", 2.0f);
        set ("dejavu", 0.7f);
        set ("kspar", 1.0f);
        set ("takt", 1.0f);
        // No audio runs here, so the engine's atomics are stored to directly.
        proc.engine.turnPosition.store (12.37);
        proc.engine.pumpView.store (0.5f);
        proc.engine.heldGlobalEffectView.store (36);
        proc.engine.fillActive.store (true);
        // Sixteen steps with 0.9 on steps 0, 4, 8 and 12 and 0.05 elsewhere.
        for (int i = 0; i < 16; ++i)
            proc.engine.kickPatternView[i].store (i % 4 == 0 ? 0.9f : 0.05f);
        // These are the sizes NirkContent gives the views. Its 540 × 492 wheel panel reduced by 6
        // on each side is 528 × 480, and its 540 × 170 strip panel reduced by 12 and 10 is 516 ×
        // 150.
        wheel.setBounds (0, 0, 528, 480);
        strip.setBounds (0, 0, 516, 150);
    }
};

BusyViews& views()
{
    // Built on first use; the wheel and strip benchmarks pass views().wheel or views().strip as an
    // argument, so there construction happens before the timed loop.
    static BusyViews v;
    return v;
}

void paintInto (benchmark::State& state, juce::Component& c)
{
    // The background is filled once, outside the timed loop; each later paint draws over the
    // previous one.
    juce::Image img (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics (img).fillAll (ZorvColours::ground);
    for (auto _ : state)
    {
        // A new context per iteration, so each paint starts from a fresh clip and transform.
        juce::Graphics g (img);
        c.paint (g);
        benchmark::DoNotOptimize (img.getPixelAt (0, 0));
    }
}

void BM_WheelPaint (benchmark::State& state) { paintInto (state, views().wheel); }
void BM_StripPaint (benchmark::State& state) { paintInto (state, views().strip); }
void BM_WheelAndStripPaint (benchmark::State& state)
{
    juce::Image wheelImg (juce::Image::ARGB, 528, 480, true), stripImg (juce::Image::ARGB, 516, 150, true);
    juce::Graphics (wheelImg).fillAll (ZorvColours::ground);
    juce::Graphics (stripImg).fillAll (ZorvColours::ground);
    // Here views() is called inside the loop, so if this benchmark runs alone, its first iteration
    // also builds the shared views.
    for (auto _ : state)
    {
        {
            // The wheel's context is scoped so it is gone before the strip's is made.
            juce::Graphics g (wheelImg);
            views().wheel.paint (g);
        }
        juce::Graphics g (stripImg);
        views().strip.paint (g);
        benchmark::DoNotOptimize (stripImg.getPixelAt (0, 0));
    }
}
} // namespace

BENCHMARK (BM_WheelPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StripPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WheelAndStripPaint)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // JUCE's GUI support must exist before any component, image or font is made, and it stays
    // alive until the benchmarks finish.
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
