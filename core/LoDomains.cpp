#include "core/LoDomains.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum Edge : std::uint32_t { kFirstX = 1, kLastX = 2, kFirstY = 4, kLastY = 8 };


// Bit i set where lo[i] is 1, for the 64 bytes from lo (each 0 or 1).
std::uint64_t BitsOfBlock(const std::uint8_t* lo) {
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    // Shifted left by 7, a byte's 1 is its top bit, which movemask gathers.
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + 16 * k));
        const auto mask = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_slli_epi16(bytes, 7)));
        bits |= static_cast<std::uint64_t>(mask) << (16 * k);
    }
#else
    // Multiplied so, each byte's 1 lands on its own bit of the top byte, with no carries.
    for (int k = 0; k < 8; ++k) {
        std::uint64_t word;
        std::memcpy(&word, lo + 8 * k, 8);
        bits |= ((word * 0x0102040810204080ull) >> 56) << (8 * k);
    }
#endif
    return bits;
}

std::int32_t FindRoot(std::vector<DomainLabel>& labels, std::int32_t label) {
    while (labels[static_cast<std::size_t>(label)].parent != label) {
        DomainLabel& l = labels[static_cast<std::size_t>(label)];
        l.parent = labels[static_cast<std::size_t>(l.parent)].parent;  // path halving
        label = l.parent;
    }
    return label;
}

// Joins the domains of two labels; the lower root stays the root.
std::int32_t JoinRoots(std::vector<DomainLabel>& labels, std::int32_t a, std::int32_t b) {
    a = FindRoot(labels, a);
    b = FindRoot(labels, b);
    if (a == b) return a;
    if (b < a) std::swap(a, b);
    DomainLabel& root = labels[static_cast<std::size_t>(a)];
    DomainLabel& joined = labels[static_cast<std::size_t>(b)];
    joined.parent = a;
    root.size += joined.size;
    root.edges |= joined.edges;
    return a;
}

void AddDomain(DomainStats& stats, std::int32_t size, std::uint32_t edges) {
    ++stats.domains;
    stats.loPoints += size;
    stats.largest = std::max(stats.largest, size);
    stats.sizeSquares += static_cast<std::int64_t>(size) * size;
    ++stats.sizeBins[static_cast<std::size_t>(std::bit_width(static_cast<std::uint32_t>(size))) - 1];
    stats.spansX = stats.spansX || ((edges & kFirstX) && (edges & kLastX));
    stats.spansY = stats.spansY || ((edges & kFirstY) && (edges & kLastY));
}

void AddStats(DomainStats& total, const DomainStats& part) {
    total.domains += part.domains;
    total.loPoints += part.loPoints;
    total.largest = std::max(total.largest, part.largest);
    total.sizeSquares += part.sizeSquares;
    for (std::size_t k = 0; k < DomainStats::kSizeBins; ++k) total.sizeBins[k] += part.sizeBins[k];
    total.spansX = total.spansX || part.spansX;
    total.spansY = total.spansY || part.spansY;
}

}  // namespace

double DomainStats::MeanSize() const {
    if (loPoints == 0) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(sizeSquares) / static_cast<double>(loPoints);
}

double DomainStats::MeanFiniteSize() const {
    if (domains < 2) return std::numeric_limits<double>::quiet_NaN();
    const std::int64_t rest = static_cast<std::int64_t>(loPoints) - largest;
    return static_cast<double>(sizeSquares - static_cast<std::int64_t>(largest) * largest) / static_cast<double>(rest);
}

void DomainSlice::Start(std::int32_t nx, std::int32_t ny, std::int32_t rowLength) {
    m_Nx = nx;
    m_Ny = ny;
    m_RowLength = rowLength;
    m_FirstRow = m_LastRow = -1;
    // Runs are separated by at least one point.
    const std::size_t mostRuns = static_cast<std::size_t>(ny) / 2 + 1;
    for (std::vector<Run>* runs : {&m_First, &m_Previous, &m_Current}) {
        if (runs->size() < mostRuns) runs->resize(mostRuns);
    }
    m_FirstCount = m_PreviousCount = 0;
    m_Labels.clear();
    m_Closed = DomainStats{};
    // A row brings at most ny / 2 + 1 new labels.
    m_CompactAt = static_cast<std::size_t>(ny) + 64;
}

