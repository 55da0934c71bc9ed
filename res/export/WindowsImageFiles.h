#pragma once

#include "platform/ResourceTypes.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// The program's pictures in the file formats a Windows resource script names: bitmaps (.bmp,
// 4 bits with the 16-colour palette for an indexed image, else 24 bits) and the icon (.ico,
// each image at its depth with its transparency mask; 256 pixels as PNG).
QByteArray BitmapFileData(const QImage& bitmap);
QByteArray IconFileData(const std::vector<IconImage>& images, const QList<QRgb>& sixteenColours,
                        const QList<QRgb>& twoHundredFiftySixColours);

bool WriteBitmapFile(const QString& path, const QImage& bitmap);
bool WriteIconFile(const QString& path, const std::vector<IconImage>& images, const QList<QRgb>& sixteenColours,
                   const QList<QRgb>& twoHundredFiftySixColours);
