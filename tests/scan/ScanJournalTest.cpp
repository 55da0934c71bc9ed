/*
 * Checks that a scan's journal and its unit store, written side by side, read back exactly the
 * units that finished and refuse what cannot be believed. WriteScan creates the store, writes each
 * unit's rows, seals the unit and appends the seal to the journal, then syncs. ReadBack reads the
 * header, opens the store for reading and hands both to ScanJournal::Read. The tests damage either
 * file in place, then check that the damaged unit is dropped and named with its journal line, that
 * refused opens leave no handle behind, and that journal text parsed from memory matches the file.
 */
#include "scan/ScanJournal.h"
#include "core/Utf8Path.h"
#include "scan/UnitStore.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace scan;

// Six sets of 10 x 10, two replicates each: units 0 to 5 with 102 rows each.
const ScanGrid& Grid() {
    static const ScanGrid grid = ParseScanGrid("nx = 10\nny = 10\nxcrit = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6]\nreplicates = 2\n",
                                               "grid.toml");
    return grid;
}

// Counts the simulation can give, different for each unit.
std::vector<StoredRow> RowsOf(std::int64_t unit) {
    std::vector<StoredRow> rows(static_cast<std::size_t>(RowsPerUnit(Grid())));
    // nLo cycles through 0 to 6, shifted by the unit, so no two of the six units store the same
    // rows and a slot copied from another unit is caught; every count fits a lattice of 100
    // points.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = {static_cast<std::int32_t>((i + unit) % 7), 0};
    return rows;
}

// Two sets of 2000 x 2000 with their domains, two replicates each: units 0 and 1 with 102 rows
// each, of 28 bytes.
const ScanGrid& DomainGrid() {
    static const ScanGrid grid =
        ParseScanGrid("nx = 2000\nny = 2000\nxcrit = [0.1, 0.2]\nreplicates = 2\ndomains = true\n", "grid.toml");
    return grid;
}

// Domains the simulation can give, with a sum of squares beyond 32 bits: a domain of three
// million points and one of 1 to 7.
std::vector<StoredRow> DomainRowsOf(std::int64_t unit) {
    std::vector<StoredRow> rows(static_cast<std::size_t>(RowsPerUnit(DomainGrid())));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::int32_t small = static_cast<std::int32_t>((i + unit) % 7) + 1;
        // The fields in order: nLo as the big domain plus the small one, the second field 0, two
        // domains, the largest, the squares of both sizes summed in 64 bits, and spanning flags
        // set for x on odd rows and for y on rows whose index is a multiple of 3.
        rows[i] = {3'000'000 + small, 0, 2, 3'000'000, std::int64_t{3'000'000} * 3'000'000 + small * small,
                   (i % 2 ? StoredRow::kSpansX : 0u) | (i % 3 ? 0u : StoredRow::kSpansY)};
    }
    return rows;
}

// A journal of shard 1/1 recording `units`, its store beside it.
void WriteScan(const ScratchDirectory& dir, const std::vector<std::int64_t>& units, const ScanGrid& grid = Grid(),
               std::vector<StoredRow> (*rowsOf)(std::int64_t) = RowsOf) {
    // Every test in this file uses this fingerprint and shard 1 of 1, so the stores it opens later
    // with them match.
    const JournalHeader header{"0123456789abcdef", Shard{1, 1}};
    UnitStore store(dir.Path(), grid, header.fingerprint, header.shard, UnitStore::Mode::Create);
    ScanJournal journal(dir.Path(), header);
    for (std::int64_t unit : units) {
        store.WriteRows(unit, 0, rowsOf(unit));
        // The journal records what Seal returns for the unit, so a later change to its rows no
        // longer matches the record.
        journal.Append(unit, store.Seal(unit));
    }
    journal.Sync();
}

