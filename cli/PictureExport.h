#pragma once

#include "render/ImageSurface.h"
#include "core/SimulationParameters.h"

#include <QImage>

#include <memory>
#include <string>

namespace cli {

// The white image a picture-mode run draws into, and its export as PNG.
class PictureExport {
public:
    // The picture of p must be at most kMaxPicturePixels large. Throws std::runtime_error when
    // the image cannot be allocated.
    explicit PictureExport(const SimulationParameters& p);

    // A fresh white image with the surface's own pen selected, for the next run.
    render::ImageSurface& StartRun();

    // Writes the image through a ReplacingFile, so that `path` is either its old self or the
    // whole PNG. Throws std::runtime_error naming the path and the reason.
    void Save(const std::string& path) const;

private:
    QImage m_Image;
    std::unique_ptr<render::ImageSurface> m_Surface;
};

// Fails early, before a long run, when a PNG could not be written at `path` (no such
// directory, no permission); leaves nothing behind. Throws like PictureExport::Save.
void CheckPngWritable(const std::string& path);

}  // namespace cli
