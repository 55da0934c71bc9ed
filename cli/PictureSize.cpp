/*
 * Computes the image size from the lattice pitches, the stagger and the margins.
 */
#include "cli/PictureSize.h"

#include "core/RunDisplay.h"

namespace cli {

PictureSize PictureImageSize(const SimulationParameters& p) {
    const std::int64_t pitchX = PitchAlongX(p);
    const std::int64_t pitchY = PitchAlongY(p);
    const std::int64_t stagger = p.m_Ny > 1 ? pitchX / 2 : 0;
    constexpr std::int64_t kDotBox = 2;
    // For example, with Nx 10, Ny 2 and pitch 8 the width is 20 + 4 + 72 + 2 + 20 = 118.
    return {kPictureOrigin + stagger + (p.m_Nx - 1) * pitchX + kDotBox + kPictureOrigin,
            kPictureOrigin + (p.m_Ny - 1) * pitchY + kDotBox + kPictureOrigin};
}

}  // namespace cli
