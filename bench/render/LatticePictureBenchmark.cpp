// The picture of a default run (2000 x 2000 points at pitch 1, x = 0.12): the image surface
// that stamps each dot from a mask against one that asks QPainter::drawEllipse for each dot.
//   <build>/bin/lattice_picture_benchmark
#include "render/ImageSurface.h"
#include "core/RunComposition.h"
#include "core/RunDisplay.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <map>

namespace {

// The straightforward surface: one QPainter::drawEllipse per dot.
class PainterEllipseSurface : public DrawingSurface {
public:
    // The painter stays open on the image for the surface's whole life. Handle 1 is the black
    // one-pixel pen the painter starts with, and m_Last starts at 1, so the first pen CreatePen
    // makes gets handle 2.
    explicit PainterEllipseSurface(QImage* image) : m_Painter(image) {
        m_Painter.setRenderHint(QPainter::Antialiasing, false);
        m_Painter.setBrush(Qt::white);
        m_Pens[1] = QPen(Qt::black, 1);
        m_Painter.setPen(m_Pens[1]);
    }
    PenHandle CreatePen(PenStyle, int width, Colorref c) override {
        // The pen style is ignored; only the colour and width are kept. Handles only count up, so
        // a handle freed by DeletePen is never given out again.
        m_Pens[++m_Last] = QPen(QColor(ColorrefRed(c), ColorrefGreen(c), ColorrefBlue(c)), width);
        return m_Last;
    }
    PenHandle SelectPen(PenHandle pen) override {
        const PenHandle previous = m_Selected;
        m_Selected = pen;
        // at() throws std::out_of_range for a handle that was never made or was already deleted.
        m_Painter.setPen(m_Pens.at(pen));
        return previous;
    }
    void Ellipse(int left, int top, int right, int bottom) override {
        // The box's corners become a QRect of width right - left and height bottom - top.
        m_Painter.drawEllipse(QRect(left, top, right - left, bottom - top));
    }
    void TextOut(int, int, const char*, int) override {}
    void MessageBox(const std::string&) override {}
    void DeletePen(PenHandle pen) override { m_Pens.erase(pen); }

private:
    QPainter m_Painter;
    std::map<PenHandle, QPen> m_Pens;
    PenHandle m_Selected = 1;
    PenHandle m_Last = 1;
};

struct DefaultPicture {
    SimulationParameters p;
    Lattice lattice;
    // Switches the picture on and runs the one composition at p.m_Xchol, so the lattice holds what
    // a default run would draw.
    DefaultPicture() {
        p.m_bDisplayImage = 1;
        RebuildLattice(lattice, p.m_Nx, p.m_Ny);
        RandomGenerator generator;
        RunComposition(p, p.m_Xchol, lattice, generator);
    }
};

const DefaultPicture& Picture() {
    // Built on the first call and kept, so the composition run happens before either benchmark's
    // timed loop starts.
    static const DefaultPicture picture;
    return picture;
}

template <typename Surface>
void DrawDefaultLattice(benchmark::State& state) {
    const DefaultPicture& picture = Picture();
    QImage image(2 * kPictureOrigin + picture.p.m_Nx, 2 * kPictureOrigin + picture.p.m_Ny, QImage::Format_RGB32);
    for (auto _ : state) {
        // The image is refilled and a new surface and its pens are built in every iteration, so
        // that setup is timed along with the dots.
        image.fill(Qt::white);
        Surface surface(&image);
        RunPens pens(surface);
        DrawLattice(surface, picture.lattice, picture.p, pens.Cholesterol(), pens.Lo());
        benchmark::DoNotOptimize(image.constBits());
    }
}

}  // namespace

BENCHMARK(DrawDefaultLattice<render::ImageSurface>)->Name("ImageSurface")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DrawDefaultLattice<PainterEllipseSurface>)->Name("PainterDrawEllipse")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
    // Set without checking, so any platform already chosen in the environment is overridden.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
