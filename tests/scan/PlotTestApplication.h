#pragma once

#include "plot/OffscreenApplication.h"

// The Qt application that the plot tests need for text, made by the first test that draws and
// kept to the end of the test program.
inline void StartPlotApplication() { static const plot::OffscreenApplication application("scan_tests"); }
