#pragma once

#include "core/DrawingSurface.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <memory>
#include <string>

namespace render {

// A DrawingSurface that draws into a QImage (Format_RGB32 or Format_ARGB32_Premultiplied).
// Pens are kept by handle; a fresh surface has its own pen selected: solid, black, width 1.
// Ellipse stamps a mask prepared once per pen and box size, giving the same pixels as
// QPainter::drawEllipse(QRect(left, top, right - left, bottom - top)) with that pen
// (antialiasing off) and a white brush, without calling it for each of millions of dots.
// TextOut draws with QPainter in the surface's font, black on white, top-left at (x, y);
// it needs a QGuiApplication, the dots do not.
// On an image with a device pixel ratio of 2 (or another whole number) everything is drawn in
// units of the ratio at the image's full resolution: coordinates, pen widths, text.
// MessageBox hands the text to the sink given (by default it is dropped).
class ImageSurface : public DrawingSurface {
public:
    // The image must outlive the surface and keep its size. Throws std::invalid_argument for a null image or
    // another pixel format.
    explicit ImageSurface(QImage* target);
    ~ImageSurface() override;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    using MessageSink = std::function<void(const std::string& text)>;
    void SetMessageSink(MessageSink sink);
    void SetFont(const QFont& font);

    PenHandle CreatePen(PenStyle style, int width, Colorref color) override;
    // An unknown or deleted handle selects nothing and gives 0, as GDI's SelectObject does.
    PenHandle SelectPen(PenHandle pen) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const char* text, int length) override;
    void MessageBox(const std::string& text) override;
    // The surface's own pen cannot be deleted; a selected pen stays usable until replaced.
    void DeletePen(PenHandle pen) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace render
