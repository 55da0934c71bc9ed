// The unit-results reader (unit-results.bin), as --resume and merge read it: the store opened
// for the scan its header names, every record of the scan's journal checked against it, and
// the tables written from the units it holds.

#include "fuzz/FuzzScratch.h"
#include "fuzz/ScanFixtures.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ScanFixtures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& directory = fuzz::ScratchDirectory();
    fuzz::WriteWholeFile(directory / scan::UnitStore::kFileName,
                         std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& fixture : fuzz::ScanFixtures()) {
        std::optional<scan::UnitStore> store;
        try {
            store.emplace(directory, fixture->grid, fixture->header.fingerprint, fixture->header.shard,
                          scan::UnitStore::Mode::Read);
        } catch (const std::runtime_error&) {
            continue;  // the results of another scan, or none
        }
        const scan::JournalState state =
            scan::ScanJournal::Parse(fixture->journal, fixture->grid, fixture->header, *store);
        fuzz::WriteTablesInMemory(fixture->grid, *store, state.finished, fixture->header.shard);
    }
    return 0;
}
