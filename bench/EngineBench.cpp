#include "engine/Engine.h"
#include "engine/StepGeometry.h"

#include <benchmark/benchmark.h>

// Cost of the step-time function that the scheduler and both views evaluate per corner.
static void BM_HitPos (benchmark::State& state)
{
    const nk::geo::Global g { 0.3f, 0.7f, 4, 0.8f };
    const nk::geo::Shape shape { 7 };
    int64_t k = -1000;
    for (auto _ : state)
        benchmark::DoNotOptimize (nk::geo::hitPos (2, k++, shape, g));
}
BENCHMARK (BM_HitPos);

BENCHMARK_MAIN();
