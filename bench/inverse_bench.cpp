// A file of 60000 measured points on the demo route through the file run
// (split, compare, record into jieguo and the report) and its text export:
// what 坐标读取 and 保 存 do for the largest file.
#include "geometry/zcx.h"
#include "inverse/coordinate_file.h"
#include "route/route_tables.h"

#include "demo_points.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quarvane;

void fileOf60000Points(benchmark::State& state)
{
    RouteTables tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
    const QStringList lines = bench::demoPointLines(tables);
    for (auto _ : state) {
        StandaloneWorkspace s;
        s.tables = tables;
        Workspace w = s.workspace();
        ResultsTable& jieguo = s.jieguo;
        MeasuredPoint screen;
        InverseState inverse;
        const CoordinateRun run = runCoordinateLines(lines, screen, w, inverse);
        const QStringList text = measuredTextExport(jieguo);
        benchmark::DoNotOptimize(text.size());
        if (run.read != 60000)
            state.SkipWithError("not every point was read");
    }
}
BENCHMARK(fileOf60000Points)->Unit(benchmark::kMillisecond);

} // namespace
