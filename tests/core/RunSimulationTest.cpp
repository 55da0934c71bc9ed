/*
 * Runs RunSimulation end to end against a scratch directory and a RecordingSurface. It checks the
 * data file, the echoed text, the drawn points, the messages and the pens. RunFixture keeps its
 * lattice and generator across Go calls, so repeated runs continue one random sequence. The error
 * tests check each failure case: refused parameters, an unwritable or held file, or a lattice too
 * large for memory. Each must throw, leave the earlier file as it was and show no saved message.
 */
#include "core/DataLines.h"
#include "tests/core/RecordingSurface.h"
#include "core/RunDisplay.h"
#include "core/RunSimulation.h"
#include "core/SimulationError.h"
#include "tests/support/Sanitizers.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <sstream>
#include <vector>

namespace {

// Splits text at line feeds and appends one to each piece, so entries compare directly with file
// lines and echoed text; a last line without a line feed still gains one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

// A 60 x 40 lattice keeps full sweeps quick; picture sets m_bDisplayImage.
SimulationParameters Small(bool picture = false) {
    SimulationParameters p;
    p.m_Nx = 60;
    p.m_Ny = 40;
    p.m_bDisplayImage = picture ? 1 : 0;
    return p;
}

struct RunFixture {
    ScratchDirectory dir;
    std::string path = dir.File("Simulation Data.txt");
    Lattice lattice;
    RandomGenerator generator;
    RecordingSurface surface;

    // Writes to Simulation Data.txt in the scratch directory, with no observer.
    void Go(const SimulationParameters& p) { RunSimulation(p, lattice, generator, surface, RunOptions{path, nullptr}); }
};

// Exactly two pens are created, width 4 then width 2, with the colours checked here, and both are
// deleted by the end of the run.
void ExpectPensCreatedAndDeleted(const RecordingSurface& surface) {
    ASSERT_EQ(surface.pens.size(), 2u);
    EXPECT_EQ(surface.pens[0].width, 4);
    EXPECT_EQ(surface.pens[0].color, 0x00FF0000u);
    EXPECT_EQ(surface.pens[1].width, 2);
    EXPECT_EQ(surface.pens[1].color, 0x000000FFu);
    EXPECT_TRUE(surface.pens[0].deleted && surface.pens[1].deleted);
}

TEST(RunSimulationTest, DefaultSweepWritesTheKnownFile) {
    RunFixture run;
    run.Go(SimulationParameters{});
    const std::vector<std::string> lines = Lines(ReadFile(run.path));
    // The 54 lines are three header lines, then one line per composition from 0.00 to 0.50 in
    // steps of 0.01.
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35\n");
    EXPECT_EQ(lines[1], "VLdDPPC= 1.22300  VLoDPPC= 1.20000  VLdChol= 0.63000   VLoChol= 0.66000\n");
    EXPECT_EQ(lines[2], "Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol\n");
    EXPECT_EQ(lines[3], " 0.000,  2000000,  0,  2000000,  0, 0, 0, 0,  0.00000,   1.2230000\n");
    for (int k = 0; k <= 50; ++k) {
        char xc[16];
        std::snprintf(xc, sizeof xc, " %.3f,", k * 0.01);
        EXPECT_EQ(lines[3 + k].rfind(xc, 0), 0u) << lines[3 + k];
    }
    // No carriage returns, so lines end in a bare line feed on every platform.
    EXPECT_EQ(ReadFile(run.path).find('\r'), std::string::npos);
}

TEST(RunSimulationTest, SweepEchoesEveryOtherLineAndSaysTheDataIsSaved) {
    RunFixture run;
    run.Go(Small());
    const std::vector<std::string> lines = Lines(ReadFile(run.path));
    ASSERT_EQ(lines.size(), 54u);
    ASSERT_EQ(run.surface.texts.size(), 26u);
    for (int n = 0; n < 26; ++n) {
        const RecordingSurface::Text& t = run.surface.texts[static_cast<std::size_t>(n)];
        EXPECT_EQ(t.x, 50);
        EXPECT_EQ(t.y, 50 + 30 * n);
        EXPECT_EQ(t.text, lines[static_cast<std::size_t>(3 + 2 * n)]);  // line feed included
        EXPECT_EQ(t.length, static_cast<int>(t.text.size()));
    }
    // A sweep draws no lattice points.
    EXPECT_EQ(run.surface.ellipses, 0);
    EXPECT_EQ(run.surface.messages, std::vector<std::string>{kDataSavedMessage});
    ExpectPensCreatedAndDeleted(run.surface);
}

TEST(RunSimulationTest, PictureModeWritesHeadersOnlyAndShowsTheLine) {
    RunFixture run;
    // The 5000 bytes left from earlier must be replaced, not appended to or partly overwritten.
    WriteFile(run.path, std::string(5000, 'x'));  // an earlier sweep's file
    SimulationParameters p;
    p.m_bDisplayImage = 1;
    run.Go(p);
    const std::string file = ReadFile(run.path);
    // Picture mode writes only the three header lines, 189 bytes for the default parameters. Its
    // one data line goes into the first message instead of the file.
    EXPECT_EQ(file.size(), 189u);
    EXPECT_EQ(Lines(file).size(), 3u);
    EXPECT_EQ(run.surface.texts.size(), 0u);
    // One ellipse per point of the default 2000 x 2000 lattice.
    EXPECT_EQ(run.surface.ellipses, 4000000);
    ASSERT_EQ(run.surface.messages.size(), 2u);
    // The message holds the data line of composition 0.120.
    EXPECT_EQ(run.surface.messages[0].rfind(" 0.120,  ", 0), 0u) << run.surface.messages[0];
    EXPECT_EQ(run.surface.messages[0].back(), '\n');
    EXPECT_EQ(run.surface.messages[1], kDataSavedMessage);
    ExpectPensCreatedAndDeleted(run.surface);
}

TEST(RunSimulationTest, TheFileIsCompleteButStillHeldWhileTheBoxesAreUp) {
    RunFixture run;
    std::vector<std::string> seen;
    // Runs while the message box is up. The file must already hold all 54 lines, and opening it
    // again must fail because the run still holds it.
    run.surface.onMessage = [&](const std::string&) {
        seen.push_back(ReadFile(run.path));
        EXPECT_THROW(SimulationDataFile second(run.path), DataFileError);  // still open for the run
    };
    run.Go(Small());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Lines(seen[0]).size(), 54u);
    EXPECT_EQ(seen[0], ReadFile(run.path));
    // Once RunSimulation returns, the file can be opened again.
    EXPECT_NO_THROW(SimulationDataFile after(run.path));  // closed once the run is over
}

