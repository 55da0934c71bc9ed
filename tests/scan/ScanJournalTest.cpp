#include "scan/ScanJournal.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace {

using namespace scan;

UnitRecord Record(std::int64_t unit, double awkward) {
    UnitRecord record{unit, {}};
    for (int replicate = 1; replicate <= 2; ++replicate) {
        RunResult r;
        r.Xc = 0.07;
        r.mDPPC = 19899 + replicate;
        r.mChol = -3;
        r.nLo = 2147483647;
        r.mXLo = awkward * replicate;
        r.AveMolVol = 1.0 / 3.0;
        record.rows.push_back({replicate, r, std::nullopt});
    }
    return record;
}

UnitRecord RecordWithDomains(std::int64_t unit) {
    UnitRecord record = Record(unit, 0.1 + 0.2);
    for (ScanRow& row : record.rows) {
        DomainStats& d = row.domains.emplace();
        d.loPoints = 2147483647;
        d.domains = row.replicate;
        d.largest = 2147483000;
        d.sizeSquares = std::int64_t{2147483000} * 2147483000 + row.replicate;
        d.spansX = row.replicate == 1;
        d.spansY = true;
    }
    return record;
}

bool SameRecord(const UnitRecord& a, const UnitRecord& b) {
    if (a.unit != b.unit || a.rows.size() != b.rows.size()) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].replicate != b.rows[i].replicate || !(a.rows[i].result == b.rows[i].result) ||
            a.rows[i].domains != b.rows[i].domains) {
            return false;
        }
    }
    return true;
}

TEST(ScanJournalTest, RecordsReadBackExactly) {
    for (double awkward : {0.1 + 0.2, 1e-300, 12.345678901234567, std::numeric_limits<double>::denorm_min()}) {
        const UnitRecord record = Record(7, awkward);
        const auto back = DecodeUnitRecord(EncodeUnitRecord(record));
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(SameRecord(*back, record)) << EncodeUnitRecord(record);
    }
    const std::string line = EncodeUnitRecord(Record(7, 0.5));
    EXPECT_FALSE(DecodeUnitRecord(line.substr(0, line.size() - 1)).has_value()) << "cut short";
    EXPECT_FALSE(DecodeUnitRecord(line + " 1").has_value()) << "trailing field";
    EXPECT_FALSE(DecodeUnitRecord("unit 7 2 1 0.07").has_value());

    const std::string withDomains = EncodeUnitRecord(RecordWithDomains(3));
    const auto domains = DecodeUnitRecord(withDomains);
    ASSERT_TRUE(domains.has_value()) << withDomains;
    EXPECT_TRUE(SameRecord(*domains, RecordWithDomains(3))) << withDomains;
    EXPECT_FALSE(DecodeUnitRecord(withDomains.substr(0, withDomains.size() - 6) + " end").has_value())
        << "a row without all its domain fields";
}

TEST(ScanJournalTest, ALineCutShortAtTheEndIsLeftOutAndResumeContinuesAfterTheWholeOnes) {
    ScratchDirectory dir;
    {
        ScanJournal journal(dir.Path(), "0123456789abcdef", Shard{2, 3}, false);
        journal.Append(Record(1, 0.25));
        journal.Append(Record(4, 0.5));
    }
    const std::string whole = ReadFile(dir / ScanJournal::kFileName);
    WriteFile(dir / ScanJournal::kFileName, whole + EncodeUnitRecord(Record(7, 0.75)).substr(0, 40));
    JournalContents contents = ScanJournal::Read(dir.Path());
    EXPECT_EQ(contents.fingerprint, "0123456789abcdef");
    EXPECT_EQ(contents.shard.index, 2);
    EXPECT_EQ(contents.shard.count, 3);
    ASSERT_EQ(contents.records.size(), 2u);
    EXPECT_TRUE(SameRecord(contents.records[1], Record(4, 0.5)));
    {
        ScanJournal journal(dir.Path(), "0123456789abcdef", Shard{2, 3}, true);
        journal.Append(Record(7, 0.75));
    }
    EXPECT_EQ(ReadFile(dir / ScanJournal::kFileName), whole + EncodeUnitRecord(Record(7, 0.75)) + "\n");
    EXPECT_THROW(ScanJournal(dir.Path(), "0123456789abcdef", Shard{2, 3}, false), std::runtime_error)
        << "a new journal never replaces one that is there";
    ScanJournal running(dir.Path(), "0123456789abcdef", Shard{2, 3}, true);
    try {
        ScanJournal(dir.Path(), "0123456789abcdef", Shard{2, 3}, true);
        FAIL() << "two scans wrote one journal";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("is in use by another scan"), std::string::npos) << error.what();
    }
}

