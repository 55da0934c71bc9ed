// The loader of UserImages.bmp, the user's own button images: the bytes of the file as the
// main frame reads it (at most 819200), decoded into the strip of 16 x 15 images and cut.

#include "platform/bars/ToolBarImages.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Qt's decoder warns of every bad palette index and seek: thousands of lines a second.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));  // Qt aborts then
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kUserImagesLimit = 819200;  // as app/CMainFrame.cpp
    if (size > kUserImagesLimit) return 0;
    CMFCToolBarImages images;
    const bool loaded = images.LoadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (loaded != images.IsValid()) std::abort();
    const int count = images.GetCount();
    if (count < 0 || (!loaded && count != 0)) std::abort();
    // The toolbars take images by index, the first and the last most often.
    for (const int index : {-1, 0, count - 1, count}) {
        const QImage image = images.GetImage(index);
        if ((index >= 0 && index < count) == image.isNull()) std::abort();
    }
    return 0;
}
