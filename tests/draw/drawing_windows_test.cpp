// 工具 → 平面图 and 纵断面图: windows of their own beside the main window
// that follow the loaded route and the results while they show, zoom with
// the wheel around the cursor, tell the cursor's station and offset, show a
// clicked point's report line, and export what they show.
#include "draw/plan_window.h"
#include "draw/profile_window.h"
#include "geometry/zcx.h"
#include "stakeout/stake_grids_view.h"

#include "support/app_dir.h"
#include "support/screen_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;
using test::ScreenWindow;

void typeInto(QLineEdit* box, const QString& text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A batch from 1000 to 1100 every 20 m, 12.5 m each side.
void runBatch(ScreenWindow& w)
{
    w.form.batch->trigger();
    StakeGridsView& grids = *w.form.stakeGrids;
    const char* range[] = {"1000", "1100", "20", "12.5", "12.5"};
    for (int k = 0; k < 5; ++k)
        typeInto(grids.Text4[std::size_t(5 + k)], QLatin1String(range[k]));
    QTest::mouseClick(grids.comp2, Qt::LeftButton);
    // A shown drawing draws once the click has been handled.
    QCoreApplication::processEvents();
}

PlanWindow& openPlan(ScreenWindow& w)
{
    w.form.pmt->trigger();
    EXPECT_NE(w.form.planWindow, nullptr);
    PlanWindow& plan = *w.form.planWindow;
    plan.showMessage = [&w](const QString& text) { w.messages.append(text); };
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&plan));
    return plan;
}

TEST(DrawingWindows, OpenFromTheToolsMenuAsWindowsOfTheirOwn)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    const QList<QAction*> tools = w.form.menuBar()->findChild<QMenu*>(QStringLiteral("toolsMenu"))->actions();
    EXPECT_TRUE(tools.contains(w.form.pmt));
    EXPECT_TRUE(tools.contains(w.form.zdmt));
    EXPECT_EQ(w.form.pmt->text(), QStringLiteral("平面图"));
    EXPECT_EQ(w.form.zdmt->text(), QStringLiteral("纵断面图"));

    PlanWindow& plan = openPlan(w);
    EXPECT_TRUE(plan.isWindow());
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(plan.windowTitle(), QStringLiteral("平面图 - 演示线路"));
    EXPECT_EQ(plan.drawing().ips.size(), 6u);
    // Opened again: the same window.
    w.form.pmt->trigger();
    EXPECT_EQ(w.form.planWindow, &plan);

    w.form.zdmt->trigger();
    ProfileWindow& profile = *w.form.profileWindow;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&profile));
    EXPECT_TRUE(profile.isWindow());
    EXPECT_EQ(profile.drawing().vips.size(), 7u);
    const QString at880 = profile.cursorText(profile.toScene(880, 245));
    EXPECT_TRUE(at880.startsWith(QStringLiteral("桩号 K00+880.000  高程 245.000"))) << at880.toStdString();
    EXPECT_TRUE(at880.contains(QStringLiteral("设计高程 245.992"))) << at880.toStdString();
}

TEST(DrawingWindows, FollowTheResultsOnlyWhileTheyShow)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    PlanWindow& plan = openPlan(w);
    EXPECT_TRUE(plan.drawing().results.empty());
    runBatch(w);
    int groups = 0;
    while (!w.jieguo(3 * groups + 1, 1).isEmpty())
        ++groups;
    ASSERT_GE(groups, 5);
    EXPECT_EQ(plan.drawing().results.points.size(), 3u * std::size_t(groups));

    // Hidden, it does not draw: the batch results stay in it until it shows.
    plan.hide();
    w.form.xyin->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(plan.drawing().results.points.size(), 3u * std::size_t(groups));
    w.form.pmt->trigger();
    EXPECT_TRUE(plan.drawing().results.empty());
}

