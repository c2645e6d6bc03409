// The workbook of 60000 located points: what 保 存 on the 坐标读取 screen
// (and `quarvane-cli locate ... -o x.xls`) does after the largest file, from
// the filled results table to the bytes of the .xls file, and the whole save
// of those bytes to the template and the chosen file.
#include "geometry/zcx.h"
#include "inverse/coordinate_file.h"
#include "inverse/measured_point.h"
#include "route/route_tables.h"
#include "stakeout/result_saving.h"
#include "xls/xls_workbook.h"

#include <QDir>
#include <QTemporaryDir>

#include "demo_points.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quarvane;

// The results table after 坐标读取 of 60000 points, filled once.
struct Located {
    StandaloneWorkspace s;
    Located()
    {
        s.tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
        const QStringList lines = bench::demoPointLines(s.tables);
        Workspace w = s.workspace();
        MeasuredPoint screen;
        InverseState inverse;
        runCoordinateLines(lines, screen, w, inverse);
    }
};

Located& located()
{
    static Located l;
    return l;
}

void workbookOf60000LocatedPoints(benchmark::State& state)
{
    const ResultsTable& jieguo = located().s.jieguo;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = measuredWorkbook(jieguo).bytes();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(workbookOf60000LocatedPoints)->Unit(benchmark::kMillisecond);

// The template under temp/ and the chosen file, as the save writes them.
void saveOf60000LocatedPoints(benchmark::State& state)
{
    const ResultsTable& jieguo = located().s.jieguo;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("temp"));
    const SaveChoice choice{QDir(dir.path()).filePath(QStringLiteral("坐标.xls")), 1};
    for (auto _ : state)
        saveMeasuredResults(dir.path(), jieguo, choice);
}
BENCHMARK(saveOf60000LocatedPoints)->Unit(benchmark::kMillisecond);

} // namespace
