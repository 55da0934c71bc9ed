#pragma once

#include "core/SimulationParameters.h"

#include <cstdint>

namespace cli {

// Size of an image that holds the whole lattice picture of p: the dots' boxes start at
// (20, 20), the last one ends at 20 + stagger + (Nx - 1) * pitch + 2 across (likewise down,
// without stagger), and the same 20-pixel margin follows, which also holds the widest pen.
struct PictureSize {
    std::int64_t width;
    std::int64_t height;
};
PictureSize PictureImageSize(const SimulationParameters& p);

// Largest picture the PNG export draws: 2^28 pixels, 1 GiB in memory (16384 x 16384).
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;

}  // namespace cli
