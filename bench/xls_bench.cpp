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

#include <benchmark/benchmark.h>

namespace {

using namespace quarvane;

QStringList pointLines(RouteTables& tables)
{
    QStringList lines;
    lines.reserve(60000);
    for (int k = 0; k < 60000; ++k) {
        const double station = 50 + k * 0.11;
        const double offset = (k % 9 - 4) * 7.5;
        const ZcxResult z = ZCX(station, offset < 0 ? -offset : 0, offset > 0 ? offset : 0, tables.yaosup);
        const double x = offset < 0 ? z.Xz : z.Xy, y = offset < 0 ? z.Yz : z.Yy;
        lines.append(QStringLiteral("CD%1,%2,%3,%4").arg(k).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(240.0 + k % 7, 0, 'f', 3));
    }
    return lines;
}

// The results table after 坐标读取 of 60000 points, filled once.
struct Located {
    StandaloneWorkspace s;
    Located()
    {
        s.tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
        const QStringList lines = pointLines(s.tables);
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
