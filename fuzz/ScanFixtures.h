#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanJournal.h"
#include "scan/UnitStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fuzz {

// A scan folder that raftmere-sim wrote (fuzz/scans/NAME): its grid, its journal and its
// store, against which the journal and unit-results targets read what they are given.
struct ScanFixture {
    std::string name;
    std::filesystem::path directory;
    scan::ScanGrid grid;
    scan::JournalHeader header;
    std::string journal;                 // the file's bytes
    std::unique_ptr<scan::UnitStore> store;  // opened for reading
};

// Every fixture, read once; aborts when one cannot be read (the build's copy is broken).
const std::vector<std::unique_ptr<ScanFixture>>& ScanFixtures();

// The fixture of a scan with this header (the grid's fingerprint and the shard); null when none.
const ScanFixture* FixtureOf(const scan::JournalHeader& header);

// What the tables read, as a scan or a merge writes them: every set's rows of the units that
// `finished` holds, each row's formatted columns and statistics computed and dropped. Returns
// the bytes the tables would hold.
std::size_t WriteTablesInMemory(const scan::ScanGrid& grid, const scan::UnitStore& store,
                                const scan::FinishedUnits& finished, scan::Shard shard);

}  // namespace fuzz
