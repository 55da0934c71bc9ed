#include "core/CompositionScan.h"

#include "core/HotLoops.h"
#include "core/WorkerPool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// The smallest window count c whose local mole fraction 2c / (Dx Dy + c) reaches Xcrit, computed
// with the exact double expression; Dx * Dy + 1 when no count does (Xcrit above 1 or NaN).
// The fraction grows with c, so a window is Lo exactly when its count reaches this.
std::int32_t SmallestLoCount(std::int32_t dx, std::int32_t dy, double xcrit) {
    const std::int32_t area = dx * dy;
    for (std::int32_t c = 0; c <= area; ++c) {
        const double local = (static_cast<double>(c) * 2.0) / static_cast<double>(area + c);
        if (local >= xcrit) return c;
    }
    return area + 1;
}

// Windows of up to this many points along y are summed and spread in one pass each; wider ones
// take log2(Dy) passes of doubling widths.
constexpr int kMaxUnrolledHeight = 8;

// out[j] = in[j] op in[j + 1] op ... op in[j + w - 1] for j < n, where in holds n + w - 1 values.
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

// anchors[j] = 1 where the W column sums from j on reach the threshold (sums fit a byte).
template <int W>
void MarkAnchorsUnrolled(const std::uint8_t* columnSums, std::uint8_t* anchors, int n, std::uint8_t threshold) {
    for (int j = 0; j < n; ++j) {
        std::uint8_t sum = 0;
        for (int d = 0; d < W; ++d) sum = static_cast<std::uint8_t>(sum + columnSums[j + d]);
        anchors[j] = sum >= threshold ? 1 : 0;
    }
}

// covered[y] = 1 where any of padded[y] .. padded[y + W - 1] is set.
template <int W>
void SpreadUnrolled(const std::uint8_t* padded, std::uint8_t* covered, int n) {
    for (int y = 0; y < n; ++y) {
        std::uint8_t any = 0;
        for (int d = 0; d < W; ++d) any |= padded[y + d];
        covered[y] = any;
    }
}

template <template <int> class Kernel, typename... Args>
void WithHeight(int w, Args... args) {
    switch (w) {
    case 1: Kernel<1>::Run(args...); break;
    case 2: Kernel<2>::Run(args...); break;
    case 3: Kernel<3>::Run(args...); break;
    case 4: Kernel<4>::Run(args...); break;
    case 5: Kernel<5>::Run(args...); break;
    case 6: Kernel<6>::Run(args...); break;
    case 7: Kernel<7>::Run(args...); break;
    default: Kernel<8>::Run(args...); break;
    }
}
template <int W>
struct MarkAnchorsKernel {
    static void Run(const std::uint8_t* s, std::uint8_t* a, int n, std::uint8_t t) { MarkAnchorsUnrolled<W>(s, a, n, t); }
};
template <int W>
struct SpreadKernel {
    static void Run(const std::uint8_t* p, std::uint8_t* c, int n) { SpreadUnrolled<W>(p, c, n); }
};

struct RowCounts {
    std::int32_t marked = 0;  // bytes set in the Lo row
    std::int32_t both = 0;    // of those, the ones set in the cholesterol row too
};

// The sum of the eight bytes of a word, whatever their values.
std::int32_t SumOfBytes(std::uint64_t word) {
    constexpr std::uint64_t kEvenBytes = 0x00FF00FF00FF00FFull;
    const std::uint64_t pairs = (word & kEvenBytes) + ((word >> 8) & kEvenBytes);  // four sums of two bytes
    return static_cast<std::int32_t>((pairs * 0x0001000100010001ull) >> 48);
}

// Counts over n bytes that are each 0 or 1, eight at a time: each byte of a word accumulates up
// to 255 before the word is summed.
RowCounts CountLoRow(const std::uint8_t* lo, const std::uint8_t* chol, std::int32_t n) {
    RowCounts counts;
    std::int32_t y = 0;
    while (n - y >= 8) {
        const std::int32_t blockEnd = y + 8 * std::min<std::int32_t>(255, (n - y) / 8);
        std::uint64_t marked = 0;
        std::uint64_t both = 0;
        for (; y < blockEnd; y += 8) {
            std::uint64_t l, c;
            std::memcpy(&l, lo + y, 8);
            std::memcpy(&c, chol + y, 8);
            marked += l;
            both += l & c;
        }
        counts.marked += SumOfBytes(marked);
        counts.both += SumOfBytes(both);
    }
    for (; y < n; ++y) {
        counts.marked += lo[y];
        counts.both += lo[y] & chol[y];
    }
    return counts;
}

