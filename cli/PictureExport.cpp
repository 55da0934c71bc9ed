#include "cli/PictureExport.h"

#include "cli/ConsoleSurface.h"
#include "cli/PictureSize.h"

#include <QBuffer>
#include <QByteArray>

#include <stdexcept>

namespace cli {

PictureExport::PictureExport(const SimulationParameters& p) {
    const PictureSize size = PictureImageSize(p);
    m_Image = QImage(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB32);
    if (m_Image.isNull()) {
        throw std::runtime_error("The picture of a " + std::to_string(p.m_Nx) + " x " + std::to_string(p.m_Ny) +
                                 " lattice does not fit in memory as an image; choose a smaller Nx or Ny for --png.");
    }
}

render::ImageSurface& PictureExport::StartRun() {
    m_Image.fill(Qt::white);
    m_Surface = std::make_unique<render::ImageSurface>(&m_Image);
    m_Surface->SetMessageSink(PrintRunMessage);
    return *m_Surface;
}

std::string PictureExport::EncodePng(const std::string& path) const {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !m_Image.save(&buffer, "PNG")) {
        throw std::runtime_error("The PNG file \"" + path + "\" cannot be written: the picture cannot be encoded.");
    }
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

}  // namespace cli
