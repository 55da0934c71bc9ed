// Prints how much cholesterol each generator puts into the columns (y index) of a 2000 x 2000
// lattice at Xc = 0.30, relative to the mean column, summed over 20 lattices.
#include "core/CholesterolPlacement.h"
#include "core/RunComposition.h"
#include "core/UniformPlacement.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLattices = 20;

// Each of the 20 lattices gets the cholesterol count for Xc = 0.30 of the default lattice. Entry j
// ends up as the total of occupied points in column j over all lattices.
std::vector<double> Profile(const std::function<void(const SimulationParameters&, std::int32_t, OccupancyBits&)>& place) {
    SimulationParameters p;
    std::vector<double> columns(static_cast<std::size_t>(p.m_Ny), 0.0);
    OccupancyBits bits;
    for (int n = 0; n < kLattices; ++n) {
        bits.Reset(p.m_Nx, p.m_Ny);
        place(p, CholesterolCount(LatticePointCount(p), 0.30), bits);
        for (std::int32_t i = 0; i < p.m_Nx; ++i) {
            // Bit j of a row sits in word j / 64, at bit j % 64; with 2000 columns a row spans 32
            // words.
            for (std::int32_t j = 0; j < p.m_Ny; ++j) columns[static_cast<std::size_t>(j)] += (bits.Row(i)[j / 64] >> (j % 64)) & 1;
        }
    }
    return columns;
}

void Print(const char* name, const std::vector<double>& columns) {
    double mean = 0;
    for (double c : columns) mean += c;
    mean /= static_cast<double>(columns.size());
    double chi2 = 0, low = 1e300, high = 0;
    // The bound j + 1 < size leaves out the last column. For 2000 columns, low and high cover 0 to
    // 1998, and column 1999 is printed on its own.
    for (std::size_t j = 0; j + 1 < columns.size(); ++j) {
        low = std::min(low, columns[j]);
        high = std::max(high, columns[j]);
    }
    // Summed over every column, the last one included.
    for (double c : columns) chi2 += (c - mean) * (c - mean) / mean;
    std::printf("| %s | %.3f | %.3f | %.3f to %.3f | %.3f | %.0f |\n", name, columns[0] / mean, columns[1000] / mean,
                low / mean, high / mean, columns.back() / mean, chi2);
}

}  // namespace

int main() {
    std::printf("| generator | column 0 | column 1000 | columns 0 to 1998 | column 1999 | chi-square (uniform: about 1650) |\n");
    std::printf("|---|---|---|---|---|---|\n");
    RandomGenerator generator;
    Print("original", Profile([&](const SimulationParameters& p, std::int32_t m, OccupancyBits& bits) {
        // Reseeded from its own next value before each lattice, so the 20 lattices differ while
        // the whole run repeats exactly.
        generator.Seed(static_cast<std::uint32_t>(generator.Next()));
        PlaceCholesterol(p, m, bits, generator);
    }));
    // One engine for all 20 lattices, never reseeded between them.
    pcg64 engine(1, 1);
    Print("pcg64", Profile([&](const SimulationParameters& p, std::int32_t m, OccupancyBits& bits) {
        PlaceCholesterolUniform(p, m, bits, engine);
    }));
}
