/*
 * Prints message-box text to standard output and stands in as a drawing surface that draws
 * nothing, keeping track of only which pen is selected.
 */
#include "cli/ConsoleSurface.h"

#include <cstdio>

namespace cli {

void PrintRunMessage(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A line feed is added only when missing; empty text still prints one blank line.
    if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Handles start above kOwnPen, so none can equal the pen selected at the start.
PenHandle ConsoleSurface::CreatePen(PenStyle, int, Colorref) { return m_NextPen++; }

PenHandle ConsoleSurface::SelectPen(PenHandle pen) {
    const PenHandle previous = m_Selected;
    m_Selected = pen;
    return previous;
}

void ConsoleSurface::Ellipse(int, int, int, int) {}

void ConsoleSurface::TextOut(int, int, const char*, int) {}

void ConsoleSurface::MessageBox(const std::string& text) { PrintRunMessage(text); }

void ConsoleSurface::DeletePen(PenHandle) {}

}  // namespace cli
