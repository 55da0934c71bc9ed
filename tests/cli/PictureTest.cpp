/*
 * Runs the command-line program in picture mode in a scratch directory and checks what it leaves
 * behind. The data file keeps only its three header lines, while the single data line and the
 * saved message go to standard output. With `--png`, the image is read back with Qt, and the dots
 * are classified by colour and counted against the data line's columns. Parameterised cases derive
 * the image size from lattice shape and pitch, and a two-run case checks that each run keeps its
 * own picture.
 */
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kDataSaved = "Data was saved in Simulation Data\n";

// Each comma-separated field is cut at its first '.' before std::stol, so " 0.120" yields 0 and
// only the integer counts stay meaningful; std::stol skips leading spaces.
std::vector<long> DataLineColumns(const std::string& line) {
    std::vector<long> columns;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) columns.push_back(std::stol(field.substr(0, field.find('.'))));
    return columns;
}

TEST(PictureTest, PictureModeWritesTheHeaderOnlyAndPrintsTheDataLine) {
    ScratchDirectory dir;
    // The stale file is 10000 bytes, so the exact size of 189 checked below proves the file was
    // truncated rather than partly overwritten.
    WriteFile(dir / kDataFile, std::string(10000, 'x'));  // an earlier, longer file
    const CliResult result = RunCli(dir.Path(), {"--picture"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Without `--png` no picture file appears, only the data file.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"Simulation Data.txt"});

    EXPECT_EQ(ReadFile(dir / kDataFile),
              "Lattice  2000 x 2000   Domain  5 x 5   Xcrit= 0.35\n"
              "VLdDPPC= 1.22300  VLoDPPC= 1.20000  VLdChol= 0.63000   VLoChol= 0.66000\n"
              "Xc,mDPPC,mChol,mLdDPPC,mLoDPPC,mLdChol,mLoChol,nLo,mXLo,AveMolVol\n");
    EXPECT_EQ(ReadFile(dir / kDataFile).size(), 189u);

    const std::vector<std::string> out = SplitLines(result.out);
    ASSERT_EQ(out.size(), 2u) << result.out;
    // An rfind from position 0 returning 0 is a starts-with test on the printed data line.
    EXPECT_EQ(out[0].rfind(" 0.120,  1872340,  255319,  ", 0), 0u) << out[0];
    const std::vector<long> c = DataLineColumns(out[0]);
    ASSERT_EQ(c.size(), 10u);
    // Column order is Xc, mDPPC, mChol, mLdDPPC, mLoDPPC, mLdChol, mLoChol, nLo, mXLo, AveMolVol.
    EXPECT_EQ(c[3] + c[4], c[1]) << "DPPC in Ld and Lo";
    EXPECT_EQ(c[5] + c[6], c[2]) << "cholesterol in Ld and Lo";
    EXPECT_EQ(out[1] + "\n", kDataSaved);
}

// The enumerator values index `counts` in the colour test, with Missing as 0.
enum class Dot { Missing, Plain, Cholesterol, Lo };

// Dots of the 10 x 10 picture lie 80 pixels apart, so the pixels around one box belong to it alone.
Dot DotAt(const QImage& image, int left, int top) {
    // The window runs from 3 pixels before to 5 after the box corner, 9 x 9 pixels. The alpha byte
    // is masked off before comparing colours.
    bool blue = false, red = false, black = false;
    for (int y = top - 3; y <= top + 5; ++y) {
        for (int x = left - 3; x <= left + 5; ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            blue |= pixel == 0x0000FF;
            red |= pixel == 0xFF0000;
            black |= pixel == 0x000000;
        }
    }
    // Blue wins over red, so a cholesterol point inside Lo counts as Cholesterol. That is why Lo
    // dots are compared with nLo - mLoChol.
    if (blue) return Dot::Cholesterol;
    if (red) return Dot::Lo;
    return black ? Dot::Plain : Dot::Missing;
}

