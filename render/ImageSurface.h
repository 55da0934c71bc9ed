#pragma once

#include "DrawingSurface.h"

#include <QImage>

#include <functional>
#include <string>

// A DrawingSurface that draws into a QImage (Format_RGB32 or Format_ARGB32_Premultiplied).
// Pens are kept by handle; a fresh surface has its own pen selected: solid, black, width 1.
// Ellipse stamps a mask prepared once per pen, giving the same pixels as QPainter::drawEllipse
// with that pen and a white brush, without calling it for each of millions of dots.
// TextOut draws with QPainter in the surface's font, black on white.
// MessageBox hands the text to the sink given (by default it is dropped).
class ImageSurface : public DrawingSurface {
public:
    explicit ImageSurface(QImage* target);
    ~ImageSurface() override;

    using MessageSink = std::function<void(const std::string& text)>;
    void SetMessageSink(MessageSink sink);
    void SetFont(const QFont& font);

    PenHandle CreatePen(PenStyle style, int width, Colorref color) override;
    PenHandle SelectPen(PenHandle pen) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOut(int x, int y, const char* text, int length) override;
    void MessageBox(const std::string& text) override;
    void DeletePen(PenHandle pen) override;

private:
    struct Impl;
    Impl* m_Impl;
};
