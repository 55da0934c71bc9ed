#include "DataLines.h"
#include "SimulationDataFile.h"
#include "SimulationError.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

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
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    SimulationParameters p;
    const std::string header = FormatLatticeHeader(p);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(header, "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35\n");
}

TEST(SimulationDataFileTest, WritesThroughA4096ByteBuffer) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    WriteFile(path, std::string(10000, 'x'));  // an older, longer file is replaced
    SimulationDataFile file(path);
    EXPECT_EQ(ReadFile(path), "");
    const std::string line(100, 'a');
    for (int i = 0; i < 41; ++i) file.WriteLine(line);  // 4100 bytes
    EXPECT_EQ(ReadFile(path).size(), 4096u);
    file.Flush();
    EXPECT_EQ(ReadFile(path).size(), 4100u);
    file.WriteLine("end\n");
    file.Close();
    EXPECT_EQ(ReadFile(path), std::string(4100, 'a') + "end\n");
}

TEST(SimulationDataFileTest, AFileHeldByAnotherWriterIsRefusedAndKept) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    SimulationDataFile holder(path);
    holder.WriteLine("kept\n");
    holder.Flush();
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
        const std::string message = error.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
    }
}

TEST(SimulationDataFileTest, ReportsAFailedWrite) {
    ScratchDirectory dir;
    SimulationDataFile file(dir.File("data.txt"));
    const FileSizeLimit full(100);
    file.WriteLine(std::string(200, 'a'));
    try {
        file.Flush();
        FAIL() << "a write past the size limit succeeded";
    } catch (const DataFileError& error) {
        EXPECT_NE(std::string(error.what()).find("cannot be written: File too large"), std::string::npos) << error.what();
    }
}

TEST(SimulationDataFileTest, DiscardRemovesTheIncompleteFile) {
    ScratchDirectory dir;
    const std::string path = dir.File("data.txt");
    SimulationDataFile file(path);
    file.WriteLine("partial\n");
    file.Discard();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