TEST(DrawingWindows, TheCursorTellsStationAndOffsetAndAClickTheReportLine)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    runBatch(w);
    PlanWindow& plan = openPlan(w);

    DesignTable yaosup = w.form.state().tables.yaosup;
    const ZcxResult z = ZCX(1234.5, 0, 10, yaosup);
    const QString text = plan.cursorText(z.Xy, z.Yy);
    EXPECT_TRUE(text.contains(QStringLiteral("桩号 K01+234.500  偏距 右 10.000 m"))) << text.toStdString();

    // The centre stake of K1+020: its report line.
    const ResultPoint* stake = nullptr;
    for (const ResultPoint& p : plan.drawing().results.points)
        if (p.row == 4)
            stake = &p;
    ASSERT_NE(stake, nullptr);
    plan.view()->centerOn(plan.toScene(stake->X, stake->Y));
    const QPointF at = plan.frame().toDevice(stake->X, stake->Y);
    QTest::mouseClick(plan.view()->viewport(), Qt::LeftButton, {}, at.toPoint());
    const QString line = plan.reportLine()->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("K01+020.000："))) << line.toStdString();
    EXPECT_TRUE(line.contains(w.jieguo(4, 4)) && line.contains(w.jieguo(4, 5))) << line.toStdString();
    // Far from every point: nothing.
    QTest::mouseClick(plan.view()->viewport(), Qt::LeftButton, {}, (at + QPointF(200, 200)).toPoint());
    EXPECT_TRUE(plan.reportLine()->text().isEmpty());

    // On the profile the stake stands at its design elevation.
    w.form.zdmt->trigger();
    ProfileWindow& profile = *w.form.profileWindow;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&profile));
    profile.fitResults->trigger();
    const ResultPoint* onProfile = nullptr;
    for (const ResultPoint& p : profile.drawing().results.points)
        if (p.row == 4)
            onProfile = &p;
    ASSERT_NE(onProfile, nullptr);
    EXPECT_EQ(onProfile->designElevation, w.jieguo(4, 6).toDouble());
    const QPointF there = profile.frame().toDevice(onProfile->station, onProfile->designElevation);
    QTest::mouseClick(profile.view()->viewport(), Qt::LeftButton, {}, there.toPoint());
    EXPECT_TRUE(profile.reportLine()->text().startsWith(QStringLiteral("K01+020.000："))) << profile.reportLine()->text().toStdString();
}

TEST(DrawingWindows, TheWheelZoomsAroundTheCursor)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    PlanWindow& plan = openPlan(w);
    QWidget* viewport = plan.view()->viewport();
    const QPoint cursor(viewport->width() / 3, viewport->height() / 2);
    const PlanPoint before = plan.frame().toWorld(cursor);
    const double scale = plan.frame().scale;
    QWheelEvent wheel(cursor, viewport->mapToGlobal(cursor), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_NEAR(plan.frame().scale, scale * 1.2, scale * 1e-9);
    const QPointF after = plan.frame().toDevice(before.X, before.Y);
    EXPECT_NEAR(after.x(), cursor.x(), 1.0);
    EXPECT_NEAR(after.y(), cursor.y(), 1.0);
}

TEST(DrawingWindows, ExportWritesTheFileOrSaysWhyNot)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    runBatch(w);
    PlanWindow& plan = openPlan(w);
    QString answer;
    plan.chooseExportFile = [&answer] { return answer; };

    answer = dir.file(QStringLiteral("平面图.svg"));
    plan.exportDrawing->trigger();
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(u'\n').toStdString();
    QFile svg(answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml"));
    EXPECT_TRUE(bytes.contains("<title>演示线路 平面图 K00+000.000～K06+830.000</title>"));

    // Into a folder that does not exist: the message, no file.
    answer = dir.file(QStringLiteral("没有的文件夹/平面图.png"));
    plan.exportDrawing->trigger();
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains(QStringLiteral("平面图.png"))) << w.messages[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(answer));

    w.form.zdmt->trigger();
    ProfileWindow& profile = *w.form.profileWindow;
    profile.chooseExportFile = [&dir] { return dir.file(QStringLiteral("纵断面图.pdf")); };
    profile.exportDrawing->trigger();
    QFile pdf(dir.file(QStringLiteral("纵断面图.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

} // namespace
} // namespace quarvane
