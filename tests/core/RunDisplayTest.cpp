/*
 * Checks the drawing and message helpers of RunDisplay against a RecordingSurface, which records
 * pens, selections, dots, texts and messages instead of painting. The DrawLattice tests read each
 * dot's box and the pen selected for it. The ShowRunMessages and EchoLine tests read the recorded
 * messages and text.
 */
#include "tests/core/RecordingSurface.h"
#include "core/RunDisplay.h"

#include <gtest/gtest.h>

namespace {

// A 10 x 10 lattice with cholesterol at (1, 0) and (3, 1), Lo at (1, 0), (2, 0) and (5, 1).
struct SmallPicture {
    SimulationParameters p;
    Lattice lattice;
    // Every cell of both grids is cleared first, so only the points listed above are set.
    SmallPicture() {
        p.m_Nx = p.m_Ny = 10;
        RebuildLattice(lattice, 10, 10);
        for (int x = 0; x < lattice.Rows(); ++x)
            for (int y = 0; y < lattice.Columns(); ++y) lattice.m_ppChol[x][y] = lattice.m_ppLo[x][y] = 0;
        lattice.m_ppChol[1][0] = lattice.m_ppChol[3][1] = 1;
        lattice.m_ppLo[1][0] = lattice.m_ppLo[2][0] = lattice.m_ppLo[5][1] = 1;
    }
};

TEST(DrawLatticeTest, StaggeredDotsWithThePenOfEachPoint) {
    SmallPicture picture;
    RecordingSurface surface;
    surface.keepDots = true;
    const PenHandle chol = surface.CreatePen(PenStyle::Solid, 4, kCholesterolPen.color);
    const PenHandle lo = surface.CreatePen(PenStyle::Solid, 2, kLoPen.color);
    DrawLattice(surface, picture.lattice, picture.p, chol, lo);
    ASSERT_EQ(surface.dots.size(), 100u);
    // Pitch 80, odd lines shifted by 40: boxes from (20, 20) to (782, 742).
    EXPECT_EQ(surface.minLeft, 20);
    EXPECT_EQ(surface.minTop, 20);
    EXPECT_EQ(surface.maxRight, 782);
    EXPECT_EQ(surface.maxBottom, 742);
    // Dots are recorded line by line, ten per line, so point (i, j) is entry j * 10 + i.
    const auto dot = [&](int i, int j) { return surface.dots[static_cast<std::size_t>(j * 10 + i)]; };
    EXPECT_EQ(dot(0, 0).left, 20);
    // Point (1, 1) lies one pitch of 80 right of 20, plus the 40 shift of an odd line, which gives
    // 140. Its top is 20 + 80 = 100.
    EXPECT_EQ(dot(1, 1).left, 20 + 40 + 80);
    EXPECT_EQ(dot(1, 1).top, 100);
    EXPECT_EQ(dot(1, 1).right - dot(1, 1).left, 2);
    EXPECT_EQ(dot(1, 0).pen, chol);  // cholesterol wins over Lo
    EXPECT_EQ(dot(2, 0).pen, lo);
    EXPECT_EQ(dot(3, 1).pen, chol);
    EXPECT_EQ(dot(5, 1).pen, lo);
    // Points with neither cholesterol nor Lo are drawn with the pen the surface had before
    // drawing.
    EXPECT_EQ(dot(0, 0).pen, RecordingSurface::kOwnPen);
    EXPECT_EQ(dot(9, 9).pen, RecordingSurface::kOwnPen);
    EXPECT_EQ(surface.selected, RecordingSurface::kOwnPen);  // the previous pen is back
    EXPECT_EQ(surface.selectCalls, 102);                       // once per point, plus start and end
}

TEST(DrawLatticeTest, PitchOneHasNoShift) {
    SimulationParameters p;
    p.m_Nx = 2000;
    p.m_Ny = 3;
    Lattice lattice;
    RebuildLattice(lattice, p.m_Nx, p.m_Ny);
    for (int x = 0; x < lattice.Rows(); ++x)
        for (int y = 0; y < lattice.Columns(); ++y) lattice.m_ppChol[x][y] = lattice.m_ppLo[x][y] = 0;
    RecordingSurface surface;
    surface.keepDots = true;
    DrawLattice(surface, lattice, p, 1, 2);
    // At pitch 1 odd lines get no shift, so dot 2000, the first of the second line, starts at 20
    // like dot 0, and 266 lower.
    EXPECT_EQ(surface.dots[2000].left, 20);  // second line starts where the first did
    EXPECT_EQ(surface.dots[2000].top, 20 + 266);
    // The last dot of a line starts at 20 + 1999 and is 2 wide.
    EXPECT_EQ(surface.maxRight, 20 + 1999 + 2);
}

TEST(ShowRunMessagesTest, PictureModeShowsTheLineFirst) {
    RecordingSurface sweep;
    // In sweep mode only the saved message appears; in picture mode the data line comes before it.
    ShowRunMessages(sweep, false, "line\n");
    EXPECT_EQ(sweep.messages, std::vector<std::string>{"Data was saved in Simulation Data"});
    RecordingSurface picture;
    ShowRunMessages(picture, true, "line\n");
    EXPECT_EQ(picture.messages, (std::vector<std::string>{"line\n", "Data was saved in Simulation Data"}));
}

TEST(EchoLineTest, DrawsTheLineWithItsLineFeedAtFifty) {
    RecordingSurface surface;
    // The recorded length, 11, counts the line feed as well as the ten visible characters.
    EchoLine(surface, " 0.020,  1\n", 80);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].x, 50);
    EXPECT_EQ(surface.texts[0].y, 80);
    EXPECT_EQ(surface.texts[0].text, " 0.020,  1\n");
    EXPECT_EQ(surface.texts[0].length, 11);
}

}  // namespace
