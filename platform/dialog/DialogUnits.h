#pragma once

#include <QFont>
#include <QRect>

// Dialog units: across, a quarter of the dialog font's average character width; down, an
// eighth of its height. The average is taken over the 52 Latin letters, as the Windows
// dialog manager does.
struct DialogBaseUnits {
    int x;  // pixels per 4 dialog units across
    int y;  // pixels per 8 dialog units down
};

// The face at that size when it is installed, else the system UI font at that size
// ("MS Shell Dlg" exists on Windows only).
QFont DialogFont(const char* face, int pointSize);

DialogBaseUnits BaseUnitsOf(const QFont& font);

// Each of x, y, cx, cy mapped on its own, rounding to the nearest pixel.
QRect DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int cx, int cy);
