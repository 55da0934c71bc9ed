// The sweep of 51 compositions, in one run:  build/bin/sweep_benchmark
//   DefaultSweep/threads:N  the default sweep (2000 x 2000, window 5 x 5) on a pool of N threads;
//                           "cpu_s" is the processor time of all threads per sweep
//   DefaultSweepWithDomains/threads:N
//                           the same, the Lo domains of every composition labelled in the scan
//   DefaultSweepDomainsAfter/threads:N
//                           the same, the domains counted in a pass of their own after each scan
//   SweepFloor              what no sweep can beat on this machine: both grids streamed once per
//                           composition and the generator's values drawn, on the same pool
//   SweepPlacements         the placements of the default sweep alone, one after the other on
//                           one thread: the part of the sweep that no second thread shortens
//   SweepAgainstFloor       the default sweep and its floor timed in turn in each iteration, on
//                           the shared pool: their medians and "ratio", sweep over floor
//   LargeAgainstDefault/side
//                           the sweep at side x side against the default 2000 x 2000 in turn:
//                           the medians of their wall time per point and composition, and the ratio
//   LiteralSweep            the literal algorithm, every window counted afresh
//   ScaledSweep/side        the default sweep on side x side lattices; "per_point" is the wall time
//                           per point and composition, "cpu_per_point" the processor time of all
//                           threads per point and composition
#include "core/CompositionSeries.h"
#include "core/LoDomains.h"
#include "oracle/LiteralComposition.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Processor time of every thread of the process, in seconds.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

enum class Domains { None, InTheScan, AfterTheScan };

void RunSweep(const SimulationParameters& p, Lattice& lattice, WorkerPool& pool, Domains domains = Domains::None) {
    RandomGenerator generator;
    OriginalPlacer placer(generator);
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    CompositionSeries series(p, lattice, placer, pool);
    DomainStats stats;
    for (int k = 0; k < series.Count(); ++k) {
        if (domains == Domains::InTheScan) {
            benchmark::DoNotOptimize(series.Next(stats));
        } else {
            benchmark::DoNotOptimize(series.Next());
            if (domains == Domains::AfterTheScan) stats = CountDomains(lattice);
        }
        benchmark::DoNotOptimize(stats);
    }
}

template <Domains kDomains>
void DefaultSweep(benchmark::State& state) {
    const SimulationParameters p;
    WorkerPool pool(static_cast<int>(state.range(0)));
    Lattice lattice;
    const double cpuBefore = ProcessSeconds();
    for (auto _ : state) RunSweep(p, lattice, pool, kDomains);
    // The processor time of all threads, which a busy machine disturbs less than the wall time.
    state.counters["cpu_s"] = (ProcessSeconds() - cpuBefore) / static_cast<double>(state.iterations());
}

void ScaledSweep(benchmark::State& state) {
    SimulationParameters p;
    p.m_Nx = p.m_Ny = static_cast<std::int32_t>(state.range(0));
    Lattice lattice;
    const double cpuBefore = ProcessSeconds();
    for (auto _ : state) RunSweep(p, lattice, SharedWorkerPool());
    const double pointCompositions = static_cast<double>(p.m_Nx) * p.m_Ny * kSweepCompositionCount;
    state.counters["per_point"] =
        benchmark::Counter(pointCompositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The processor time of both threads together, which a busy machine disturbs less than the wall time.
    state.counters["cpu_per_point"] =
        (ProcessSeconds() - cpuBefore) / (pointCompositions * static_cast<double>(state.iterations()));
}

// Draws (two per attempt) of each composition of the default sweep, counted once by the literal
// placement.
const std::vector<long long>& DefaultSweepDraws() {
    static const std::vector<long long> draws = [] {
        const SimulationParameters p;
        Lattice lattice;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        RandomGenerator generator;
        std::vector<long long> counts;
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            for (std::int32_t x = 0; x < lattice.Rows(); ++x) std::memset(lattice.m_ppChol[x], 0, lattice.Columns());
            generator.Seed(static_cast<std::uint32_t>(generator.Next()));
            const std::int32_t mChol = CholesterolCount(LatticePointCount(p), CompositionOfStep(p, k));
            counts.push_back(1 + 2 * LiteralPlaceCholesterol(p, mChol, lattice, generator));
        }
        return counts;
    }();
    return draws;
}

// The generator's values, in interleaved chains as the placement draws them.
std::uint32_t DrawValues(long long count) {
    constexpr int kChains = 16;
    constexpr RandomGenerator::Jump kStep = RandomGenerator::JumpOf(kChains);
    std::uint32_t chains[kChains];
    RandomGenerator ahead;
    for (std::uint32_t& chain : chains) {
        ahead.Next();
        chain = ahead.State();
    }
    std::uint32_t sum = 0;
    for (long long n = 0; n < count; n += kChains) {
        for (std::uint32_t& chain : chains) {
            sum += static_cast<std::uint32_t>(RandomGenerator::ValueOf(chain));
            chain = chain * kStep.multiplier + kStep.increment;
        }
    }
    return sum;
}

