// The whole default sweep (51 compositions on 2000 x 2000, window 5 x 5), the fast core against
// the literal algorithm, in one run:  build/bin/sweep_benchmark
#include "LiteralComposition.h"
#include "RunComposition.h"

#include <benchmark/benchmark.h>

namespace {

template <RunResult (*Composition)(const SimulationParameters&, double, Lattice&, RandomGenerator&)>
void DefaultSweep(benchmark::State& state) {
    const SimulationParameters p;
    Lattice lattice;
    for (auto _ : state) {
        RandomGenerator generator;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            benchmark::DoNotOptimize(Composition(p, CompositionOfStep(p, k), lattice, generator));
        }
    }
}

}  // namespace

BENCHMARK(DefaultSweep<RunComposition>)->Name("FastSweep")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DefaultSweep<LiteralRunComposition>)->Name("LiteralSweep")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

BENCHMARK_MAIN();
