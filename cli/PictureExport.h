#pragma once

#include "core/DrawingSurface.h"
#include "core/SimulationParameters.h"

#include <memory>
#include <string>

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

    // Writes the image through a ReplacingFile, so that `path` is either its old self or the
    // whole PNG. Throws std::runtime_error naming the path and the reason.
    void Save(const std::string& path) const;

private:
    struct Picture;
    std::unique_ptr<Picture> m_Picture;
};

// Fails early, before a long run, when a PNG could not be written at `path` (no such
// directory, no permission); leaves nothing behind. Throws like PictureExport::Save.
void CheckPngWritable(const std::string& path);
