/*
 * Loads each scan folder under RAFTMERE_FUZZ_SCANS once, as a grid, the journal text, its header
 * and a read-only unit store. A target finds the fixture whose header matches the one it parsed.
 * WriteTablesInMemory sends a fixture's store through the table writer, keeps only the units that
 * are both in the shard and finished, and counts the bytes instead of writing files.
 */
#include "fuzz/ScanFixtures.h"

#include "scan/ScanDirectory.h"
#include "scan/ScanTables.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // This tests the file stream, not text, so a file that cannot be opened throws, while an empty
    // file reads as empty text.
    if (!file) throw std::runtime_error("cannot read " + path.string());
    return text.str();
}

std::unique_ptr<ScanFixture> LoadFixture(const fs::path& directory) {
    auto fixture = std::make_unique<ScanFixture>();
    fixture->name = directory.filename().string();
    fixture->directory = directory;
    fixture->grid = scan::ParseScanGrid(ReadWhole(directory / scan::kGridCopy), fixture->name);
    fixture->journal = ReadWhole(directory / scan::ScanJournal::kFileName);
    const auto header = scan::ScanJournal::ParseHeader(fixture->journal, fixture->name);
    if (!header) throw std::runtime_error(fixture->name + ": the journal has no header");
    fixture->header = *header;
    // The store is opened with the journal header's fingerprint and shard, so it belongs to the
    // same scan as the journal.
    fixture->store = std::make_unique<scan::UnitStore>(directory, fixture->grid, header->fingerprint, header->shard,
                                                       scan::UnitStore::Mode::Read);
    return fixture;
}

// The finished units of one scan or shard, read from its store.
class FinishedSource : public scan::UnitRowSource {
public:
    FinishedSource(const scan::UnitStore& store, const scan::FinishedUnits& finished, scan::Shard shard)
        : m_Store(store), m_Finished(finished), m_Shard(shard) {}
    // A unit in the finished set that this shard does not hold is left out of the tables.
    bool Finished(std::int64_t unit) const override { return m_Shard.Holds(unit) && m_Finished.Has(unit); }
    void ForEachRow(std::int64_t unit, const std::function<void(const scan::UnitRow&)>& row) const override {
        m_Store.ForEachRow(unit, row);
    }

private:
    const scan::UnitStore& m_Store;
    const scan::FinishedUnits& m_Finished;
    scan::Shard m_Shard;
};

}  // namespace

const std::vector<std::unique_ptr<ScanFixture>>& ScanFixtures() {
    // The lambda runs on the first call only, and later calls return the same vector. Any folder
    // that cannot be read aborts the process.
    static const std::vector<std::unique_ptr<ScanFixture>> fixtures = [] {
        std::vector<std::unique_ptr<ScanFixture>> loaded;
        try {
            for (const fs::directory_entry& entry : fs::directory_iterator(RAFTMERE_FUZZ_SCANS)) {
                if (entry.is_directory()) loaded.push_back(LoadFixture(entry.path()));
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "raftmere fuzz target: the scans of %s cannot be read: %s\n", RAFTMERE_FUZZ_SCANS,
                         error.what());
            std::abort();
        }
        return loaded;
    }();
    return fixtures;
}

const ScanFixture* FixtureOf(const scan::JournalHeader& header) {
    for (const auto& fixture : ScanFixtures()) {
        // Matching needs the fingerprint and both shard numbers, so a journal of the same grid but
        // another shard gets null.
        if (fixture->header.fingerprint == header.fingerprint && fixture->header.shard.index == header.shard.index &&
            fixture->header.shard.count == header.shard.count) {
            return fixture.get();
        }
    }
    return nullptr;
}

std::size_t WriteTablesInMemory(const scan::ScanGrid& grid, const scan::UnitStore& store,
                                const scan::FinishedUnits& finished, scan::Shard shard) {
    std::size_t bytes = 0;
    // Both of the writer's outputs feed this one counter, so the result is the total bytes of all
    // tables.
    const auto count = [&bytes](const std::string& text) { bytes += text.size(); };
    scan::TableWriter writer(grid, count, count);
    const FinishedSource source(store, finished, shard);
    for (std::int64_t set = 1; set <= grid.SetCount(); ++set) writer.WriteSet(set, source);
    return bytes;
}

}  // namespace fuzz