// m_Current: the runs of Lo points of the row, in order, found 64 points at a time.
void DomainSlice::FindRuns(const std::uint8_t* lo) {
    Run* out = m_Current.data();
    std::int32_t open = -1;  // where the run under way began
    // A block's bits (those past the lattice clear): runs begin where a bit is set and the one
    // before is not, and end where it is the other way round, alternately.
    const auto take = [&](std::int32_t y, std::uint64_t bits) {
        const std::uint64_t before = (bits << 1) | (open >= 0 ? 1u : 0u);
        std::uint64_t begins = bits & ~before;
        std::uint64_t ends = ~bits & before;
        if (open >= 0) {
            if (ends == 0) return;  // the run goes on past the block
            *out++ = {open, y + std::countr_zero(ends), -1};
            ends &= ends - 1;
            open = -1;
        }
        for (; begins != 0; begins &= begins - 1) {
            const std::int32_t begin = y + std::countr_zero(begins);
            if (ends == 0) {
                open = begin;
                return;
            }
            *out++ = {begin, y + std::countr_zero(ends), -1};
            ends &= ends - 1;
        }
    };
    std::int32_t y = 0;
    for (; y + 64 <= m_Ny; y += 64) {
        const std::uint64_t bits = BitsOfBlock(lo + y);
        // A block all Ld outside a run, or all Lo inside one, changes nothing.
        if (bits != (open >= 0 ? ~0ull : 0ull)) take(y, bits);
    }
    if (y < m_Ny) {
        // The last points: a whole block where the row is long enough, the bits past Ny cleared.
        std::uint64_t bits = 0;
        if (y + 64 <= m_RowLength) {
            bits = BitsOfBlock(lo + y) & ((std::uint64_t{1} << (m_Ny - y)) - 1);
        } else {
            for (std::int32_t i = y; i < m_Ny; ++i) bits |= static_cast<std::uint64_t>(lo[i] & 1) << (i - y);
        }
        take(y, bits);
    }
    if (open >= 0) *out++ = {open, m_Ny, -1};
    m_CurrentCount = static_cast<std::size_t>(out - m_Current.data());
}

void DomainSlice::AddRow(std::int32_t x, const std::uint8_t* lo) {
    FindRuns(lo);
    Run* const runs = m_Current.data();
    const std::size_t count = m_CurrentCount;
    const Run* previous = m_Previous.data();
    const Run* const previousEnd = previous + m_PreviousCount;
    for (std::size_t r = 0; r < count; ++r) {
        Run& run = runs[r];
        // The runs of the previous row that touch this one; the last of them may touch the next.
        while (previous != previousEnd && previous->end <= run.begin) ++previous;
        std::int32_t label = -1;
        for (const Run* touching = previous; touching != previousEnd && touching->begin < run.end; ++touching) {
            label = label < 0 ? FindRoot(m_Labels, touching->label) : JoinRoots(m_Labels, label, touching->label);
            previous = touching;
        }
        if (label < 0) {
            label = static_cast<std::int32_t>(m_Labels.size());
            m_Labels.push_back({label, 0, 0});
        }
        m_Labels[static_cast<std::size_t>(label)].size += run.end - run.begin;
        run.label = label;
    }
    // The lattice edges this row touches, on the roots as they stand after the row.
    const auto touches = [&](const Run& run, std::uint32_t edges) {
        m_Labels[static_cast<std::size_t>(FindRoot(m_Labels, run.label))].edges |= edges;
    };
    if (count > 0) {
        if (runs[0].begin == 0) touches(runs[0], kFirstY);
        if (runs[count - 1].end == m_Ny) touches(runs[count - 1], kLastY);
        const std::uint32_t rowEdges = (x == 0 ? kFirstX : 0u) | (x == m_Nx - 1 ? kLastX : 0u);
        for (std::size_t r = 0; rowEdges != 0 && r < count; ++r) touches(runs[r], rowEdges);
    }
    if (m_FirstRow < 0) {
        m_FirstRow = x;
        std::copy(runs, runs + count, m_First.data());
        m_FirstCount = count;
    }
    m_LastRow = x;
    std::swap(m_Previous, m_Current);
    m_PreviousCount = count;
    if (m_Labels.size() >= m_CompactAt) Compact();
}