TEST(PictureTest, PngShowsEveryPointInItsPensColourOnWhite) {
    ScratchDirectory dir;
    const CliResult result = RunCli(dir.Path(), {"--picture", "--nx", "10", "--ny", "10", "--xchol", "0.25",
                                                 "--xcrit", "0.3", "--png", "lattice.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<long> c = DataLineColumns(SplitLines(result.out).at(0));
    const long mChol = c[2], mLoChol = c[6], nLo = c[7];

    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString((dir / "lattice.png").string()), "PNG"));
    // Boxes span x from 20 to 782 and y from 20 to 742; a margin of 20 follows.
    ASSERT_EQ(image.width(), 802);
    ASSERT_EQ(image.height(), 762);
    // Both corners lie in the white margin.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(801, 761) & 0xFFFFFF, 0xFFFFFFu);

    int counts[4] = {};
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            // For example, j = 1 and i = 2 give left = 20 + 40 + 160 = 220 and top = 100.
            const int left = 20 + (j % 2) * 40 + i * 80;  // odd lines staggered by half the pitch
            const Dot dot = DotAt(image, left, 20 + j * 80);
            EXPECT_NE(dot, Dot::Missing) << "no dot for point " << i << ", " << j;
            ++counts[static_cast<int>(dot)];
        }
    }
    ASSERT_GT(mChol, 0);
    ASSERT_GT(nLo - mLoChol, 0) << "the case must show Lo points without cholesterol";
    EXPECT_EQ(counts[static_cast<int>(Dot::Cholesterol)], mChol);
    EXPECT_EQ(counts[static_cast<int>(Dot::Lo)], nLo - mLoChol);
    // With mChol = 25, nLo = 40 and mLoChol = 15, for instance, 100 - 25 - 25 = 50 black dots are
    // expected.
    EXPECT_EQ(counts[static_cast<int>(Dot::Plain)], 100 - mChol - (nLo - mLoChol));
}

struct ImageSizeCase {
    const char* name;
    std::vector<std::string> lattice;
    int width, height;
};

std::ostream& operator<<(std::ostream& out, const ImageSizeCase& c) { return out << c.name; }

class PngSizeTest : public testing::TestWithParam<ImageSizeCase> {};

TEST_P(PngSizeTest, ImageHoldsTheWholePictureWithItsMargin) {
    const ImageSizeCase& c = GetParam();
    ScratchDirectory dir;
    std::vector<std::string> arguments = c.lattice;
    for (const char* a : {"--picture", "--png", "p.png"}) arguments.push_back(a);
    const CliResult result = RunCli(dir.Path(), arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QImage image(QString::fromStdString((dir / "p.png").string()), "PNG");
    EXPECT_EQ(image.width(), c.width);
    EXPECT_EQ(image.height(), c.height);
}

// Width is the 20-pixel margin, the stagger, (nx - 1) pitches, 2 more pixels and the right margin.
// Pitch2By114 gives 20 + 1 + 798 + 2 + 20 = 841 pixels across.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PngSizeTest,
    testing::Values(
        // Pitch 2 across with a stagger of 1, pitch 114 down.
        ImageSizeCase{"Pitch2By114", {"--nx", "400", "--ny", "7"}, 20 + 1 + 399 * 2 + 2 + 20, 20 + 6 * 114 + 2 + 20},
        // Pitch 1: no stagger.
        ImageSizeCase{"Pitch1", {"--nx", "900", "--ny", "801"}, 20 + 899 + 2 + 20, 20 + 800 + 2 + 20},
        // One point: a single line is never staggered.
        ImageSizeCase{"OnePoint", {"--nx", "1", "--ny", "1", "--dx", "1", "--dy", "1"}, 42, 42}),
    [](const testing::TestParamInfo<ImageSizeCase>& info) { return info.param.name; });

TEST(PictureTest, RepeatedPicturesKeepEachRunsPng) {
    ScratchDirectory dir;
    const CliResult result = RunCli(dir.Path(), {"--picture", "--nx", "20", "--ny", "20", "--xchol", "0.3",
                                                 "--runs", "2", "--keep-runs", "--png", "p.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With --keep-runs each run's files get a .runN suffix, and the unsuffixed names hold the last
    // run.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Simulation Data.run1.txt", "Simulation Data.run2.txt",
                                                       "Simulation Data.txt", "p.png", "p.run1.png", "p.run2.png"}));
    EXPECT_EQ(ReadFile(dir / "p.png"), ReadFile(dir / "p.run2.png"));
    EXPECT_NE(ReadFile(dir / "p.run1.png"), ReadFile(dir / "p.run2.png"));
    const std::vector<std::string> out = SplitLines(result.out);
    // Each run prints its data line and then the saved message, so out[0] and out[2] are the two
    // data lines.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NE(out[0], out[2]) << "the second picture comes from a new placement";
}

}  // namespace
