// The plan and profile windows redrawing the whole demo route with 60000
// measured points recorded (the benchmarks' points file, through the file
// run as 坐标读取 records it): the overlay read back from jieguo, and the
// painting into a window-sized image at the fitted scale, as the views do
// on every refresh while they show (the results read again through the
// window's reader, which re-reads only rows that changed). Each must stay
// under 50 ms.
#include "draw/plan_model.h"
#include "draw/plan_painter.h"
#include "draw/profile_model.h"
#include "draw/profile_painter.h"
#include "inverse/coordinate_file.h"
#include "stakeout/forward_screen.h"

#include "demo_points.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quarvane;

// The window size of the screenshots.
const QSize kViewport(1366, 680);

struct Recorded {
    Recorded()
    {
        s.tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
        const QStringList lines = bench::demoPointLines(s.tables);
        Workspace w = s.workspace();
        MeasuredPoint screen;
        InverseState inverse;
        read = runCoordinateLines(lines, screen, w, inverse).read;
    }
    StandaloneWorkspace s;
    int read = 0;
};

Recorded& recorded()
{
    static Recorded r;
    return r;
}

void planRedraw(benchmark::State& state)
{
    Recorded& r = recorded();
    if (r.read != 60000)
        state.SkipWithError("not every point was recorded");
    PlanDrawing drawing = planDrawing(r.s.tables);
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(QPointF(0, 0), QSizeF(kViewport));
    ResultsReader reader;
    drawing.results = reader.read(r.s.jieguo, r.s.tables.dl);
    for (auto _ : state) {
        if (const ResultsOverlay& read = reader.read(r.s.jieguo, r.s.tables.dl); reader.changed())
            drawing.results = read;
        image.fill(Qt::white);
        QPainter painter(&image);
        const PlanFrame frame = planExportFrame(drawing, area.size());
        paintPlan(painter, drawing, frame, area, DrawStyle());
        paintPlanDecorations(painter, drawing, frame, area, DrawStyle());
    }
    state.counters["points"] = double(drawing.results.points.size());
}
BENCHMARK(planRedraw)->Unit(benchmark::kMillisecond);

void profileRedraw(benchmark::State& state)
{
    Recorded& r = recorded();
    ProfileDrawing drawing = profileDrawing(r.s.tables);
    QImage image(kViewport, QImage::Format_ARGB32_Premultiplied);
    const QRectF area(QPointF(0, 0), QSizeF(kViewport));
    ResultsReader reader;
    drawing.results = reader.read(r.s.jieguo, r.s.tables.dl);
    for (auto _ : state) {
        if (const ResultsOverlay& read = reader.read(r.s.jieguo, r.s.tables.dl); reader.changed())
            drawing.results = read;
        image.fill(Qt::white);
        QPainter painter(&image);
        const ProfileFrame frame = fitProfileFrame(drawing, area, 40);
        paintProfile(painter, drawing, frame, area, DrawStyle());
        paintProfileDecorations(painter, drawing, frame, area, DrawStyle());
    }
}
BENCHMARK(profileRedraw)->Unit(benchmark::kMillisecond);

// The first reading of 60000 recorded points, once after the file run
// that recorded them.
void firstReadingOfTheResults(benchmark::State& state)
{
    Recorded& r = recorded();
    for (auto _ : state)
        benchmark::DoNotOptimize(resultsOverlay(r.s.jieguo, r.s.tables.dl).points.size());
}
BENCHMARK(firstReadingOfTheResults)->Unit(benchmark::kMillisecond);

// The route's own part, built once when a route is loaded or changed.
void planOfTheRoute(benchmark::State& state)
{
    RouteTables tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
    for (auto _ : state)
        benchmark::DoNotOptimize(planDrawing(tables).pieces.size());
}
BENCHMARK(planOfTheRoute)->Unit(benchmark::kMillisecond);

} // namespace

// Painting text needs a QGuiApplication; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
