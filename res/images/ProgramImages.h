#pragma once

#include "platform/ResourceTypes.h"

#include <QImage>

#include <vector>

// The program's pictures, drawn in code.

// Bitmaps 128 (16 colours) and 129 (24-bit): eight 16-by-15 button images side by side, for
// toolbars 128 and 129.
QImage StandardToolbarBitmap16();
QImage StandardToolbarBitmap24();
// Bitmaps 179 (16 colours) and 180 (24-bit): twenty-nine 16-by-16 images, the menu-image
// collection of toolbar 179.
QImage MenuImagesBitmap16();
QImage MenuImagesBitmap24();

// Icon 128: 48, 32, 24 and 16 pixels in 16 and in 256 colours, then 256, 48, 32, 24 and 16
// pixels in full colour.
std::vector<IconImage> ProgramIconImages();