// Both grids streamed once per composition and the draws of each composition, on the pool as
// the sweep shares its work: part 0 draws, the others stream slices of both grids.
void RunFloor(Lattice& lattice, WorkerPool& pool) {
    const std::vector<long long>& draws = DefaultSweepDraws();
    const std::int32_t rows = lattice.Rows();
    const std::size_t columns = static_cast<std::size_t>(lattice.Columns());
    const int slices = 4 * pool.ThreadCount();
    for (int k = 0; k < kSweepCompositionCount; ++k) {
        pool.Run(1 + slices, [&](int part) {
            if (part == 0) {
                benchmark::DoNotOptimize(DrawValues(draws[static_cast<std::size_t>(k)]));
                return;
            }
            const std::int32_t first = rows * (part - 1) / slices;
            const std::int32_t last = rows * part / slices;
            for (std::int32_t x = first; x < last; ++x) {
                std::memset(lattice.m_ppChol[x], k & 1, columns);
                std::memset(lattice.m_ppLo[x], k & 1, columns);
            }
        });
        benchmark::ClobberMemory();
    }
}

void SweepFloor(benchmark::State& state) {
    const SimulationParameters p;
    Lattice lattice;
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    DefaultSweepDraws();  // counted before the clock runs
    for (auto _ : state) RunFloor(lattice, SharedWorkerPool());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Work>
double SecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The default sweep against its floor, each iteration timing one floor and one sweep in turn so
// that the load of a shared machine falls on both alike; the iteration's time is the sweep's.
// Counters: the medians of both, and their ratio (the goal: at most 2).
void SweepAgainstFloor(benchmark::State& state) {
    const SimulationParameters p;
    WorkerPool& pool = SharedWorkerPool();
    Lattice lattice;
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    DefaultSweepDraws();
    std::vector<double> floors, sweeps;
    for (auto _ : state) {
        floors.push_back(SecondsOf([&] { RunFloor(lattice, pool); }));
        sweeps.push_back(SecondsOf([&] { RunSweep(p, lattice, pool); }));
        state.SetIterationTime(sweeps.back());
    }
    state.counters["floor_ms"] = 1e3 * Median(floors);
    state.counters["sweep_ms"] = 1e3 * Median(sweeps);
    state.counters["ratio"] = Median(sweeps) / Median(floors);
}

// The wall time per point and composition of the sweep at side x side against that at 2000,
// taken in turn: each iteration one sweep at `side` and five at 2000 (their median). Counters:
// the medians of both per point (ns) and their ratio (the goal: at most 1.5 at 16000).
void LargeAgainstDefault(benchmark::State& state) {
    SimulationParameters large;
    large.m_Nx = large.m_Ny = static_cast<std::int32_t>(state.range(0));
    const SimulationParameters standard;
    const auto perPoint = [](const SimulationParameters& p, double seconds) {
        return 1e9 * seconds / (static_cast<double>(p.m_Nx) * p.m_Ny * kSweepCompositionCount);
    };
    WorkerPool& pool = SharedWorkerPool();
    Lattice lattice;
    std::vector<double> larges, standards;
    for (auto _ : state) {
        const double seconds = SecondsOf([&] { RunSweep(large, lattice, pool); });
        larges.push_back(perPoint(large, seconds));
        state.SetIterationTime(seconds);
        std::vector<double> round;
        for (int n = 0; n < 5; ++n) round.push_back(perPoint(standard, SecondsOf([&] { RunSweep(standard, lattice, pool); })));
        standards.push_back(Median(round));
    }
    state.counters["per_point_ns"] = Median(larges);
    state.counters["per_point_2000_ns"] = Median(standards);
    state.counters["ratio"] = Median(larges) / Median(standards);
}

void SweepPlacements(benchmark::State& state) {
    const SimulationParameters p;
    PlacementBatch batch;
    PlacedComposition placed;
    for (auto _ : state) {
        RandomGenerator generator;
        OriginalPlacer placer(generator);
        for (int k = 0; k < kSweepCompositionCount; ++k) placer.Place(p, CompositionOfStep(p, k), placed, batch);
        benchmark::DoNotOptimize(placed.bits.Words());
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

BENCHMARK(DefaultSweep<Domains::None>)->Name("DefaultSweep")->ArgName("threads")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DefaultSweep<Domains::InTheScan>)
    ->Name("DefaultSweepWithDomains")
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DefaultSweep<Domains::AfterTheScan>)
    ->Name("DefaultSweepDomainsAfter")
    ->ArgName("threads")
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SweepFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SweepAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(LargeAgainstDefault)->ArgName("side")->Arg(16000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(SweepPlacements)->Unit(benchmark::kMillisecond);
BENCHMARK(LiteralSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ScaledSweep)
    ->ArgName("side")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