#ifdef _WIN32
// Windows numbers no handles in a folder to count; a handle left open shows instead in that
// the file cannot be removed while it lives (the journal shares reading and writing, not
// removal).
bool Removable(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::remove(file, error) && !error;
}

// A journal refused after its file was opened (held by another scan, damaged) leaves no
// handle open: a long-lived process would otherwise keep the file.
TEST(ScanJournalTest, ARefusedJournalLeavesNoHandleOpen) {
    ScratchDirectory dir;
    {
        ScanJournal running(dir.Path(), "0123456789abcdef", Shard{1, 1}, false);
        for (int attempt = 0; attempt < 3; ++attempt) {
            EXPECT_THROW(ScanJournal(dir.Path(), "0123456789abcdef", Shard{1, 1}, true), std::runtime_error);
        }
        EXPECT_FALSE(Removable(dir / ScanJournal::kFileName)) << "an open journal should keep its file";
    }
    EXPECT_TRUE(Removable(dir / ScanJournal::kFileName));

    ScratchDirectory damaged;
    WriteFile(damaged / ScanJournal::kFileName, "not a journal\n");
    EXPECT_THROW(ScanJournal(damaged.Path(), "0123456789abcdef", Shard{1, 1}, true), std::runtime_error);
    EXPECT_TRUE(Removable(damaged / ScanJournal::kFileName));
}
#else
std::size_t OpenDescriptorCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// A journal refused after its file was opened (held by another scan, damaged) leaves no
// descriptor open: a long-lived process (the notebook) would otherwise run out of them.
TEST(ScanJournalTest, ARefusedJournalLeavesNoDescriptorOpen) {
    ScratchDirectory dir;
    ScanJournal running(dir.Path(), "0123456789abcdef", Shard{1, 1}, false);
    const std::size_t before = OpenDescriptorCount();
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_THROW(ScanJournal(dir.Path(), "0123456789abcdef", Shard{1, 1}, true), std::runtime_error);
    }
    EXPECT_EQ(OpenDescriptorCount(), before);

    ScratchDirectory damaged;
    WriteFile(damaged / ScanJournal::kFileName, "not a journal\n");
    EXPECT_THROW(ScanJournal(damaged.Path(), "0123456789abcdef", Shard{1, 1}, true), std::runtime_error);
    EXPECT_EQ(OpenDescriptorCount(), before);
}
#endif

TEST(ScanJournalTest, ADamagedLineBeforeTheEndIsReportedWithItsNumber) {
    ScratchDirectory dir;
    WriteFile(dir / ScanJournal::kFileName, "raftmere-sim scan journal 1\ngrid 0123456789abcdef\nshard 1/1\n" +
                                                EncodeUnitRecord(Record(0, 0.5)) + "\nunit 1 garbage\n" +
                                                EncodeUnitRecord(Record(2, 0.5)) + "\n");
    try {
        ScanJournal::Read(dir.Path());
        FAIL() << "a damaged journal was read";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("damaged at line 5"), std::string::npos) << error.what();
    }
}

}  // namespace
