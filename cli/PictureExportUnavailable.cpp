#include "cli/PictureExport.h"

#include <stdexcept>

namespace cli {

// Without Qt there is no image to draw into; the command line refuses --png before a run.
struct PictureExport::Picture {};

bool PictureExport::Supported() { return false; }

PictureExport::PictureExport(const SimulationParameters&) {
    throw std::logic_error("PictureExport: this raftmere-sim was built without pictures");
}

PictureExport::~PictureExport() = default;

DrawingSurface& PictureExport::StartRun() { throw std::logic_error("PictureExport: no picture"); }

std::string PictureExport::EncodePng(const std::string&) const { throw std::logic_error("PictureExport: no picture"); }

}  // namespace cli
