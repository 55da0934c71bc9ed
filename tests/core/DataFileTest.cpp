/*
 * Tests the text written to the data file and the way SimulationDataFile writes it. The header and
 * data-line formatters are checked against exact strings, also while a decimal-comma locale is in
 * force. The file tests check four things: writes leave in 4096-byte blocks, an earlier file
 * survives until Commit, a file held by another writer is refused, and errors name the path and
 * the system's reason. The FIFO and size-limit tests run only on POSIX.
 */
#include "core/DataLines.h"
#include "core/SimulationDataFile.h"
#include "core/SimulationError.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#ifdef _WIN32
#include "core/WindowsApi.h"

#include <windows.h>
#endif

namespace {

// The data line shows how each value is rounded: 28.5714285 becomes 28.57143 with five decimals,
// and 1.0987654321 becomes 1.0987654 with seven.
TEST(DataLinesTest, DefaultHeadersAndFirstLine) {
    const SimulationParameters p;
    EXPECT_EQ(FormatLatticeHeader(p), "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35\n");
    EXPECT_EQ(FormatVolumeHeader(p), "VLdDPPC= 1.22300  VLoDPPC= 1.20000  VLdChol= 0.63000   VLoChol= 0.66000\n");
    EXPECT_EQ(std::string(kColumnHeader).size(), 66u);
    const RunResult zero{0.0, 2000000, 0, 2000000, 0, 0, 0, 0, 0.0, 1.223};
    EXPECT_EQ(FormatDataLine(zero), " 0.000,  2000000,  0,  2000000,  0, 0, 0, 0,  0.00000,   1.2230000\n");
    const RunResult some{0.5, 1333, 1334, 1000, 333, 900, 434, 1100, 28.5714285, 1.0987654321};
    EXPECT_EQ(FormatDataLine(some), " 0.500,  1333,  1334,  1000,  333, 900, 434, 1100, 28.57143,   1.0987654\n");
}

TEST(DataLinesTest, FullStopWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied into a string because the pointer setlocale returns may be overwritten by
    // the next setlocale call.
    const std::string saved = previous ? previous : "C";
    // A decimal comma, as Linux and Windows name it.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && std::setlocale(LC_NUMERIC, "German_Germany.1252") == nullptr) {
        GTEST_SKIP() << "no German locale installed";
    }
    SimulationParameters p;
    const std::string header = FormatLatticeHeader(p);
    char numberInTheLocale[16];
    // Formatting 0.5 under the German locale gives "0,50", which proves the locale really applied
    // while the header was formatted.
    std::snprintf(numberInTheLocale, sizeof numberInTheLocale, "%.2f", 0.5);
    // The saved locale is restored before any check, so a failing check cannot leave the decimal
    // comma in place for later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(header, "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35\n");
    EXPECT_STREQ(numberInTheLocale, "0,50") << "the locale was in force meanwhile, and is again after formatting";
}

#ifndef _WIN32  // FIFOs and file size limits are POSIX's
// The forty 100-byte lines make 4000 bytes, which stay in the buffer. The 41st line brings the
// total to 4100, so one 4096-byte block goes out and 4 bytes remain. Commit then sends those 4
// bytes together with "end\n".
TEST(SimulationDataFileTest, WritesThroughA4096ByteBuffer) {
    // A FIFO is written in place, so what the reader can take shows the blocks.
    ScratchDirectory dir;
    const std::string fifo = dir.File("fifo");
    FifoReader reader(fifo);
    {
        SimulationDataFile file(fifo);
        const std::string line(100, 'a');
        for (int i = 0; i < 40; ++i) file.WriteLine(line);
        EXPECT_EQ(reader.Available(), "");
        file.WriteLine(line);  // 4100 bytes
        EXPECT_EQ(reader.Available(), std::string(4096, 'a'));
        file.WriteLine("end\n");
        file.Commit();
        EXPECT_EQ(reader.Available(), "aaaaend\n");
    }
}
#endif

// The earlier file is longer than anything written, so a file that was truncated or partly
// overwritten would show in ReadFile.
TEST(SimulationDataFileTest, TheEarlierFileStaysUntilCommit) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    const std::string earlier(10000, 'x');  // older and longer
    WriteFile(path, earlier);
    {
        SimulationDataFile file(path);
        file.WriteLine(std::string(5000, 'a'));
        EXPECT_EQ(ReadFile(path), earlier);
    }
    EXPECT_EQ(ReadFile(path), earlier) << "a writer that never committed changes nothing";
    SimulationDataFile file(path);
    file.WriteLine("new\n");
    file.Commit();
    EXPECT_EQ(ReadFile(path), "new\n");
    // Only data.txt remains, so Commit leaves no second file behind in the directory.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
}

// holder stays open after its Commit, and the second writer is refused while it does.
TEST(SimulationDataFileTest, AFileHeldByAnotherWriterIsRefusedAndKept) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    SimulationDataFile holder(path);
    holder.WriteLine("kept\n");
    holder.Commit();
    try {
        SimulationDataFile second(path);
        FAIL() << "a second writer opened a held file";
    } catch (const DataFileError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("another program holds it"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadFile(path), "kept\n");
}

TEST(SimulationDataFileTest, ReportsThePathAndTheSystemsReason) {
    ScratchDirectory dir;
    const std::string path = dir.File("missing/data.txt");
    try {
        SimulationDataFile file(path);
        FAIL() << "created a file in a missing directory";
    } catch (const DataFileError& error) {
#ifdef _WIN32
        const std::string reason = WindowsErrorText(ERROR_PATH_NOT_FOUND);
#else
        const std::string reason = "No such file or directory";
#endif
        EXPECT_EQ(std::string(error.what()), "The data file \"" + path + "\" cannot be created: " + reason + ".");
    }
}

#ifndef _WIN32
// The size limit is set after the file is opened. The 200 bytes fit in the buffer, so nothing is
// written until Commit, and the write that fails there is the one that must be reported.
TEST(SimulationDataFileTest, AFailedWriteIsReportedAndTheEarlierFileKept) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    WriteFile(path, "earlier\n");
    {
        SimulationDataFile file(path);
        const FileSizeLimit full(100);
        file.WriteLine(std::string(200, 'a'));
        try {
            file.Commit();
            FAIL() << "a write past the size limit succeeded";
        } catch (const DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find("cannot be written: File too large"), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(ReadFile(path), "earlier\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"data.txt"});
}
#endif

}  // namespace
