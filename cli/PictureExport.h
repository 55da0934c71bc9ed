#pragma once

#include "core/DrawingSurface.h"
#include "core/SimulationParameters.h"

#include <memory>
#include <string>

namespace cli {

// The white image a picture-mode run draws into, and its export as PNG. Images need Qt, which
// a build may go without (PictureExport.cpp with Qt, PictureExportUnavailable.cpp without).
class PictureExport {
public:
    // Whether this raftmere-sim writes pictures at all.
    static bool Supported();

    // The picture of p must be at most kMaxPicturePixels large. Throws std::runtime_error when
    // the image cannot be allocated.
    explicit PictureExport(const SimulationParameters& p);
    ~PictureExport();

    // A fresh white image with the surface's own pen selected, for the next run.
    DrawingSurface& StartRun();

    // The image as a PNG file's bytes. Throws std::runtime_error naming `path` when it cannot
    // be encoded.
    std::string EncodePng(const std::string& path) const;

private:
    struct Picture;
    std::unique_ptr<Picture> m_Picture;
};

// How messages name the PNG file: "The PNG file "p.png" cannot be ...".
inline constexpr const char* kPngDescription = "PNG file";

}  // namespace cli
