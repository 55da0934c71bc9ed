// The journal reader (finished-units.log), as --resume and merge read it: the header, then
// every record checked against the grid and the unit results of a real scan.

#include "fuzz/ScanFixtures.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ScanFixtures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<scan::JournalHeader> header;
    try {
        header = scan::ScanJournal::ParseHeader(text, "finished-units.log");
    } catch (const std::runtime_error&) {
        return 0;  // refused: not a journal
    }
    // A scan of another grid or shard is refused before its records are read.
    const fuzz::ScanFixture* fixture = header ? fuzz::FixtureOf(*header) : nullptr;
    if (!fixture) return 0;
    const scan::JournalState state = scan::ScanJournal::Parse(text, fixture->grid, *header, *fixture->store);
    const std::int64_t units = header->shard.UnitsOf(scan::UnitCount(fixture->grid));
    if (state.finished.Count() > units || state.problems.size() > scan::ScanJournal::kProblemsListed ||
        state.problemCount < static_cast<std::int64_t>(state.problems.size())) {
        std::abort();  // more than the shard holds, or problems miscounted
    }
    // What --resume does next: the believed records written anew with their seals' checksums,
    // and what merge does: the tables from the believed units.
    for (std::int64_t unit = header->shard.index - 1; unit < scan::UnitCount(fixture->grid); unit += header->shard.count) {
        if (state.finished.Has(unit)) (void)scan::JournalRecordLine(unit, fixture->store->SealedChecksum(unit));
    }
    fuzz::WriteTablesInMemory(fixture->grid, *fixture->store, state.finished, header->shard);
    return 0;
}
