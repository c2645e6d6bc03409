// The window reading the largest points file: the main window on the demo
// route, as a user chose it, 坐标读取 answered with a file of 60000 points,
// and the time from the open dialog's answer until the report is shown
// and painted, with the process's peak memory. Runs the window's own code
// (offscreen unless a platform is named).
#include "route/route_tables.h"
#include "shell/form1.h"
#include "widgets/line_list_view.h"

#include "demo_points.h"
#include "peak_memory.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace quarvane;

// An application folder with the installation data and the demo route,
// and the points file beside it.
struct AppFolder {
    QTemporaryDir dir;
    QString points;

    AppFolder()
    {
        const QString data = QStringLiteral(QUARVANE_DATA_DIR);
        QDir root(dir.path());
        for (const QString& sub : {QStringLiteral("temp"), QStringLiteral("线路参数"), QStringLiteral("Picture")}) {
            root.mkpath(sub);
            QDirIterator it(data + u'/' + sub, QDir::Files);
            while (it.hasNext()) {
                it.next();
                QFile::copy(it.filePath(), root.filePath(sub + u'/' + it.fileName()));
            }
        }
        RouteTables tables = loadRouteTables(data, QStringLiteral("演示线路"));
        points = root.filePath(QStringLiteral("6万点.txt"));
        if (!bench::writeDemoPointFile(tables, points))
            points.clear();
    }
};

AppFolder& appFolder()
{
    static AppFolder folder;
    return folder;
}

void windowReads60000Points(benchmark::State& state)
{
    AppFolder& folder = appFolder();
    if (folder.points.isEmpty()) {
        state.SkipWithError("the points file could not be written");
        return;
    }
    for (auto _ : state) {
        Form1 form(folder.dir.path());
        QElapsedTimer answered;
        qint64 shown = -1;
        QString told;
        form.showMessage = [&](const QString& text) { told = text; };
        form.showInformation = [&](const QString& text) {
            shown = answered.elapsed();
            told = text;
        };
        form.chooseOpenFile = [&] {
            answered.start();
            return folder.points;
        };
        form.show();
        QApplication::processEvents();
        form.List1->setCurrentRow(0);
        form.xlok->click();

        form.xyread->trigger();
        form.repaint();
        const qint64 painted = answered.elapsed();
        state.SetIterationTime(double(painted) / 1000.0);
        state.counters["shown_ms"] = double(shown);
        if (form.List1->count() != bench::kDemoPoints + 1 || !told.startsWith(QStringLiteral("读入60000个点。"))) {
            state.SkipWithError("the report does not hold the 60000 points");
            return;
        }
    }
    state.counters["peak_MB"] = bench::peakMegabytes();
}
BENCHMARK(windowReads60000Points)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
