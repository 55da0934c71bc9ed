#include "render/ImageSurface.h"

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

namespace render {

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
    // Bounding box of the runs, relative to the box's top-left corner.
    int minDx = 0, maxDx = 0, minDy = 0, maxDy = 0;
    // Where each pixel goes from the box's top-left pixel, in pixels of an image whose lines
    // are offsetLine pixels apart: a dot inside the image is written pixel by pixel, without
    // a call per run (its runs are a few pixels long).
    std::vector<qsizetype> offsets;
    qsizetype offsetLine = 0;
    const std::vector<qsizetype>& OffsetsFor(qsizetype line) {
        if (line != offsetLine || offsets.size() != pixels.size()) ComputeOffsets(line);
        return offsets;
    }
    Q_NEVER_INLINE void ComputeOffsets(qsizetype line) {
        offsets.clear();
        for (const Run& run : runs) {
            for (int n = 0; n < run.length; ++n) offsets.push_back(run.dy * line + run.dx + n);
        }
        offsetLine = line;
    }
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
    for (std::size_t r = 0; r < mask.runs.size(); ++r) {
        const DotMask::Run& run = mask.runs[r];
        mask.minDx = r == 0 ? run.dx : std::min(mask.minDx, run.dx);
        mask.maxDx = r == 0 ? run.dx + run.length : std::max(mask.maxDx, run.dx + run.length);
        mask.minDy = r == 0 ? run.dy : std::min(mask.minDy, run.dy);
        mask.maxDy = r == 0 ? run.dy + 1 : std::max(mask.maxDy, run.dy + 1);
    }
    return mask;
}

struct SurfacePen {
    QPen pen;
    std::map<std::pair<int, int>, DotMask> masks;  // by box width and height in pixels
    DotMask* lastMask = nullptr;                    // a run draws one box size over and over
    std::pair<int, int> lastSize{0, 0};

    // The box in pixels; the pen is widened by the image's scale.
    DotMask& MaskFor(int width, int height, int scale) {
        const std::pair<int, int> size{width, height};
        if (lastMask == nullptr || size != lastSize) FindMask(size, scale);
        return *lastMask;
    }
    // Kept out of the way of the dots, which nearly always find the last mask.
    Q_NEVER_INLINE void FindMask(std::pair<int, int> size, int scale) {
        auto found = masks.find(size);
        if (found == masks.end()) {
            QPen scaled = pen;
            scaled.setWidth(pen.width() * scale);
            found = masks.emplace(size, RasteriseMask(scaled, size.first, size.second)).first;
        }
        lastMask = &found->second;
        lastSize = size;
    }
};

}  // namespace

struct ImageSurface::Impl {
    QImage* target;
    int scale = 1;                    // device pixels per unit: the image's (whole) device pixel ratio
    long long width = 0, height = 0;  // of the target in pixels, which keeps its size
    qsizetype stride = 0;             // bytes per line of the target
    // Slot h - 1 holds pen h; deleted pens leave an empty slot so that handles stay unique.
    std::vector<std::unique_ptr<SurfacePen>> pens;
    // A pen deleted while selected stays usable until replaced, so it is kept here till the end.
    std::vector<std::unique_ptr<SurfacePen>> deletedWhileSelected;
    SurfacePen* selected = nullptr;
    PenHandle selectedHandle = 0;
    QFont font;
    MessageSink sink;

    PenHandle AddPen(int width, Colorref color) {
        auto pen = std::make_unique<SurfacePen>();
        pen->pen = QtPen(width, color);
        pens.push_back(std::move(pen));
        return static_cast<PenHandle>(pens.size());
    }

    // The target's pixels. QImage::bits() costs more than a small dot, so they are asked for
    // again only when the image is shared with a copy (bits() then gives it pixels of its own)
    // or has moved to new ones.
    uchar* cachedBits = nullptr;
    uchar* Bits() {
        if (cachedBits == nullptr || !target->isDetached() || target->constBits() != cachedBits) {
            cachedBits = target->bits();
        }
        return cachedBits;
    }

    Q_NEVER_INLINE void PaintLargeEllipse(int left, int top, int width, int height) {
        QPainter painter(target);
        PaintEllipse(painter, selected->pen, left, top, width, height);
    }

    SurfacePen* Find(PenHandle handle) const {
        if (handle == 0 || handle > pens.size()) return nullptr;
        return pens[handle - 1].get();
    }

    void Stamp(DotMask& mask, int left, int top) {
        // Most dots lie wholly inside the image and need no clipping.
        if (static_cast<long long>(left) + mask.minDx >= 0 && static_cast<long long>(top) + mask.minDy >= 0 &&
            static_cast<long long>(left) + mask.maxDx <= width && static_cast<long long>(top) + mask.maxDy <= height) {
            QRgb* corner = reinterpret_cast<QRgb*>(Bits() + static_cast<qsizetype>(top) * stride) + left;
            const std::vector<qsizetype>& offsets = mask.OffsetsFor(stride / static_cast<qsizetype>(sizeof(QRgb)));
            const QRgb* pixels = mask.pixels.data();
            for (std::size_t k = 0; k < offsets.size(); ++k) corner[offsets[k]] = pixels[k];
            return;
        }
        StampClipped(mask, left, top);
    }

    Q_NEVER_INLINE void StampClipped(const DotMask& mask, int left, int top) {
        const long long imageWidth = width;
        const long long imageHeight = height;
        uchar* bits = Bits();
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
    m_Impl->width = target->width();
    m_Impl->height = target->height();
    m_Impl->stride = target->bytesPerLine();
    m_Impl->selectedHandle = m_Impl->AddPen(1, MakeColorref(0, 0, 0));
    m_Impl->selected = m_Impl->pens.front().get();
}

ImageSurface::~ImageSurface() = default;

void ImageSurface::SetMessageSink(MessageSink sink) { m_Impl->sink = std::move(sink); }

void ImageSurface::SetFont(const QFont& font) { m_Impl->font = font; }

PenHandle ImageSurface::CreatePen(PenStyle, int width, Colorref color) { return m_Impl->AddPen(width, color); }

PenHandle ImageSurface::SelectPen(PenHandle pen) {
    if (pen == m_Impl->selectedHandle) return pen;
    SurfacePen* found = m_Impl->Find(pen);
    if (found == nullptr) return 0;
    const PenHandle previous = m_Impl->selectedHandle;
    m_Impl->selected = found;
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
    m_Impl->PaintLargeEllipse(left, top, static_cast<int>(width), static_cast<int>(height));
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
    if (m_Impl->selected == m_Impl->pens[pen - 1].get()) {
        m_Impl->deletedWhileSelected.push_back(std::move(m_Impl->pens[pen - 1]));
    }
    m_Impl->pens[pen - 1].reset();
}

}  // namespace render
