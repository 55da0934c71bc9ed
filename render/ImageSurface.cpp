#include "ImageSurface.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Boxes up to this side are stamped from a cached mask; larger ones are rare enough to paint.
constexpr int kLargestStampedSide = 64;

QPen QtPen(int width, Colorref color) {
    return QPen(QColor(ColorrefRed(color), ColorrefGreen(color), ColorrefBlue(color)), width, Qt::SolidLine);
}

void PaintEllipse(QPainter& painter, const QPen& pen, int left, int top, int width, int height) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(pen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(left, top, width, height));
}

// The opaque pixels of one ellipse, as horizontal runs relative to the box's top-left corner.
struct DotMask {
    struct Run {
        int dy;
        int dx;
        int length;
        int firstPixel;  // index into pixels
    };
    std::vector<Run> runs;
    std::vector<QRgb> pixels;  // 0xFFRRGGBB: the same bits in RGB32 and premultiplied ARGB32
};

DotMask RasteriseMask(const QPen& pen, int width, int height) {
    // Room for half the pen on every side, whichever way the box is turned.
    const int margin = pen.width() + 4;
    const int originX = margin + std::max(0, -width);
    const int originY = margin + std::max(0, -height);
    QImage image(std::abs(width) + 2 * margin, std::abs(height) + 2 * margin, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        PaintEllipse(painter, pen, originX, originY, width, height);
    }
    DotMask mask;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            DotMask::Run run{y - originY, start - originX, 0, static_cast<int>(mask.pixels.size())};
            while (x < image.width() && qAlpha(line[x]) != 0) {
                // Without antialiasing every touched pixel is opaque.
                mask.pixels.push_back(line[x] | 0xFF000000u);
                ++x;
            }
            run.length = x - start;
            mask.runs.push_back(run);
        }
    }
    return mask;
}

struct SurfacePen {
    QPen pen;
    std::map<std::pair<int, int>, DotMask> masks;  // by box width and height in pixels
    const DotMask* lastMask = nullptr;              // a run draws one box size over and over
    std::pair<int, int> lastSize{0, 0};

    // The box in pixels, and the pen widened by the same scale.
    const DotMask& MaskFor(int width, int height, int scale) {
        const std::pair<int, int> size{width, height};
        if (lastMask == nullptr || size != lastSize) {
            auto found = masks.find(size);
            if (found == masks.end()) {
                QPen scaled = pen;
                scaled.setWidth(pen.width() * scale);
                found = masks.emplace(size, RasteriseMask(scaled, width, height)).first;
            }
            lastMask = &found->second;
            lastSize = size;
        }
        return *lastMask;
    }
};

}  // namespace

struct ImageSurface::Impl {
    QImage* target;
    int scale = 1;  // device pixels per unit: the image's (whole) device pixel ratio
    // Slot h - 1 holds pen h; deleted pens leave an empty slot so that handles stay unique.
    std::vector<std::shared_ptr<SurfacePen>> pens;
    std::shared_ptr<SurfacePen> selected;
    PenHandle selectedHandle = 0;
    QFont font;
    MessageSink sink;

    PenHandle AddPen(int width, Colorref color) {
        auto pen = std::make_shared<SurfacePen>();
        pen->pen = QtPen(width, color);
        pens.push_back(std::move(pen));
        return static_cast<PenHandle>(pens.size());
    }

    std::shared_ptr<SurfacePen> Find(PenHandle handle) const {
        if (handle == 0 || handle > pens.size()) return nullptr;
        return pens[handle - 1];
    }

    void Stamp(const DotMask& mask, int left, int top) {
        const long long imageWidth = target->width();
        const long long imageHeight = target->height();
        uchar* bits = target->bits();
        const qsizetype stride = target->bytesPerLine();
        for (const DotMask::Run& run : mask.runs) {
            const long long y = static_cast<long long>(top) + run.dy;
            if (y < 0 || y >= imageHeight) continue;
            const long long runStart = static_cast<long long>(left) + run.dx;
            const long long first = std::max(0LL, runStart);
            const long long end = std::min(imageWidth, runStart + run.length);
            if (first >= end) continue;
            QRgb* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::memcpy(line + first, mask.pixels.data() + run.firstPixel + (first - runStart),
                        static_cast<std::size_t>(end - first) * sizeof(QRgb));
        }
    }
};

ImageSurface::ImageSurface(QImage* target) : m_Impl(std::make_unique<Impl>()) {
    if (target == nullptr || target->isNull()) throw std::invalid_argument("ImageSurface needs an image to draw into");
    if (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied) {
        throw std::invalid_argument("ImageSurface draws into RGB32 or premultiplied ARGB32 images only");
    }
    m_Impl->target = target;
    m_Impl->scale = std::max(1, qRound(target->devicePixelRatio()));
    m_Impl->selectedHandle = m_Impl->AddPen(1, MakeColorref(0, 0, 0));
    m_Impl->selected = m_Impl->pens.front();
}

ImageSurface::~ImageSurface() = default;

void ImageSurface::SetMessageSink(MessageSink sink) { m_Impl->sink = std::move(sink); }

void ImageSurface::SetFont(const QFont& font) { m_Impl->font = font; }

PenHandle ImageSurface::CreatePen(PenStyle, int width, Colorref color) { return m_Impl->AddPen(width, color); }

PenHandle ImageSurface::SelectPen(PenHandle pen) {
    if (pen == m_Impl->selectedHandle) return pen;
    std::shared_ptr<SurfacePen> found = m_Impl->Find(pen);
    if (!found) return 0;
    const PenHandle previous = m_Impl->selectedHandle;
    m_Impl->selected = std::move(found);
    m_Impl->selectedHandle = pen;
    return previous;
}

void ImageSurface::Ellipse(int left, int top, int right, int bottom) {
    const long long width = static_cast<long long>(right) - left;
    const long long height = static_cast<long long>(bottom) - top;
    SurfacePen& pen = *m_Impl->selected;
    if (std::llabs(width) <= kLargestStampedSide && std::llabs(height) <= kLargestStampedSide) {
        // On a high-density image the dot is drawn at its full resolution, not scaled up.
        const int scale = m_Impl->scale;
        m_Impl->Stamp(pen.MaskFor(static_cast<int>(width) * scale, static_cast<int>(height) * scale, scale),
                      left * scale, top * scale);
        return;
    }
    QPainter painter(m_Impl->target);
    PaintEllipse(painter, pen.pen, left, top, static_cast<int>(width), static_cast<int>(height));
}

void ImageSurface::TextOut(int x, int y, const char* text, int length) {
    if (text == nullptr || length <= 0) return;
    if (text[length - 1] == '\n') --length;
    const QString line = QString::fromUtf8(text, length);
    QPainter painter(m_Impl->target);
    painter.setFont(m_Impl->font);
    painter.setPen(Qt::black);
    // Like a fresh device context: the text cell is filled with the white background.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const QFontMetrics metrics(m_Impl->font, m_Impl->target);
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
}

void ImageSurface::MessageBox(const std::string& text) {
    if (m_Impl->sink) m_Impl->sink(text);
}

void ImageSurface::DeletePen(PenHandle pen) {
    if (pen == 1 || !m_Impl->Find(pen)) return;
    m_Impl->pens[pen - 1].reset();
}
