#pragma once

#include "ImageSurface.h"
#include "SimulationParameters.h"

#include <QImage>
#include <QSize>

#include <memory>
#include <string>

// Size of an image that holds the whole lattice picture of p: the dots' boxes start at
// (20, 20), the last one ends at 20 + stagger + (Nx - 1) * pitch + 2 across (likewise down,
// without stagger), and the same 20-pixel margin follows, which also holds the widest pen.
QSize PictureImageSize(const SimulationParameters& p);

// The white image a picture-mode run draws into, and its export as PNG.
class PictureExport {
public:
    // Throws std::runtime_error when the image cannot be allocated.
    explicit PictureExport(const SimulationParameters& p);

    // A fresh white image with the surface's own pen selected, for the next run.
    ImageSurface& StartRun();

    // Writes the image through a temporary file, so that `path` is either its old self or the
    // whole PNG. Throws std::runtime_error naming the path and the reason.
    void Save(const std::string& path) const;

private:
    QImage m_Image;
    std::unique_ptr<ImageSurface> m_Surface;
};

// Fails early, before a long run, when a PNG could not be written at `path` (no such
// directory, no permission); leaves nothing behind. Throws like PictureExport::Save.
void CheckPngWritable(const std::string& path);
