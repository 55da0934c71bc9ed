#pragma once

#include <cstdint>
#include <string>

// 0x00BBGGRR, as the Windows GDI spells colours.
using Colorref = std::uint32_t;

constexpr Colorref MakeColorref(int red, int green, int blue) {
    return static_cast<Colorref>(red) | (static_cast<Colorref>(green) << 8) | (static_cast<Colorref>(blue) << 16);
}
constexpr int ColorrefRed(Colorref c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorrefGreen(Colorref c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorrefBlue(Colorref c) { return static_cast<int>((c >> 16) & 0xFF); }

// A pen of the surface; 0 is no pen. The surface decides what the numbers mean.
using PenHandle = std::uintptr_t;

enum class PenStyle { Solid };

// Everything a run shows goes through this: a painter in the view, an image for the
// command line's picture export, a recorder in tests.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    virtual PenHandle CreatePen(PenStyle style, int width, Colorref color) = 0;
    // Selects the pen and returns the one selected before (at first, the surface's own pen:
    // solid, black, width 1 on a fresh screen surface).
    virtual PenHandle SelectPen(PenHandle pen) = 0;
    // Outline with the selected pen, inside filled with the current brush; device units.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // length is the number of bytes of text to draw.
    virtual void TextOut(int x, int y, const char* text, int length) = 0;
    // Modal, an OK button only, no icon, the application's name as caption; waits for the user.
    virtual void MessageBox(const std::string& text) = 0;
    virtual void DeletePen(PenHandle pen) = 0;
};
