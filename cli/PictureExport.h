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

    // The image as a PNG file's bytes. Throws std::runtime_error naming `path` when it cannot
    // be encoded.
    std::string EncodePng(const std::string& path) const;

private:
    QImage m_Image;
    std::unique_ptr<render::ImageSurface> m_Surface;
};

// How messages name the PNG file: "The PNG file "p.png" cannot be ...".
inline constexpr const char* kPngDescription = "PNG file";

}  // namespace cli
