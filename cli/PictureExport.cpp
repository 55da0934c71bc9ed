#include "PictureExport.h"

#include "ConsoleSurface.h"
#include "RunDisplay.h"

#include <QSaveFile>
#include <QString>

#include <climits>
#include <stdexcept>

namespace {

[[noreturn]] void FailPng(const std::string& path, const QString& reason) {
    throw std::runtime_error("The PNG file \"" + path + "\" cannot be written: " + reason.toStdString() + ".");
}

}  // namespace

QSize PictureImageSize(const SimulationParameters& p) {
    const long long pitchX = PitchAlongX(p);
    const long long pitchY = PitchAlongY(p);
    const long long stagger = p.m_Ny > 1 ? pitchX / 2 : 0;
    constexpr long long kDotBox = 2;
    const long long width = kPictureOrigin + stagger + (p.m_Nx - 1) * pitchX + kDotBox + kPictureOrigin;
    const long long height = kPictureOrigin + (p.m_Ny - 1) * pitchY + kDotBox + kPictureOrigin;
    if (width > INT_MAX || height > INT_MAX) return {};
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

PictureExport::PictureExport(const SimulationParameters& p) : m_Image(PictureImageSize(p), QImage::Format_RGB32) {
    if (m_Image.isNull()) {
        throw std::runtime_error("The picture of a " + std::to_string(p.m_Nx) + " x " + std::to_string(p.m_Ny) +
                                 " lattice does not fit in memory as an image; choose a smaller Nx or Ny for --png.");
    }
}

ImageSurface& PictureExport::StartRun() {
    m_Image.fill(Qt::white);
    m_Surface = std::make_unique<ImageSurface>(&m_Image);
    m_Surface->SetMessageSink(PrintRunMessage);
    return *m_Surface;
}

void PictureExport::Save(const std::string& path) const {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) FailPng(path, file.errorString());
    if (!m_Image.save(&file, "PNG")) FailPng(path, file.errorString());
    if (!file.commit()) FailPng(path, file.errorString());
}

void CheckPngWritable(const std::string& path) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) FailPng(path, file.errorString());
    file.cancelWriting();
}