// Counts the domains that no later row can reach (no run in the last row, none in the slice's
// first row, which the join may still connect) and renumbers the others from 0.
void DomainSlice::Compact() {
    m_Renumbered.assign(m_Labels.size(), -1);
    m_Kept.clear();
    const std::pair<Run*, std::size_t> rows[] = {{m_First.data(), m_FirstCount}, {m_Previous.data(), m_PreviousCount}};
    for (const auto& [runs, count] : rows) {
        for (Run& run : std::span(runs, count)) {
            const std::int32_t root = FindRoot(m_Labels, run.label);
            std::int32_t& renumbered = m_Renumbered[static_cast<std::size_t>(root)];
            if (renumbered < 0) {
                renumbered = static_cast<std::int32_t>(m_Kept.size());
                const DomainLabel& l = m_Labels[static_cast<std::size_t>(root)];
                m_Kept.push_back({renumbered, l.size, l.edges});
            }
            run.label = renumbered;
        }
    }
    for (std::size_t i = 0; i < m_Labels.size(); ++i) {
        const DomainLabel& l = m_Labels[i];
        if (l.parent == static_cast<std::int32_t>(i) && m_Renumbered[i] < 0) AddDomain(m_Closed, l.size, l.edges);
    }
    std::swap(m_Labels, m_Kept);
    m_CompactAt = 2 * m_Labels.size() + static_cast<std::size_t>(m_Ny) + 64;
}

void DomainLabelling::Start(std::int32_t nx, std::int32_t ny, std::int32_t rowLength, int slices) {
    m_Slices.resize(static_cast<std::size_t>(slices));
    for (DomainSlice& slice : m_Slices) slice.Start(nx, ny, rowLength);
}

DomainStats DomainLabelling::Join() {
    DomainStats total;
    // Every slice's labels in one union-find, each slice's after the one before.
    m_Joined.clear();
    std::vector<std::int32_t> offsets;
    offsets.reserve(m_Slices.size());
    for (const DomainSlice& slice : m_Slices) {
        const auto offset = static_cast<std::int32_t>(m_Joined.size());
        offsets.push_back(offset);
        for (const DomainLabel& l : slice.m_Labels) m_Joined.push_back({l.parent + offset, l.size, l.edges});
        AddStats(total, slice.m_Closed);
    }
    // Runs that touch across the border of two neighbouring slices belong to one domain.
    for (std::size_t s = 0; s + 1 < m_Slices.size(); ++s) {
        const DomainSlice& upper = m_Slices[s];
        const DomainSlice& lower = m_Slices[s + 1];
        if (upper.m_LastRow < 0 || lower.m_FirstRow != upper.m_LastRow + 1) continue;
        const DomainSlice::Run* a = upper.m_Previous.data();
        const DomainSlice::Run* b = lower.m_First.data();
        for (std::size_t i = 0, j = 0; i < upper.m_PreviousCount && j < lower.m_FirstCount;) {
            if (a[i].begin < b[j].end && b[j].begin < a[i].end) {
                JoinRoots(m_Joined, a[i].label + offsets[s], b[j].label + offsets[s + 1]);
            }
            // Step past whichever run ends first; the other may touch the next one.
            if (a[i].end < b[j].end) {
                ++i;
            } else {
                ++j;
            }
        }
    }
    for (std::size_t i = 0; i < m_Joined.size(); ++i) {
        const DomainLabel& l = m_Joined[i];
        if (l.parent == static_cast<std::int32_t>(i)) AddDomain(total, l.size, l.edges);
    }
    return total;
}

DomainStats CountDomains(const Lattice& lattice) {
    DomainLabelling labelling;
    labelling.Start(lattice.m_Nx, lattice.m_Ny, lattice.Columns(), 1);
    DomainSlice& slice = labelling.Slice(0);
    for (std::int32_t x = 0; x < lattice.m_Nx; ++x) slice.AddRow(x, lattice.m_ppLo[x]);
    return labelling.Join();
}
