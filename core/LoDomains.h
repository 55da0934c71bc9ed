#pragma once

#include "core/Lattice.h"

#include <array>
#include <cstdint>
#include <vector>

// The Lo domains of a composition. A domain is a set of Lo points of the real lattice (x < Nx,
// y < Ny) connected through their four nearest neighbours, with open boundaries: the halo is not
// part of the lattice.
struct DomainStats {
    std::int32_t loPoints = 0;      // Lo points of the real lattice
    std::int32_t domains = 0;       // how many domains they form
    std::int32_t largest = 0;       // points of the largest domain
    std::int64_t sizeSquares = 0;   // the sum of the squares of the domain sizes
    bool spansX = false;            // one domain touches both x = 0 and x = Nx - 1
    bool spansY = false;            // one domain touches both y = 0 and y = Ny - 1
    // Domains by size in powers of two: sizeBins[k] counts those of 2^k to 2^(k+1) - 1 points.
    static constexpr std::size_t kSizeBins = 31;
    std::array<std::int32_t, kSizeBins> sizeBins{};

    // The size of the domain that a random Lo point belongs to: sizeSquares / loPoints; NaN
    // when there are no Lo points.
    double MeanSize() const;
    // The same leaving out the largest domain (the one that spans, above the threshold):
    // (sizeSquares - largest^2) / (loPoints - largest); NaN when there is no other domain.
    double MeanFiniteSize() const;

    bool operator==(const DomainStats&) const = default;
};

// A provisional label of the labelling: its parent in the union-find, and at a root what the
// domain has gathered.
struct DomainLabel {
    std::int32_t parent;
    std::int32_t size;     // points
    std::uint32_t edges;   // the lattice edges the domain touches
};

// Hoshen-Kopelman labelling of the Lo rows of one slice of consecutive rows, a row at a time,
// with bounded memory: the runs of Lo points of the slice's first row and of the last two rows,
// with their labels, and a union-find over the provisional labels that is compacted whenever it
// outgrows a few rows' worth (domains no longer in reach are then counted and forgotten).
class DomainSlice {
public:
    // Empties the slice for a lattice of nx by ny whose rows hold rowLength >= ny bytes,
    // keeping its memory.
    void Start(std::int32_t nx, std::int32_t ny, std::int32_t rowLength);
    // Row x of the Lo grid (its first ny bytes count, each 0 or 1; bytes up to rowLength may be
    // read); the rows of a slice come in order, each once: x, x + 1, ...
    void AddRow(std::int32_t x, const std::uint8_t* lo);

private:
    friend class DomainLabelling;

    struct Run {
        std::int32_t begin, end;  // y from begin to end - 1
        std::int32_t label;
    };

    void FindRuns(const std::uint8_t* lo);
    void Compact();

    std::int32_t m_Nx = 0, m_Ny = 0, m_RowLength = 0;
    std::int32_t m_FirstRow = -1, m_LastRow = -1;  // -1 before the first row
    // The runs of the slice's first row, of the row before, and of the row at hand; each holds
    // room for the most runs a row can have, the counts tell how many there are.
    std::vector<Run> m_First, m_Previous, m_Current;
    std::size_t m_FirstCount = 0, m_PreviousCount = 0, m_CurrentCount = 0;
    std::vector<DomainLabel> m_Labels, m_Kept;
    std::vector<std::int32_t> m_Renumbered;
    std::size_t m_CompactAt = 0;
    DomainStats m_Closed;  // the domains already complete
};

// The labelling of a whole Lo grid in slices of rows that may be labelled in any order and on
// any thread (each by one thread at a time), then joined across the slices' borders.
class DomainLabelling {
public:
    // Empties every slice for a lattice of nx by ny (rows of rowLength bytes) cut into `slices`
    // slices, keeping memory.
    void Start(std::int32_t nx, std::int32_t ny, std::int32_t rowLength, int slices);
    DomainSlice& Slice(int slice) { return m_Slices[static_cast<std::size_t>(slice)]; }
    // Once every row of the real lattice has gone to its slice: the domains of the whole grid.
    DomainStats Join();

private:
    std::vector<DomainSlice> m_Slices;
    std::vector<DomainLabel> m_Joined;
};

// The domains of the Lo grid the lattice holds now, in one pass over its rows.
DomainStats CountDomains(const Lattice& lattice);
