#include "CompositionScan.h"

#include "WorkerPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::int32_t SmallestLoCount(std::int32_t dx, std::int32_t dy, double xcrit) {
    const std::int32_t area = dx * dy;
    for (std::int32_t c = 0; c <= area; ++c) {
        const double local = (static_cast<double>(c) * 2.0) / static_cast<double>(area + c);
        if (local >= xcrit) return c;
    }
    return area + 1;
}

namespace {

// out[j] = in[j] op in[j + 1] op ... op in[j + w - 1] for j < n, where in holds n + w - 1
// values: log2(w) passes of doubling widths, each a loop the compiler vectorises.
template <typename T, typename Op>
void SlidingReduce(const T* in, T* out, int n, int w, T* scratchA, T* scratchB, Op op) {
    const T* current = in;
    int width = 1;
    int valid = n + w - 1;
    int offset = 0;
    bool first = true;
    T* next = scratchA;
    for (int remaining = w;;) {
        if (remaining & 1) {
            const T* source = current + offset;
            if (first) {
                std::copy(source, source + n, out);
            } else {
                for (int j = 0; j < n; ++j) out[j] = op(out[j], source[j]);
            }
            first = false;
            offset += width;
        }
        remaining >>= 1;
        if (remaining == 0) break;
        valid -= width;
        for (int j = 0; j < valid; ++j) next[j] = op(current[j], current[j + width]);
        width *= 2;
        current = next;
        next = (next == scratchA) ? scratchB : scratchA;
    }
}

struct Plus {
    template <typename T>
    T operator()(T a, T b) const { return static_cast<T>(a + b); }
};
struct Or {
    template <typename T>
    T operator()(T a, T b) const { return static_cast<T>(a | b); }
};

// Marks and counts the Lo rows [first, last) of the grid.
class LoRowRange {
public:
    LoRowRange(const SimulationParameters& p, const Lattice& lattice, std::int32_t smallestLoCount)
        : m_Nx(p.m_Nx), m_Ny(p.m_Ny), m_Dx(p.m_Dx), m_Dy(p.m_Dy), m_Columns(lattice.Columns()),
          m_SmallestLoCount(smallestLoCount), m_Chol(lattice.m_ppChol), m_Lo(lattice.m_ppLo),
          m_Spread(m_Ny + m_Dy - 1) {
        const std::size_t width = static_cast<std::size_t>(m_Columns + 2 * m_Dy + 64);
        m_ColumnSums.assign(width, 0);
        m_WindowSums.assign(width, 0);
        m_SumScratchA.assign(width, 0);
        m_SumScratchB.assign(width, 0);
        m_Anchors.assign(width, 0);
        m_OrScratchA.assign(width, 0);
        m_OrScratchB.assign(width, 0);
        m_Covered.assign(width, 0);
        m_Ring.assign(static_cast<std::size_t>(m_Dx) * width, 0);
        m_RingStride = width;
    }

