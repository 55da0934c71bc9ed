/*
 * The Qt implementation of PictureExport. The constructor allocates an RGB32 image of the size
 * PictureImageSize gives. Each StartRun clears that image to white and makes a new ImageSurface
 * drawing into it. EncodePng saves the image as PNG into memory and returns the bytes.
 */
#include "cli/PictureExport.h"

#include "cli/ConsoleSurface.h"
#include "cli/PictureSize.h"
#include "render/ImageSurface.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <stdexcept>

namespace cli {

// The surface draws through a pointer to `image`, so both live together here and the image
// outlives every surface made for it.
struct PictureExport::Picture {
    QImage image;
    std::unique_ptr<render::ImageSurface> surface;
};

bool PictureExport::Supported() { return true; }

PictureExport::PictureExport(const SimulationParameters& p) : m_Picture(std::make_unique<Picture>()) {
    const PictureSize size = PictureImageSize(p);
    // QImage gives a null image when the pixels cannot be allocated, which the check below turns
    // into an error naming the lattice size.
    m_Picture->image = QImage(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB32);
    if (m_Picture->image.isNull()) {
        throw std::runtime_error("The picture of a " + std::to_string(p.m_Nx) + " x " + std::to_string(p.m_Ny) +
                                 " lattice does not fit in memory as an image; choose a smaller Nx or Ny for --png.");
    }
}

PictureExport::~PictureExport() = default;

DrawingSurface& PictureExport::StartRun() {
    m_Picture->image.fill(Qt::white);
    // Assigning a new surface destroys the previous run's one, so each run starts with the
    // surface's own pen.
    m_Picture->surface = std::make_unique<render::ImageSurface>(&m_Picture->image);
    m_Picture->surface->SetMessageSink(PrintRunMessage);
    return *m_Picture->surface;
}

std::string PictureExport::EncodePng(const std::string& path) const {
    QByteArray png;
    QBuffer buffer(&png);
    // Encoding into a QBuffer over a QByteArray keeps the PNG in memory, so the bytes can be
    // written together with the run's other files.
    if (!buffer.open(QIODevice::WriteOnly) || !m_Picture->image.save(&buffer, "PNG")) {
        throw std::runtime_error("The PNG file \"" + path + "\" cannot be written: the picture cannot be encoded.");
    }
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

}  // namespace cli
