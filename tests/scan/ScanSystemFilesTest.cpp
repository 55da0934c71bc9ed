// What a scan asks of the operating system, each behind one header with a source per system:
// the same cases run on Linux and, in the Windows build, under Wine.
#include "scan/DirectoryClaim.h"
#include "scan/JournalFile.h"
#include "scan/ProcessFacts.h"
#include "scan/RegularFileText.h"
#include "scan/StoreFile.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace scan;
namespace fs = std::filesystem;

// A claim taken on another thread, as another process would (a Windows mutex is its owner
// thread's again and again).
std::string ClaimElsewhere(const fs::path& directory) {
    std::string refused;
    std::thread([&] {
        try {
            const DirectoryClaim claim(directory);
        } catch (const std::runtime_error& error) {
            refused = error.what();
        }
    }).join();
    return refused;
}

TEST(ScanSystemFilesTest, ADirectoryIsClaimedByOneAtATimeWhateverItIsCalled) {
    ScratchDirectory dir;
    {
        const DirectoryClaim claim(dir / "out" / "deeper");
        EXPECT_TRUE(fs::is_directory(dir / "out" / "deeper")) << "a claim makes the directory and its parents";
        for (const fs::path& name : {dir / "out" / "deeper", dir / "out" / "." / "deeper", dir / "out" / ".." / "out" / "deeper"}) {
            SCOPED_TRACE(name.string());
            EXPECT_NE(ClaimElsewhere(name).find("is in use by another scan or merge"), std::string::npos);
        }
        EXPECT_EQ(ClaimElsewhere(dir / "out"), "") << "the parent is another directory";
    }
    EXPECT_EQ(ClaimElsewhere(dir / "out" / "deeper"), "") << "the claim goes with its holder";
}

TEST(ScanSystemFilesTest, OnlyARegularFileIsReadAsAGrid) {
    ScratchDirectory dir;
    WriteFile(dir / "grid.toml", "nx = 10\n");
    EXPECT_EQ(ReadRegularFileText(dir / "grid.toml", 100), "nx = 10\n");
    WriteFile(dir / "long.toml", std::string(300'000, '#'));
    const std::string longText = ReadRegularFileText(dir / "long.toml", 1000);
    EXPECT_GT(longText.size(), 1000u) << "a longer file shows as longer";
    EXPECT_LT(longText.size(), 300'000u) << "and is read no further";
#ifdef _WIN32
    const fs::path device = "NUL";
#else
    const fs::path device = "/dev/zero";
#endif
    EXPECT_THROW(ReadRegularFileText(device, 100), NotRegularFileError);
    EXPECT_THROW(ReadRegularFileText(dir.Path(), 100), NotRegularFileError);
    try {
        ReadRegularFileText(dir / "missing.toml", 100);
        ADD_FAILURE() << "a missing file was read";
    } catch (const NotRegularFileError&) {
        ADD_FAILURE() << "a missing file is no other kind of file";
    } catch (const std::runtime_error& error) {
        EXPECT_FALSE(std::string(error.what()).empty()) << "the system's reason";
    }
}

TEST(ScanSystemFilesTest, StoreWritesFromManyThreadsLandAtTheirOffsets) {
    ScratchDirectory dir;
    const fs::path path = dir / "store.bin";
    constexpr int kThreads = 4;
    constexpr std::uint64_t kSlot = 100'000;
    {
        const StoreFile store(path, StoreFile::Mode::Create);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&, t] {
                // Slots written back to front in small pieces, so that the threads interleave.
                const std::string piece(1000, static_cast<char>('a' + t));
                for (std::uint64_t at = kSlot; at > 0; at -= piece.size()) {
                    store.WriteAt(piece.data(), piece.size(), static_cast<std::uint64_t>(t) * kSlot + at - piece.size());
                }
            });
        }
        for (std::thread& writer : writers) writer.join();
        store.Sync();
        EXPECT_EQ(store.Size(), kThreads * kSlot);
        char tail[10];
        EXPECT_EQ(store.ReadAt(tail, sizeof tail, kThreads * kSlot - 4), 4u) << "short at the end";
        EXPECT_EQ(store.ReadAt(tail, sizeof tail, kThreads * kSlot + 50), 0u);
    }
    const std::string bytes = ReadFile(path);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(t) * kSlot, kSlot), std::string(kSlot, static_cast<char>('a' + t)));
    }
    EXPECT_THROW(StoreFile(path, StoreFile::Mode::Create), StoreFileError) << "a store there is never made anew";
    EXPECT_THROW(StoreFile(dir / "missing.bin", StoreFile::Mode::Read), StoreFileError);
    const StoreFile updated(dir / "new.bin", StoreFile::Mode::Update);
    EXPECT_EQ(updated.Size(), 0u);
}

TEST(ScanSystemFilesTest, AJournalWrittenAnewReplacesTheOldOneAndIsWrittenOnAfterwards) {
    ScratchDirectory dir;
    WriteFile(dir / "journal", "old\n");
    EXPECT_THROW(JournalFile(dir / "journal", JournalFile::Mode::CreateNew), JournalFileError);
    EXPECT_EQ(ReadFile(dir / "journal"), "old\n") << "a journal there is never made anew";
    {
        JournalFile fresh(dir / "journal.new", JournalFile::Mode::Replace);
        fresh.Append("header\n");
        fresh.Sync();
        EXPECT_EQ(ReadFile(dir / "journal"), "old\n") << "the old one stays until the new one is whole";
        fresh.MoveTo(dir / "journal");
        fresh.Append("record\n");
        fresh.Sync();
    }
    EXPECT_EQ(ReadFile(dir / "journal"), "header\nrecord\n");
    EXPECT_EQ(DirectoryEntries(dir.Path()), std::vector<std::string>{"journal"});
}

TEST(ScanSystemFilesTest, ProcessorTimeCountsWhatThisProcessComputed) {
    const double before = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    volatile double sink = 0;
    while (ProcessorSeconds() - before < 0.05) {
        for (int i = 0; i < 100000; ++i) sink = sink + i * 1e-9;
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1)) << "processor time does not grow";
    }
    EXPECT_GE(ProcessorSeconds(), before + 0.05);
}

}  // namespace
