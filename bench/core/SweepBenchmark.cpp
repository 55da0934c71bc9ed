// The whole default sweep (51 compositions on 2000 x 2000, window 5 x 5), the fast core against
// the literal algorithm, in one run:  build/bin/sweep_benchmark
#include "CompositionSeries.h"
#include "LiteralComposition.h"

#include <benchmark/benchmark.h>

namespace {

void FastSweep(benchmark::State& state) {
    const SimulationParameters p;
    Lattice lattice;
    for (auto _ : state) {
        RandomGenerator generator;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        CompositionSeries series(p, lattice, generator);
        for (int k = 0; k < series.Count(); ++k) benchmark::DoNotOptimize(series.Next());
    }
}

void LiteralSweep(benchmark::State& state) {
    const SimulationParameters p;
    Lattice lattice;
    for (auto _ : state) {
        RandomGenerator generator;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            benchmark::DoNotOptimize(LiteralRunComposition(p, CompositionOfStep(p, k), lattice, generator));
        }
    }
}

}  // namespace

BENCHMARK(FastSweep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LiteralSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