TEST(RunSimulationTest, RunsContinueTheGeneratorAndTheFirstRunRepeats) {
    RunFixture first;
    first.Go(Small());
    const std::string firstFile = ReadFile(first.path);
    first.Go(Small());
    const std::string secondFile = ReadFile(first.path);
    // The fixture's generator carries on into the second run, so the two files differ.
    EXPECT_NE(firstFile, secondFile);
    EXPECT_EQ(Lines(firstFile)[3], Lines(secondFile)[3]);  // composition 0.00 has nothing random
    RunFixture again;  // a fresh program
    again.Go(Small());
    // A new fixture starts a new generator and reproduces the first file byte for byte.
    EXPECT_EQ(ReadFile(again.path), firstFile);
}

TEST(RunSimulationTest, RefusedParametersLeaveTheEarlierFileAndShowNothing) {
    RunFixture run;
    WriteFile(run.path, "earlier results\n");
    SimulationParameters p = Small(true);
    // A cholesterol fraction of 2.5 is refused, as is a 9-point window on a 10-point lattice. Both
    // are refused before the file is touched or any pen is created.
    p.m_Xchol = 2.5;
    EXPECT_THROW(run.Go(p), ParameterError);
    p = Small();
    p.m_Nx = 10;
    p.m_Dx = 9;
    EXPECT_THROW(run.Go(p), ParameterError);
    EXPECT_EQ(ReadFile(run.path), "earlier results\n");
    EXPECT_TRUE(run.surface.messages.empty());
    EXPECT_TRUE(run.surface.pens.empty());
}

