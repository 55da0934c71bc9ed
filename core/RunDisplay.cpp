/*
 * Draws a run's lattice and its echoed data lines on a DrawingSurface, shows its closing message
 * boxes, and owns the run's two pens. DrawLattice lays rows PitchAlongY apart and points
 * PitchAlongX apart, shifting every odd row by half a pitch. RunPens deletes its pens only when it
 * is destroyed, so its handles stay valid for DrawLattice.
 */
#include "core/RunDisplay.h"

void DrawLattice(DrawingSurface& surface, const Lattice& lattice, const SimulationParameters& p,
                 PenHandle cholesterolPen, PenHandle loPen) {
    const int pitchX = PitchAlongX(p);
    const int pitchY = PitchAlongY(p);
    // SelectPen returns the pen it replaces; that pen colours unmarked points and is selected
    // again at the end.
    const PenHandle previous = surface.SelectPen(cholesterolPen);
    for (int j = 0; j < p.m_Ny; ++j) {
        // With Nx = 100 the pitch is 8, so odd rows shift by 4; with Nx = 2000 the pitch is 1 and
        // (1 * 1) / 2 = 0 leaves no shift.
        const int offset = ((j % 2) * pitchX) / 2;
        const int top = kPictureOrigin + j * pitchY;
        for (int i = 0; i < p.m_Nx; ++i) {
            const int left = kPictureOrigin + offset + i * pitchX;
            PenHandle pen = previous;
            // Cholesterol is tested first, so a point marked both ways takes the cholesterol pen.
            if (lattice.m_ppChol[i][j] == 1) {
                pen = cholesterolPen;
            } else if (lattice.m_ppLo[i][j] == 1) {
                pen = loPen;
            }
            surface.SelectPen(pen);
            // Each dot fills a 2-by-2 box whose top-left corner is (left, top).
            surface.Ellipse(left, top, left + 2, top + 2);
        }
    }
    surface.SelectPen(previous);
}

void EchoLine(DrawingSurface& surface, const std::string& line, int y) {
    // Every byte of the string is drawn, its line feed included.
    surface.TextOut(kEchoX, y, line.c_str(), static_cast<int>(line.size()));
}

void ShowRunMessages(DrawingSurface& surface, bool pictureMode, const std::string& lastLine) {
    if (pictureMode) surface.MessageBox(lastLine);
    surface.MessageBox(kDataSavedMessage);
}

RunPens::RunPens(DrawingSurface& surface)
    : m_Surface(surface),
      m_Cholesterol(surface.CreatePen(PenStyle::Solid, kCholesterolPen.width, kCholesterolPen.color)),
      m_Lo(surface.CreatePen(PenStyle::Solid, kLoPen.width, kLoPen.color)) {}

RunPens::~RunPens() {
    m_Surface.DeletePen(m_Cholesterol);
    m_Surface.DeletePen(m_Lo);
}
