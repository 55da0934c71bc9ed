#pragma once

#include "core/DrawingSurface.h"

#include <string>

namespace cli {

// Prints a run's message-box text on standard output, as one line (the data line already ends
// with its line feed), and flushes so that it appears before the run goes on.
void PrintRunMessage(const std::string& text);

// The surface of a run without a picture: its message boxes go to standard output, and what it
// would draw (the echo of sweep lines) goes nowhere, since every data line is in the data file.
class ConsoleSurface : public DrawingSurface {
public:
    PenHandle CreatePen(PenStyle style, int width, Colorref color) override;
    PenHandle SelectPen(PenHandle pen) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const char* text, int length) override;
    void MessageBox(const std::string& text) override;
    void DeletePen(PenHandle pen) override;

private:
    static constexpr PenHandle kOwnPen = 1;
    PenHandle m_NextPen = kOwnPen + 1;
    PenHandle m_Selected = kOwnPen;
};

}  // namespace cli