    LoCounts Run(std::int32_t first, std::int32_t last) {
        LoCounts counts;
        const std::int32_t markedEnd = m_Nx + m_Dx - 1;  // rows past this are never reached
        const std::int32_t start = std::max(0, first - m_Dx + 1);
        for (std::int32_t x = start; x < std::min(last, markedEnd); ++x) {
            std::uint8_t* slot = m_Ring.data() + static_cast<std::size_t>(x % m_Dx) * m_RingStride;
            if (x - m_Dx >= start && x - m_Dx < m_Nx) {
                for (std::int32_t y = 0; y < m_Spread; ++y) m_Covered[y] = static_cast<std::uint8_t>(m_Covered[y] - slot[y]);
            }
            if (x < m_Nx) {
                AnchorRow(x, x == start, slot);
                for (std::int32_t y = 0; y < m_Spread; ++y) m_Covered[y] = static_cast<std::uint8_t>(m_Covered[y] + slot[y]);
            }
            if (x >= first) EmitRow(x, counts);
        }
        for (std::int32_t x = std::max(first, markedEnd); x < last; ++x) {
            std::memset(m_Lo[x], 0, static_cast<std::size_t>(m_Columns));
        }
        return counts;
    }

private:
    // Window counts of the anchors in row i, turned into the points those windows cover along y.
    void AnchorRow(std::int32_t i, bool fresh, std::uint8_t* covered) {
        std::uint16_t* sums = m_ColumnSums.data();
        if (fresh) {
            std::fill(sums, sums + m_Spread, 0);
            for (std::int32_t dx = 0; dx < m_Dx; ++dx) {
                const std::uint8_t* row = m_Chol[i + dx];
                for (std::int32_t y = 0; y < m_Spread; ++y) sums[y] = static_cast<std::uint16_t>(sums[y] + row[y]);
            }
        } else {
            const std::uint8_t* leaving = m_Chol[i - 1];
            const std::uint8_t* entering = m_Chol[i + m_Dx - 1];
            for (std::int32_t y = 0; y < m_Spread; ++y) {
                sums[y] = static_cast<std::uint16_t>(sums[y] - leaving[y] + entering[y]);
            }
        }
        SlidingReduce(sums, m_WindowSums.data(), m_Ny, m_Dy, m_SumScratchA.data(), m_SumScratchB.data(), Plus{});
        // Anchors padded with Dy - 1 clear places before and after, so that a forward window of
        // Dy over them gives, at y, whether any anchor from y - Dy + 1 to y is Lo.
        std::uint8_t* anchors = m_Anchors.data();
        const std::int32_t pad = m_Dy - 1;
        std::fill(anchors, anchors + pad, 0);
        const std::uint16_t* windows = m_WindowSums.data();
        const std::uint16_t threshold = static_cast<std::uint16_t>(m_SmallestLoCount);
        for (std::int32_t j = 0; j < m_Ny; ++j) anchors[pad + j] = windows[j] >= threshold ? 1 : 0;
        std::fill(anchors + pad + m_Ny, anchors + pad + m_Ny + pad, 0);
        SlidingReduce(anchors, covered, m_Spread, m_Dy, m_OrScratchA.data(), m_OrScratchB.data(), Or{});
    }

    void EmitRow(std::int32_t x, LoCounts& counts) {
        std::uint8_t* lo = m_Lo[x];
        const std::uint8_t* covered = m_Covered.data();
        for (std::int32_t y = 0; y < m_Spread; ++y) lo[y] = covered[y] != 0 ? 1 : 0;
        std::memset(lo + m_Spread, 0, static_cast<std::size_t>(m_Columns - m_Spread));
        if (x < m_Nx) {
            const std::uint8_t* chol = m_Chol[x];
            std::int32_t lo1 = 0;
            std::int32_t both = 0;
            for (std::int32_t y = 0; y < m_Ny; ++y) {
                lo1 += lo[y];
                both += lo[y] & chol[y];
            }
            counts.nLo += lo1;
            counts.mLoChol += both;
        }
    }

    std::int32_t m_Nx, m_Ny, m_Dx, m_Dy, m_Columns, m_SmallestLoCount;
    std::uint8_t** m_Chol;
    std::uint8_t** m_Lo;
    std::int32_t m_Spread;  // Ny + Dy - 1: the columns a window can reach
    std::vector<std::uint16_t> m_ColumnSums, m_WindowSums, m_SumScratchA, m_SumScratchB;
    std::vector<std::uint8_t> m_Anchors, m_OrScratchA, m_OrScratchB, m_Covered, m_Ring;
    std::size_t m_RingStride = 0;
};

}  // namespace

LoCounts MarkLoWindows(const SimulationParameters& p, Lattice& lattice) {
    const std::int32_t rows = lattice.Rows();
    const std::size_t gridBytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(lattice.Columns());
    // An empty window counts nothing and marks nothing.
    if (p.m_Dx <= 0 || p.m_Dy <= 0) {
        std::memset(lattice.m_ppLo[0], 0, gridBytes);
        return {};
    }
    const std::int32_t smallest = SmallestLoCount(p.m_Dx, p.m_Dy, p.m_Xcrit);
    if (smallest > p.m_Dx * p.m_Dy) {
        std::memset(lattice.m_ppLo[0], 0, gridBytes);
        return {};
    }
    WorkerPool& pool = SharedWorkerPool();
    const int parts = pool.ThreadCount();
    std::vector<LoCounts> partCounts(static_cast<std::size_t>(parts));
    pool.Run(parts, [&](int part) {
        const std::int32_t first = static_cast<std::int32_t>(static_cast<std::int64_t>(rows) * part / parts);
        const std::int32_t last = static_cast<std::int32_t>(static_cast<std::int64_t>(rows) * (part + 1) / parts);
        LoRowRange range(p, lattice, smallest);
        partCounts[static_cast<std::size_t>(part)] = range.Run(first, last);
    });
    LoCounts total;
    for (const LoCounts& c : partCounts) {
        total.nLo += c.nLo;
        total.mLoChol += c.mLoChol;
    }
    return total;
}
