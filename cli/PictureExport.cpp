#include "PictureExport.h"

#include "ConsoleSurface.h"
#include "PictureSize.h"

#include <QSaveFile>
#include <QString>

#include <stdexcept>

namespace {

[[noreturn]] void FailPng(const std::string& path, const QString& reason) {
    throw std::runtime_error("The PNG file \"" + path + "\" cannot be written: " + reason.toStdString() + ".");
}

}  // namespace

PictureExport::PictureExport(const SimulationParameters& p) {
    const PictureSize size = PictureImageSize(p);
    m_Image = QImage(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_RGB32);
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
