#pragma once

#include "core/DrawingSurface.h"
#include "core/Lattice.h"
#include "core/SimulationParameters.h"

#include <string>

inline constexpr char kDataSavedMessage[] = "Data was saved in Simulation Data";

struct PenSpec {
    int width;
    Colorref color;
};
inline constexpr PenSpec kCholesterolPen{4, MakeColorref(0, 0, 255)};  // blue
inline constexpr PenSpec kLoPen{2, MakeColorref(255, 0, 0)};           // red

// Where the picture begins, in device units, on both axes.
constexpr int kPictureOrigin = 20;
// Echo lines: x, the y of composition 0, and the step per composition.
constexpr int kEchoX = 50;
constexpr int kEchoFirstY = 50;
constexpr int kEchoStepY = 15;

// The lattice as staggered dots: cholesterol pen where chol is 1, else Lo pen where lo is 1,
// else the pen that was selected when the picture began. Real points only.
void DrawLattice(DrawingSurface& surface, const Lattice& lattice, const SimulationParameters& p,
                 PenHandle cholesterolPen, PenHandle loPen);

// A data line, its line feed included, at (50, y).
void EchoLine(DrawingSurface& surface, const std::string& line, int y);

// The closing boxes: in picture mode the data line first, then "Data was saved in Simulation Data".
void ShowRunMessages(DrawingSurface& surface, bool pictureMode, const std::string& lastLine);

// Creates the two pens of a run on a surface and deletes them when it goes out of scope.
class RunPens {
public:
    explicit RunPens(DrawingSurface& surface);
    ~RunPens();
    RunPens(const RunPens&) = delete;
    RunPens& operator=(const RunPens&) = delete;
    PenHandle Cholesterol() const { return m_Cholesterol; }
    PenHandle Lo() const { return m_Lo; }

private:
    DrawingSurface& m_Surface;
    PenHandle m_Cholesterol;
    PenHandle m_Lo;
};
