// 工具 → 线路检查 in the main window: the findings and the key-point table
// of the loaded route, saved through the save dialog; confirming a route
// whose check finds errors says how many.
#include "check/route_check_view.h"
#include "shell/form1.h"
#include "text/fields.h"
#include "text/gbk_file.h"

#include "support/app_dir.h"
#include "support/chained_route.h"
#include "support/screen_window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;
using test::ScreenWindow;

// Opens 线路检查 and hands the window to `look` while it is shown.
void openCheck(ScreenWindow& w, const std::function<void(RouteCheckView&)>& look)
{
    int shown = 0;
    w.form.showDialog = [&](QDialog* dialog) {
        ++shown;
        auto* view = qobject_cast<RouteCheckView*>(dialog);
        ASSERT_NE(view, nullptr);
        look(*view);
    };
    w.form.xljc->trigger();
    EXPECT_EQ(shown, 1);
}

TEST(RouteCheckWindow, TheToolsMenuComesAfterTheOthers)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    const QList<QAction*> items = w.form.menuBar()->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.last()->text(), QStringLiteral("工具"));
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("计算器"));
    EXPECT_EQ(w.form.xljc->text(), QStringLiteral("线路检查"));
}

TEST(RouteCheckWindow, TheDemoRouteShowsNoFindingsAndItsKeyPointTable)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ScreenWindow w(dir);
    EXPECT_TRUE(w.information.isEmpty()) << w.information.join(u'\n').toStdString();
    w.choice = SaveChoice{dir.file("直曲表.txt"), 3};
    openCheck(w, [&](RouteCheckView& v) {
        EXPECT_TRUE(v.findings().empty());
        EXPECT_TRUE(v.summary->text().contains(QStringLiteral("未发现问题")));
        EXPECT_EQ(v.keyTable->rowCount(), 6);
        EXPECT_EQ(v.keyTable->columnCount(), 19);
        EXPECT_EQ(v.keyTable->item(0, 12)->text(), QStringLiteral("K00+580.945"));
        EXPECT_EQ(v.coordinateTable->rowCount(), 27);
        QTest::mouseClick(v.save, Qt::LeftButton);
    });
    EXPECT_EQ(w.dialogs, 1);
    const QStringList saved = readGbkLines(dir.file("直曲表.txt"));
    ASSERT_GE(saved.size(), 3);
    EXPECT_EQ(saved[0], QStringLiteral("线路检查未发现问题：各参数表前后一致。"));
    EXPECT_TRUE(saved[2].startsWith(QStringLiteral("交点号,X,Y")));
}

TEST(RouteCheckWindow, ARouteWithFindingsIsUsedAndSaysHowMany)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    QByteArray pin = dir.read("线路参数/演示线路.pin");
    pin.replace("1915.094707   ", "1915.104707   ");   // IP 2's curve start 1 cm on
    pin.replace("314.807647    ", "314.807047    ");   // IP 3's T1 0.6 mm short: within the tolerance
    dir.write("线路参数/演示线路.pin", pin);
    ScreenWindow w(dir);
    EXPECT_EQ(w.form.XLming->text(), QStringLiteral("演示线路"));
    ASSERT_EQ(w.information.size(), 1);
    EXPECT_TRUE(w.information[0].contains(QStringLiteral("有 1 处不一致"))) << w.information[0].toStdString();
    w.choice = SaveChoice{dir.file("检查.xls"), 1};
    openCheck(w, [&](RouteCheckView& v) {
        ASSERT_EQ(v.findingList->count(), 1);
        EXPECT_TRUE(v.findingList->item(0)->text().contains(QStringLiteral("平曲线参数第2行“起点桩号”")))
            << v.findingList->item(0)->text().toStdString();
        QTest::mouseClick(v.save, Qt::LeftButton);
    });
    EXPECT_TRUE(dir.read("检查.xls").startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
}

// A route with equations whose tables agree is confirmed without a word:
// its stations are mapped on every screen.
TEST(RouteCheckWindow, ARouteWithEquationsIsConfirmedLikeAnyOther)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    test::writeChainedDemoRoute(dir);
    ScreenWindow w(dir);
    EXPECT_TRUE(w.information.isEmpty()) << w.information.join('\n').toStdString();
}

TEST(RouteCheckWindow, WithoutALoadedRouteItSaysSo)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Form1 form(dir.path());
    QStringList messages;
    form.showMessage = [&](const QString& m) { messages.append(m); };
    form.showDialog = [](QDialog*) { ADD_FAILURE() << "no window without a route"; };
    form.xljc->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("选择线路")));
}

} // namespace
} // namespace quarvane