JournalState ReadBack(const ScratchDirectory& dir, const ScanGrid& grid = Grid()) {
    const auto header = ScanJournal::ReadHeader(dir.Path());
    EXPECT_TRUE(header.has_value());
    UnitStore store(dir.Path(), grid, header->fingerprint, header->shard, UnitStore::Mode::Read);
    // Read takes the store so it can check each recorded unit against the rows kept there.
    return ScanJournal::Read(dir.Path(), grid, *header, store);
}

void PatchStore(const ScratchDirectory& dir, std::uint64_t offset, const void* bytes, std::size_t size) {
    std::fstream file(dir / UnitStore::kFileName, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(file.is_open());
    // The file is opened for reading and writing so the bytes are overwritten in place and the
    // file keeps its length.
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    ASSERT_TRUE(file.flush().good());
}

TEST(ScanJournalTest, FinishedUnitsReadBackRowByRowAsTheSimulationGaveThem) {
    ScratchDirectory dir;
    WriteScan(dir, {4, 1});
    const JournalState state = ReadBack(dir);
    EXPECT_EQ(state.problemCount, 0) << (state.problems.empty() ? "" : state.problems.front());
    EXPECT_EQ(state.finished.Count(), 2);
    EXPECT_TRUE(state.finished.Has(1));
    EXPECT_TRUE(state.finished.Has(4));
    EXPECT_FALSE(state.finished.Has(0));
    // With a header and two records, the journal stays below 180 bytes.
    EXPECT_LT(ReadFile(dir / ScanJournal::kFileName).size(), 100u + 2 * 40) << "a few dozen bytes a unit";

    UnitStore store(dir.Path(), Grid(), "0123456789abcdef", Shard{1, 1}, UnitStore::Mode::Read);
    std::vector<UnitRow> rows;
    store.ForEachRow(4, [&](const UnitRow& row) { rows.push_back(row); });
    ASSERT_EQ(rows.size(), 102u);
    // Row 53: replicate 2, composition 0.02, 3 Lo points (the counts of RowsOf(4)).
    const RunResult& r = rows[53].result;
    EXPECT_EQ(rows[53].replicate, 2);
    EXPECT_EQ(r.Xc, 2 * 0.01);
    EXPECT_EQ(r.nLo, (53 + 4) % 7);
    // The store keeps only nLo for each row; the molecule counts and mXLo come back worked out
    // from it, with mLoDPPC as nLo / 2 in whole numbers.
    EXPECT_EQ(r.mChol, 1);
    EXPECT_EQ(r.mDPPC, 49);
    EXPECT_EQ(r.mLoDPPC, r.nLo / 2);
    EXPECT_EQ(r.mLdDPPC, 49 - r.nLo / 2);
    EXPECT_EQ(r.mXLo, static_cast<double>(r.nLo / 2) / 50.0 * 100.0);
}

// Every way a record can lie; each is named with its line and the others are believed.
TEST(ScanJournalTest, ARecordThatLiesIsNotBelievedAndNamedWithItsLine) {
    // A unit's slot in the store is 24 bytes followed by its 102 rows of 8 bytes, and the file
    // starts with a 128-byte header, so unit 2's row index 10 lies at 128 + 2 x slot + 24 + 80.
    const std::uint64_t slot = 24 + 102 * 8;
    const std::uint64_t header = 128;
    struct Case {
        std::string name;
        std::function<void(const ScratchDirectory&, std::string& journal)> tamper;
        std::string expected;
    };
    const auto replaceLine = [](std::string& journal, int line, const std::string& text) {
        std::vector<std::string> lines = SplitLines(journal);
        lines[static_cast<std::size_t>(line - 1)] = text;
        journal.clear();
        for (const std::string& l : lines) journal += l + "\n";
    };
    // A record line with a right checksum of its own.
    const auto Line = [](std::int64_t unit) {
        const std::string line = JournalRecordLine(unit, 5);
        return line.substr(0, line.size() - 1);
    };
    const Case cases[] = {
        {"negative unit", [&](auto&, std::string& j) { replaceLine(j, 3, Line(-1)); },
         "line 3: the line is damaged"},
        {"unit beyond the grid", [&](auto&, std::string& j) { replaceLine(j, 3, Line(100000)); },
         "line 3: unit 100000 is not one of the scan's 6 units"},
        {"line edited, its checksum kept", [&](auto&, std::string& j) { j[j.find('\n', j.find('\n') + 1) + 1] = '5'; },
         "line 3: the line is damaged"},
        {"a short line", [&](auto&, std::string& j) { replaceLine(j, 3, "unit 6 99999999 1 0 end"); }, "line 3: the line is damaged"},
        {"a long line", [&](auto&, std::string& j) { replaceLine(j, 3, std::string(100000, '7')); }, "line 3: the line is damaged"},
        {"rows changed", [&](const ScratchDirectory& d, std::string&) {
             const StoredRow changed{1, 0};
             // nLo 1 is a count the simulation could give, so only the sealed record shows the
             // change.
             PatchStore(d, header + 2 * slot + 24 + 8 * 10, &changed, 8);
         }, "line 3: unit 2: its results in unit-results.bin have changed since it finished"},
        {"rows the simulation cannot give", [&](const ScratchDirectory& d, std::string&) {
             // 101 Lo points cannot fit a 10 x 10 lattice; the message counts rows from 1, so
             // index 10 is row 11.
             const StoredRow impossible{101, 0};
             PatchStore(d, header + 2 * slot + 24 + 8 * 10, &impossible, 8);
         }, "line 3: unit 2: row 11 holds counts the simulation cannot give (101 Lo points"},
        {"slot of another unit copied in", [&](const ScratchDirectory& d, std::string&) {
             // Unit 1's whole slot, its 24 leading bytes included, is put in unit 2's place.
             std::string other = ReadFile(d / UnitStore::kFileName).substr(header + 1 * slot, slot);
             PatchStore(d, header + 2 * slot, other.data(), other.size());
         }, "line 3: unit 2: its place in unit-results.bin holds unit 1"},
        {"results missing", [&](const ScratchDirectory& d, std::string&) {
             // Leaves only 30 bytes of unit 2's slot.
             std::filesystem::resize_file(d / UnitStore::kFileName, header + 2 * slot + 30);
         }, "line 3: unit 2: its results in unit-results.bin are cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        WriteScan(dir, {0, 2, 1});
        std::string journal = ReadFile(dir / ScanJournal::kFileName);
        c.tamper(dir, journal);
        WriteFile(dir / ScanJournal::kFileName, journal);
        const JournalState state = ReadBack(dir);
        // There is exactly one problem, so units 0 and 1 must still be believed around the damaged
        // record.
        ASSERT_EQ(state.problemCount, 1);
        EXPECT_NE(state.problems[0].find(c.expected), std::string::npos) << state.problems[0];
        EXPECT_TRUE(state.finished.Has(0));
        EXPECT_TRUE(state.finished.Has(1));
        EXPECT_FALSE(state.finished.Has(2));
    }
}

TEST(ScanJournalTest, DomainsReadBackExactly) {
    ScratchDirectory dir;
    WriteScan(dir, {1, 0}, DomainGrid(), DomainRowsOf);
    EXPECT_EQ(ReadBack(dir, DomainGrid()).finished.Count(), 2);
    EXPECT_EQ(std::filesystem::file_size(dir / UnitStore::kFileName), UnitStoreBytes(DomainGrid(), 2));
    UnitStore store(dir.Path(), DomainGrid(), "0123456789abcdef", Shard{1, 1}, UnitStore::Mode::Read);
    const std::vector<StoredRow> written = DomainRowsOf(1);
    std::size_t i = 0;
    store.ForEachRow(1, [&](const UnitRow& row) {
        ASSERT_TRUE(row.domains.has_value());
        const StoredRow& w = written[i++];
        const DomainStats expected{w.nLo, w.domains, w.largest, w.sizeSquares, (w.spans & StoredRow::kSpansX) != 0,
                                   (w.spans & StoredRow::kSpansY) != 0};
        EXPECT_EQ(*row.domains, expected) << "row " << i;
        EXPECT_EQ(row.result.nLo, w.nLo);
    });
    EXPECT_EQ(i, written.size());
}

// Domains no labelling can give are refused like counts: the unit is run again on --resume,
// and merge refuses the shard.
TEST(ScanJournalTest, DomainsTheSimulationCannotGiveAreNotBelieved) {
    // Rows here are 28 bytes, so the slot and offset are worked out as in the test above, going
    // past unit 0's slot to reach unit 1.
    const std::uint64_t row = 28;
    const std::uint64_t slot = 24 + 102 * row;
    const std::uint64_t rowTen = 128 + slot + 24 + 10 * row;  // row 11 of unit 1
    struct Case {
        const char* name;
        StoredRow stored;
    };
    // With two domains, the largest 60 and nLo 100, the other domain is exactly 40, so the only
    // possible sum of squares is 3600 + 1600 = 5200; the sums 6001 and 3639 are refused, and 5200
    // passes the value check below.
    const Case cases[] = {
        {"the largest bigger than the Lo points", {100, 0, 1, 101, 101 * 101, 0}},
        {"no domain for the Lo points", {100, 0, 0, 100, 100 * 100, 0}},
        {"more domains than Lo points", {100, 0, 101, 1, 100, 0}},
        {"domains left over beside the largest", {100, 0, 3, 99, 99 * 99 + 1, 0}},
        {"a sum of squares beyond the largest's", {100, 0, 2, 60, 60 * 100 + 1, 0}},
        {"a sum of squares below the sizes'", {100, 0, 2, 60, 60 * 60 + 39, 0}},
        {"domains without Lo points", {0, 0, 1, 0, 0, 0}},
        {"spanning along x with fewer points than the lattice is long", {1999, 0, 1, 1999, 1999 * 1999, StoredRow::kSpansX}},
        {"spanning along y likewise", {1999, 0, 1, 1999, 1999 * 1999, StoredRow::kSpansY}},
        {"an unknown spanning flag", {100, 0, 1, 100, 100 * 100, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory dir;
        WriteScan(dir, {0, 1}, DomainGrid(), DomainRowsOf);
        // Writes 28 bytes, one stored row, from the case's StoredRow.
        PatchStore(dir, rowTen, &c.stored, row);
        const JournalState state = ReadBack(dir, DomainGrid());
        ASSERT_EQ(state.problemCount, 1);
        EXPECT_NE(state.problems[0].find("line 3: unit 1: row 11 holds counts the simulation cannot give ("),
                  std::string::npos) << state.problems[0];
        EXPECT_TRUE(state.finished.Has(0));
        EXPECT_FALSE(state.finished.Has(1));
    }
    // The same bytes as a possible row pass: what was refused was the values, not the patch.
    ScratchDirectory dir;
    WriteScan(dir, {0, 1}, DomainGrid(), DomainRowsOf);
    // A row the simulation could give still differs from what was sealed, so it is refused for
    // that reason instead.
    const StoredRow possible{100, 0, 2, 60, 60 * 60 + 40 * 40, 0};
    PatchStore(dir, rowTen, &possible, row);
    EXPECT_NE(ReadBack(dir, DomainGrid()).problems.at(0).find("have changed since it finished"), std::string::npos);
}

TEST(ScanJournalTest, ACutLastLineIsNoRecordAndACutHeaderNoScanYet) {
    ScratchDirectory dir;
    WriteScan(dir, {0, 1});
    const std::string whole = ReadFile(dir / ScanJournal::kFileName);
    // Cutting 5 bytes damages only the last record, unit 1's, which is dropped without a problem,
    // so only unit 0 stays finished.
    WriteFile(dir / ScanJournal::kFileName, whole.substr(0, whole.size() - 5));
    JournalState state = ReadBack(dir);
    EXPECT_EQ(state.problemCount, 0);
    EXPECT_EQ(state.finished.Count(), 1);

    // A header cut at 20 bytes reads as no journal yet, while text that is not a journal header
    // throws.
    WriteFile(dir / ScanJournal::kFileName, whole.substr(0, 20));
    EXPECT_FALSE(ScanJournal::ReadHeader(dir.Path()).has_value());
    WriteFile(dir / ScanJournal::kFileName, "my own notes\n");
    EXPECT_THROW(ScanJournal::ReadHeader(dir.Path()), std::runtime_error);
}

#ifdef _WIN32
// Windows numbers no handles in a folder to count; a handle left open shows instead in that
// the file cannot be removed while it lives (the store shares reading and writing, not
// removal).
bool Removable(const std::filesystem::path& file) {
    // Removal counts only if a file was removed and no error was set.
    std::error_code error;
    return std::filesystem::remove(file, error) && !error;
}

// A journal or store refused after its file was opened (one is there already, another scan's)
// leaves no handle open: a long-lived process would otherwise keep the files.
TEST(ScanJournalTest, ARefusedJournalOrStoreLeavesNoHandleOpen) {
    ScratchDirectory dir;
    WriteScan(dir, {0});
    {
        // While a store is open its file cannot be removed, which shows that the check can see an
        // open handle.
        UnitStore open(dir.Path(), Grid(), "0123456789abcdef", Shard{1, 1}, UnitStore::Mode::Read);
        EXPECT_FALSE(Removable(dir / UnitStore::kFileName)) << "an open store should keep its file";
    }
    // Each refused open is tried three times: the journal because one exists, and the store
    // because its fingerprint differs.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THROW(ScanJournal(dir.Path(), JournalHeader{"0123456789abcdef", Shard{1, 1}}), std::runtime_error);
        EXPECT_THROW(UnitStore(dir.Path(), Grid(), "fedcba9876543210", Shard{1, 1}, UnitStore::Mode::Update),
                     std::runtime_error);
    }
    EXPECT_TRUE(Removable(dir / ScanJournal::kFileName));
    EXPECT_TRUE(Removable(dir / UnitStore::kFileName));
}
#else
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    // Counts the entries of /proc/self/fd, one for each descriptor the process holds, including
    // the one the iterator opens, which each call counts alike.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A journal or store refused after its file was opened (one is there already, another scan's)
// leaves no descriptor open: a long-lived process (the notebook) would otherwise run out of them.
TEST(ScanJournalTest, ARefusedJournalOrStoreLeavesNoDescriptorOpen) {
    ScratchDirectory dir;
    WriteScan(dir, {0});
    const std::size_t before = OpenDescriptorCount();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THROW(ScanJournal(dir.Path(), JournalHeader{"0123456789abcdef", Shard{1, 1}}), std::runtime_error);
        EXPECT_THROW(UnitStore(dir.Path(), Grid(), "fedcba9876543210", Shard{1, 1}, UnitStore::Mode::Update),
                     std::runtime_error);
    }
    // Any descriptor left by the six refused opens would raise the count.
    EXPECT_EQ(OpenDescriptorCount(), before);
}
#endif

TEST(ScanJournalTest, WrittenAnewItHoldsOnlyWhatWasBelievedAndANewOneNeverReplacesAnOldOne) {
    ScratchDirectory dir;
    WriteScan(dir, {0, 3});
    std::string journal = ReadFile(dir / ScanJournal::kFileName);
    journal += "garbage\n";
    WriteFile(dir / ScanJournal::kFileName, journal);
    const JournalHeader header{"0123456789abcdef", Shard{1, 1}};
    // A journal is not created over one that exists, even a damaged one.
    EXPECT_THROW(ScanJournal(dir.Path(), header), std::runtime_error);
    {
        UnitStore store(dir.Path(), Grid(), header.fingerprint, header.shard, UnitStore::Mode::Update);
        const JournalState state = ScanJournal::Read(dir.Path(), Grid(), header, store);
        EXPECT_EQ(state.problemCount, 1);
        // The constructor that takes a state writes the journal anew with only the believed units,
        // dropping the garbage line.
        ScanJournal rewritten(dir.Path(), header, UnitCount(Grid()), state, store);
    }
    const std::vector<std::string> lines = SplitLines(ReadFile(dir / ScanJournal::kFileName));
    // The header plus the records of units 0 and 3.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ReadBack(dir).problemCount, 0);
    EXPECT_EQ(ReadBack(dir).finished.Count(), 2);
}

TEST(ScanJournalTest, AStoreOfAnotherScanIsRefused) {
    ScratchDirectory dir;
    WriteScan(dir, {0});
    // Refused for a different fingerprint, for a different shard, and for Create over a store that
    // exists.
    EXPECT_THROW(UnitStore(dir.Path(), Grid(), "fedcba9876543210", Shard{1, 1}, UnitStore::Mode::Read), std::runtime_error);
    EXPECT_THROW(UnitStore(dir.Path(), Grid(), "0123456789abcdef", Shard{1, 2}, UnitStore::Mode::Update), std::runtime_error);
    EXPECT_THROW(UnitStore(dir.Path(), Grid(), "0123456789abcdef", Shard{1, 1}, UnitStore::Mode::Create), std::runtime_error);
}

}  // namespace

// The journal's bytes read from memory give what the file gives, kept record by record: a
// whole journal, one with a record that lies, one cut short, a cut header and no journal.
TEST(ScanJournalTest, ItsTextInMemoryReadsAsItsFile) {
    ScratchDirectory dir;
    WriteScan(dir, {0, 3, 5});
    const std::string whole = ReadFile(dir / ScanJournal::kFileName);
    std::string lying = whole;
    // Changes the first character of the record line that starts with "3 " to 2, so its checksum
    // no longer holds.
    lying.replace(lying.find("\n3 ") + 1, 1, "2");
    const std::string texts[] = {whole, lying, whole.substr(0, whole.size() - 4), whole.substr(0, 20),
                                 "my own notes\n"};
    UnitStore store(dir.Path(), Grid(), "0123456789abcdef", Shard{1, 1}, UnitStore::Mode::Read);
    // Each text is written to the file too, so ReadHeader and Read see the same bytes that
    // ParseHeader and Parse get.
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        WriteFile(dir / ScanJournal::kFileName, text);
        std::optional<JournalHeader> fromFile, fromText;
        std::string fileError, textError;
        try {
            fromFile = ScanJournal::ReadHeader(dir.Path());
        } catch (const std::runtime_error& error) {
            fileError = error.what();
        }
        try {
            fromText = ScanJournal::ParseHeader(text, Utf8FromPath(dir / ScanJournal::kFileName));
        } catch (const std::runtime_error& error) {
            textError = error.what();
        }
        // A foreign header must throw the same message both ways, which is why ParseHeader is
        // given the file's path to name.
        EXPECT_EQ(textError, fileError);
        ASSERT_EQ(fromText.has_value(), fromFile.has_value());
        if (!fromFile) continue;
        EXPECT_EQ(fromText->fingerprint, fromFile->fingerprint);
        const JournalState read = ScanJournal::Read(dir.Path(), Grid(), *fromFile, store);
        const JournalState parsed = ScanJournal::Parse(text, Grid(), *fromText, store);
        EXPECT_EQ(parsed.problems, read.problems);
        EXPECT_EQ(parsed.problemCount, read.problemCount);
        EXPECT_EQ(parsed.finished.Count(), read.finished.Count());
        for (std::int64_t unit = 0; unit < UnitCount(Grid()); ++unit) EXPECT_EQ(parsed.finished.Has(unit), read.finished.Has(unit));
    }
}