TEST(RunSimulationTest, AnUnwritableFileIsReportedNotCalledSavedAndTheEarlierFileKept) {
    RunFixture run;
    WriteFile(run.path, "earlier results\n");
    try {
        // A path inside a missing directory cannot be opened, and the error names that path.
        RunSimulation(Small(), run.lattice, run.generator, run.surface, RunOptions{run.dir.File("no/such/dir.txt"), nullptr});
        FAIL() << "the run reported no error";
    } catch (const DataFileError& error) {
        EXPECT_NE(std::string(error.what()).find("no/such/dir.txt"), std::string::npos);
    }
#ifndef _WIN32  // a file size limit stands for a full disk where POSIX has one
    {
        const FileSizeLimit full(1000);  // the disk fills after the headers
        // The headers fit under 1000 bytes but the data lines do not, so a later write fails with
        // the system's "File too large" text.
        try {
            run.Go(Small());
            FAIL() << "the run reported no error";
        } catch (const DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find("File too large"), std::string::npos) << error.what();
        }
    }
#endif
    // Both failures leave the earlier contents in place.
    EXPECT_EQ(ReadFile(run.path), "earlier results\n");
    EXPECT_EQ(run.dir.Entries(), std::vector<std::string>{"Simulation Data.txt"});  // nothing half-written
    EXPECT_TRUE(run.surface.messages.empty());
    // Pens created before the failure are still deleted.
    for (const RecordingSurface::Pen& pen : run.surface.pens) EXPECT_TRUE(pen.deleted);
}

TEST(RunSimulationTest, AHeldFileIsReportedAndKept) {
    RunFixture run;
    // The holder has committed but stays alive, so its file is still held when the run tries to
    // write it.
    SimulationDataFile holder(run.path);
    holder.WriteLine("another run's data\n");
    holder.Commit();
    EXPECT_THROW(run.Go(Small()), DataFileError);
    EXPECT_TRUE(run.surface.messages.empty());
    EXPECT_EQ(ReadFile(run.path), "another run's data\n");
}

#ifndef _WIN32  // the address space is limited with POSIX's setrlimit
TEST(RunSimulationTest, ALatticeThatDoesNotFitInMemoryIsReported) {
    // Sanitizers reserve large address ranges, which would hit the limit before the lattice does.
    if (kSanitizerReservesAddressSpace) GTEST_SKIP() << kAddressSpaceLimitSkip;
    RunFixture run;
    WriteFile(run.path, "earlier results\n");
    SimulationParameters huge = Small();
    huge.m_Nx = huge.m_Ny = 46340;  // two grids of 2 GiB each
    rlimit saved{};
    ::getrlimit(RLIMIT_AS, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 3ul << 30;  // room for the process, not for the lattice
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &tight), 0);
    std::string message;
    try {
        run.Go(huge);
    } catch (const LatticeError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_AS, &saved);
    EXPECT_NE(message.find("Not enough memory for a lattice of 46340 x 46340 points"), std::string::npos) << message;
    // The failed allocation leaves no half-built lattice, and the next run can build one at 60 x
    // 40.
    EXPECT_FALSE(run.lattice.IsBuilt());
    EXPECT_EQ(ReadFile(run.path), "earlier results\n");
    EXPECT_TRUE(run.surface.messages.empty());
    run.Go(Small());  // and the next run works
    EXPECT_EQ(Lines(ReadFile(run.path)).size(), 54u);
}
#endif

TEST(RunSimulationTest, ObserverSeesEveryCompositionInOrder) {
    struct Collect : RunObserver {
        std::vector<int> steps;
        std::vector<std::string> lines;
        // Called once per composition with its index k, the total 51, the result and its formatted
        // data line.
        void OnCompositionDone(int k, int count, const RunResult& r, const std::string& line) override {
            EXPECT_EQ(count, 51);
            EXPECT_EQ(FormatDataLine(r), line);
            steps.push_back(k);
            lines.push_back(line);
        }
    } observer;
    RunFixture run;
    RunSimulation(Small(), run.lattice, run.generator, run.surface, RunOptions{run.path, &observer});
    ASSERT_EQ(observer.steps.size(), 51u);
    EXPECT_EQ(observer.steps.back(), 50);
    const std::vector<std::string> lines = Lines(ReadFile(run.path));
    // The observer's lines equal the file's data lines, in order.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), observer.lines);
}

}  // namespace