// Row x of the cholesterol grid (Ny + H bytes) from the occupancy bits: a real row with its y
// band (the row repeated along y), or for x >= Nx a row of the x band (real row x - Nx, its
// corner part clear).
void ExpandCholesterolRow(const SimulationParameters& p, std::int32_t halo, const OccupancyBits& bits,
                          std::int32_t x, std::uint8_t* row) {
    static const auto kSpread = [] {
        std::array<std::uint64_t, 256> table{};
        for (int v = 0; v < 256; ++v) {
            for (int b = 0; b < 8; ++b) table[v] |= static_cast<std::uint64_t>((v >> b) & 1) << (8 * b);
        }
        return table;
    }();
    const std::int32_t ny = p.m_Ny;
    const bool xBand = x >= p.m_Nx;
    const std::uint64_t* source = bits.Row(xBand ? x - p.m_Nx : x);
    std::int32_t y = 0;
    for (; y + 64 <= ny; y += 64) {
        const std::uint64_t word = source[y / 64];
        for (int b = 0; b < 8; ++b) std::memcpy(row + y + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
    }
    if (y < ny) {
        std::uint8_t tail[64];
        const std::uint64_t word = source[y / 64];
        for (int b = 0; b < 8; ++b) std::memcpy(tail + 8 * b, &kSpread[(word >> (8 * b)) & 0xFF], 8);
        std::memcpy(row + y, tail, static_cast<std::size_t>(ny - y));
    }
    if (xBand) {
        std::memset(row + ny, 0, static_cast<std::size_t>(halo));
        return;
    }
    // The y band repeats the row, periodically when the halo is wider than Ny.
    for (std::int32_t done = 0; done < halo;) {
        const std::int32_t chunk = std::min(halo - done, ny);
        std::memcpy(row + ny + done, row + done, static_cast<std::size_t>(chunk));
        done += chunk;
    }
}

// Rows of the cholesterol grid as a slice of rows [first, last) reads them: its own rows are
// written into the grid from the occupancy bits just before they are first needed, so that
// they are read while in cache; the rows of neighbouring slices that its windows reach are
// expanded into a scratch of its own, since another thread may be writing them.
class CholesterolRows {
public:
    CholesterolRows(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice, std::int32_t first,
                    std::int32_t last, std::int32_t readFirst, std::int32_t readLast)
        : m_Parameters(p), m_Bits(bits), m_Grid(lattice.m_ppChol), m_Halo(lattice.m_Halo), m_First(first),
          m_Last(last), m_ReadFirst(readFirst), m_Written(first), m_Columns(static_cast<std::size_t>(lattice.Columns())) {
        const std::int32_t before = std::max(0, first - readFirst);
        const std::int32_t after = std::max(0, readLast - last);
        m_Scratch.resize(static_cast<std::size_t>(before + after) * m_Columns);
        for (std::int32_t x = readFirst; x < first; ++x) Expand(x, Scratch(x - readFirst));
        for (std::int32_t x = last; x < readLast; ++x) Expand(x, Scratch(before + x - last));
        m_AfterBase = before;
    }

    const std::uint8_t* Row(std::int32_t x) {
        if (x < m_First) return Scratch(x - m_ReadFirst);
        if (x >= m_Last) return Scratch(m_AfterBase + x - m_Last);
        while (m_Written <= x) {
            Expand(m_Written, m_Grid[m_Written]);
            ++m_Written;
        }
        return m_Grid[x];
    }
    // Writes the rows of the slice that no window read.
    void Complete() {
        if (m_Last > m_First) Row(m_Last - 1);
    }

private:
    std::uint8_t* Scratch(std::int32_t index) { return m_Scratch.data() + static_cast<std::size_t>(index) * m_Columns; }
    void Expand(std::int32_t x, std::uint8_t* row) { ExpandCholesterolRow(m_Parameters, m_Halo, m_Bits, x, row); }

    const SimulationParameters& m_Parameters;
    const OccupancyBits& m_Bits;
    std::uint8_t** m_Grid;
    std::int32_t m_Halo, m_First, m_Last, m_ReadFirst, m_Written, m_AfterBase = 0;
    std::size_t m_Columns;
    std::vector<std::uint8_t> m_Scratch;
};

// Marks and counts the Lo rows [first, last) of the grid. The Lo rows are made from the anchor
// rows: for each anchor row i, which points along y its Lo windows cover ("spread"); a point
// (x, y) is Lo when the spread of any anchor row from x - Dx + 1 to x covers y, which a running
// count over the last Dx spreads tells.
class LoRowRange {
public:
    LoRowRange(const SimulationParameters& p, const Lattice& lattice, std::int32_t smallestLoCount)
        : m_Nx(p.m_Nx), m_Ny(p.m_Ny), m_Dx(p.m_Dx), m_Dy(p.m_Dy), m_Columns(lattice.Columns()),
          m_SmallestLoCount(smallestLoCount), m_Lo(lattice.m_ppLo),
          m_Spread(m_Ny + m_Dy - 1), m_ByteSums(p.m_Dx * p.m_Dy <= 255 && p.m_Dy <= kMaxUnrolledHeight),
          m_Stride(static_cast<std::size_t>(m_Columns + 2 * m_Dy + 64)) {
        m_ColumnSums.assign(m_Stride, 0);
        m_Anchors.assign(m_Stride, 0);
        m_Covering.assign(m_Stride, 0);
        m_Fresh.assign(m_Stride, 0);
        m_FreshRow = m_Fresh.data();
        if (!m_ByteSums) {
            m_WideSums.assign(4 * m_Stride, 0);
        }
        if (m_Dy > kMaxUnrolledHeight) m_OrScratch.assign(2 * m_Stride, 0);
        m_Ring.assign(static_cast<std::size_t>(m_Dx) * m_Stride, 0);
        m_RingRows.resize(static_cast<std::size_t>(m_Dx));
        for (std::int32_t s = 0; s < m_Dx; ++s) m_RingRows[static_cast<std::size_t>(s)] = m_Ring.data() + s * m_Stride;
    }

    // The first anchor row the range needs, and the cholesterol rows it reads: [ReadFirst, ReadLast).
    std::int32_t ReadFirst(std::int32_t first) const { return std::max(0, first - m_Dx + 1); }
    std::int32_t ReadLast(std::int32_t first, std::int32_t last) const {
        const std::int32_t lastAnchor = std::min(last, m_Nx) - 1;
        return lastAnchor < ReadFirst(first) ? ReadFirst(first) : lastAnchor + m_Dx;
    }

    LoCounts Run(std::int32_t first, std::int32_t last, CholesterolRows& chol, DomainSlice* domains) {
        LoCounts counts;
        const std::int32_t reachedEnd = m_Nx + m_Dx - 1;  // rows past this no window reaches
        const std::int32_t start = ReadFirst(first);
        for (std::int32_t x = start; x < std::min(last, reachedEnd); ++x) {
            std::uint8_t*& slot = m_RingRows[static_cast<std::size_t>(x % m_Dx)];
            const std::uint8_t* leaving = (x - m_Dx >= start && x - m_Dx < m_Nx) ? slot : nullptr;
            const std::uint8_t* entering = nullptr;
            if (x < m_Nx) {
                SpreadOfAnchorRow(x, x == start, chol, m_FreshRow);
                entering = m_FreshRow;
            }
            UpdateCovering(leaving, entering);
            // The row that left is not needed any more and takes the next spread.
            if (entering != nullptr) std::swap(slot, m_FreshRow);
            if (x >= first) {
                EmitRow(x, x < m_Nx ? chol.Row(x) : nullptr, counts);
                // Labelled while the row is still in cache.
                if (domains != nullptr && x < m_Nx) domains->AddRow(x, m_Lo[x]);
            }
        }
        for (std::int32_t x = std::max(first, reachedEnd); x < last; ++x) {
            std::memset(m_Lo[x], 0, static_cast<std::size_t>(m_Columns));
        }
        return counts;
    }

private:
    // Which points along y the Lo windows anchored in row i cover.
    void SpreadOfAnchorRow(std::int32_t i, bool fresh, CholesterolRows& chol, std::uint8_t* spread) {
        std::uint8_t* sums = m_ColumnSums.data();
        if (fresh) {
            std::fill(sums, sums + m_Spread, 0);
            for (std::int32_t dx = 0; dx < m_Dx; ++dx) {
                const std::uint8_t* row = chol.Row(i + dx);
                for (std::int32_t y = 0; y < m_Spread; ++y) sums[y] = static_cast<std::uint8_t>(sums[y] + row[y]);
            }
        } else {
            const std::uint8_t* entering = chol.Row(i + m_Dx - 1);
            const std::uint8_t* leaving = chol.Row(i - 1);
            for (std::int32_t y = 0; y < m_Spread; ++y) {
                sums[y] = static_cast<std::uint8_t>(sums[y] - leaving[y] + entering[y]);
            }
        }
        // Anchors sit after Dy - 1 clear places and are followed by as many, so that a forward
        // window of Dy over them gives, at y, whether any anchor from y - Dy + 1 to y is Lo.
        const std::int32_t pad = m_Dy - 1;
        std::uint8_t* anchors = m_Anchors.data();
        std::fill(anchors, anchors + pad, 0);
        if (m_ByteSums) {
            WithHeight<MarkAnchorsKernel>(m_Dy, static_cast<const std::uint8_t*>(sums), anchors + pad, m_Ny,
                                          static_cast<std::uint8_t>(m_SmallestLoCount));
        } else {
            std::uint16_t* wide = m_WideSums.data();
            std::uint16_t* windows = wide + m_Stride;
            for (std::int32_t y = 0; y < m_Spread; ++y) wide[y] = sums[y];
            SlidingReduce(static_cast<const std::uint16_t*>(wide), windows, m_Ny, m_Dy, wide + 2 * m_Stride,
                          wide + 3 * m_Stride, Plus{});
            for (std::int32_t j = 0; j < m_Ny; ++j) anchors[pad + j] = windows[j] >= m_SmallestLoCount ? 1 : 0;
        }
        std::fill(anchors + pad + m_Ny, anchors + pad + m_Ny + pad, 0);
        if (m_Dy <= kMaxUnrolledHeight) {
            WithHeight<SpreadKernel>(m_Dy, static_cast<const std::uint8_t*>(anchors), spread, m_Spread);
        } else {
            SlidingReduce(static_cast<const std::uint8_t*>(anchors), spread, m_Spread, m_Dy, m_OrScratch.data(),
                          m_OrScratch.data() + m_Stride, Or{});
        }
    }

    void UpdateCovering(const std::uint8_t* leaving, const std::uint8_t* entering) {
        std::uint8_t* covering = m_Covering.data();
        if (leaving != nullptr && entering != nullptr) {
            for (std::int32_t y = 0; y < m_Spread; ++y) {
                covering[y] = static_cast<std::uint8_t>(covering[y] - leaving[y] + entering[y]);
            }
        } else if (leaving != nullptr) {
            for (std::int32_t y = 0; y < m_Spread; ++y) covering[y] = static_cast<std::uint8_t>(covering[y] - leaving[y]);
        } else if (entering != nullptr) {
            for (std::int32_t y = 0; y < m_Spread; ++y) covering[y] = static_cast<std::uint8_t>(covering[y] + entering[y]);
        }
    }

    // Writes Lo row x; chol is cholesterol row x for a real row, null for a halo row.
    void EmitRow(std::int32_t x, const std::uint8_t* chol, LoCounts& counts) {
        std::uint8_t* lo = m_Lo[x];
        const std::uint8_t* covering = m_Covering.data();
        for (std::int32_t y = 0; y < m_Spread; ++y) lo[y] = covering[y] != 0 ? 1 : 0;
        std::memset(lo + m_Spread, 0, static_cast<std::size_t>(m_Columns - m_Spread));
        if (chol != nullptr) {
            const RowCounts row = CountLoRow(lo, chol, m_Ny);
            counts.nLo += row.marked;
            counts.mLoChol += row.both;
        }
    }

    std::int32_t m_Nx, m_Ny, m_Dx, m_Dy, m_Columns, m_SmallestLoCount;
    std::uint8_t** m_Lo;
    std::int32_t m_Spread;  // Ny + Dy - 1: the columns a window can reach
    bool m_ByteSums;        // window counts fit a byte and the window is short: one pass each
    std::size_t m_Stride;
    std::vector<std::uint8_t> m_ColumnSums, m_Anchors, m_Covering, m_Fresh, m_OrScratch, m_Ring;
    std::vector<std::uint16_t> m_WideSums;
    std::vector<std::uint8_t*> m_RingRows;
    std::uint8_t* m_FreshRow;
};

// Rows [first, last): their cholesterol rows, Lo marks and counts; the scan's inner loops.
RAFTMERE_HOT_LOOP LoCounts ScanRows(const SimulationParameters& p,
                                                                         const OccupancyBits& bits, Lattice& lattice,
                                                                         std::int32_t smallestLoCount,
                                                                         std::int32_t first, std::int32_t last,
                                                                         DomainSlice* domains) {
    LoRowRange range(p, lattice, smallestLoCount);
    CholesterolRows chol(p, bits, lattice, first, last, range.ReadFirst(first), range.ReadLast(first, last));
    const LoCounts counts = range.Run(first, last, chol, domains);
    chol.Complete();
    return counts;
}

}  // namespace

CompositionScan::CompositionScan(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice,
                                 int threads, DomainLabelling* domains)
    : m_Parameters(p), m_Bits(bits), m_Lattice(lattice), m_Domains(domains) {
    m_SmallestLoCount = p.m_Dx > 0 && p.m_Dy > 0 ? SmallestLoCount(p.m_Dx, p.m_Dy, p.m_Xcrit) : 0;
    // An empty window covers nothing, and a count that no window can reach marks nothing.
    m_MarksNothing = p.m_Dx <= 0 || p.m_Dy <= 0 || m_SmallestLoCount > p.m_Dx * p.m_Dy;
    // Several slices per thread, so that a thread that joins late still finds work, each long
    // enough that the rows its windows share with its neighbours cost little.
    const std::int32_t rows = lattice.Rows();
    const std::int32_t shortest = 8 * std::max(1, p.m_Dx);
    const int slices = std::clamp(rows / shortest, 1, 4 * std::max(1, threads));
    m_Counts.resize(static_cast<std::size_t>(slices));
    // A grid with no Lo point has no domain: its slices see no rows.
    if (m_Domains) m_Domains->Start(p.m_Nx, p.m_Ny, lattice.Columns(), slices);
}

void CompositionScan::RunSlice(int slice) {
    const std::int32_t rows = m_Lattice.Rows();
    const auto slices = static_cast<std::int64_t>(m_Counts.size());
    const auto first = static_cast<std::int32_t>(rows * slice / slices);
    const auto last = static_cast<std::int32_t>(rows * (slice + 1) / slices);
    if (m_MarksNothing) {
        CholesterolRows chol(m_Parameters, m_Bits, m_Lattice, first, last, first, first);
        chol.Complete();
        for (std::int32_t x = first; x < last; ++x) {
            std::memset(m_Lattice.m_ppLo[x], 0, static_cast<std::size_t>(m_Lattice.Columns()));
        }
        return;
    }
    m_Counts[static_cast<std::size_t>(slice)] = ScanRows(m_Parameters, m_Bits, m_Lattice, m_SmallestLoCount, first,
                                                         last, m_Domains ? &m_Domains->Slice(slice) : nullptr);
}

LoCounts CompositionScan::Counts() const {
    LoCounts total;
    for (const LoCounts& c : m_Counts) {
        total.nLo += c.nLo;
        total.mLoChol += c.mLoChol;
    }
    return total;
}

LoCounts ScanComposition(const SimulationParameters& p, const OccupancyBits& bits, Lattice& lattice,
                         WorkerPool& pool, DomainLabelling* domains) {
    CompositionScan scan(p, bits, lattice, pool.ThreadCount(), domains);
    pool.Run(scan.SliceCount(), [&](int slice) { scan.RunSlice(slice); });
    return scan.Counts();
}
