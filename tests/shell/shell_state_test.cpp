#include "editors/table_editor.h"
#include "shell/shell_state.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include "support/app_dir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace quarvane {
namespace {

using test::AppDir;

TEST(ListFitting, Figures)
{
    struct Case { int lines, shortHeight; bool cap; int max, height; };
    const Case cases[] = {
        {0, 4830, false, 0, 4830},    {19, 4590, true, 0, 4590},     {20, 4830, false, 5, 4830},
        {20, 4590, true, 5, 4830},    {25, 4830, false, 30, 6030},   {1022, 4590, true, 5015, 245310},
        {1023, 4590, true, 5020, 245550}, {2000, 4830, true, 9905, 480030}, {2000, 4830, false, 9905, 480030},
        {60001, 4590, true, 299910, 14400270},   // a full report: every line can be scrolled to
    };
    for (const Case& c : cases) {
        const ListFit f = fitList(c.lines, c.shortHeight, c.cap);
        EXPECT_EQ(f.VScroll1Max, c.max) << c.lines;
        EXPECT_EQ(f.List1Height, c.height) << c.lines;
    }
}

// What each menu item does to the panels (T shown, F hidden).
TEST(ShellState, MenuItemsShowTheirPanels)
{
    struct Case {
        const char* item;
        std::function<void(ShellState&)> choose;
        Panels expected;
        int hMax;
        const char* picture;
    };
    //                 Frame5 zhuang HV  lis  Frame6 out1 inputp out2 Label4 Frame2 Frame3 add
    const Case cases[] = {
        {"choose", [](ShellState& s) { s.choose(); }, {false, false, true, true, false, false, false, false, false, true, false, false}, 0, "ooo.bmp"},
        {"point", [](ShellState& s) { s.openScreen(ComputingScreen::point); }, {false, false, true, true, true, true, false, false, true, false, false, false}, 300, "ooo.bmp"},
        {"batch", [](ShellState& s) { s.openScreen(ComputingScreen::batch); }, {false, false, true, true, true, false, true, true, true, false, false, false}, 300, "ooo.bmp"},
        {"xyin", [](ShellState& s) { s.openScreen(ComputingScreen::xyin); }, {false, true, true, true, false, false, false, false, true, false, false, false}, 7500, "ooo.bmp"},
        {"xyread", [](ShellState& s) { s.openScreen(ComputingScreen::xyread); }, {false, true, true, true, false, false, false, false, true, false, false, false}, 7500, "ooo.bmp"},
        {"jgw", [](ShellState& s) { s.openScreen(ComputingScreen::jgw); }, {true, false, true, true, false, false, false, false, true, false, false, false}, 500, "jie.BMP"},
    };
    AppDir dir(AppDir::Content::WithDemoRoute);
    QFile::copy(test::dataFile("Picture/ooo.bmp"), dir.file("Picture/ooo.bmp"));
    QFile::copy(test::dataFile("Picture/jie.BMP"), dir.file("Picture/jie.BMP"));
    for (const Case& c : cases) {
        ShellState s(dir.path());
        s.startUp();
        s.xladd();   // from the new-route entry, the worst place to leave
        s.HScroll1Value = 7;
        c.choose(s);
        const Panels& p = s.panels;
        const Panels& e = c.expected;
        EXPECT_EQ(std::tie(p.Frame5, p.zhuang, p.HV, p.lis, p.Frame6, p.out1, p.inputpiliang1, p.out2, p.Label4, p.Frame2, p.Frame3, p.add),
                  std::tie(e.Frame5, e.zhuang, e.HV, e.lis, e.Frame6, e.out1, e.inputpiliang1, e.out2, e.Label4, e.Frame2, e.Frame3, e.add))
            << c.item;
        EXPECT_EQ(s.HScroll1Max, c.hMax) << c.item;
        EXPECT_EQ(s.HScroll1Value, 0) << c.item;
        EXPECT_TRUE(s.P1.endsWith(QLatin1String(c.picture))) << c.item << " " << s.P1.toStdString();
    }
}

TEST(ShellState, StartUpListsTheCatalogue)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    EXPECT_EQ(s.List1, QStringList{QStringLiteral("演示线路")});
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(s.List1Height, 4830);
    EXPECT_EQ(s.VScroll1Max, 0);

    AppDir many;
    QByteArray names;
    for (int k = 1; k <= 25; ++k)
        names += "R" + QByteArray::number(k) + "\r\n";
    many.write("temp/XL.dat", names);
    ShellState m(many.path());
    m.startUp();
    EXPECT_EQ(m.VScroll1Max, 30);
    EXPECT_EQ(m.List1Height, 6030);
    m.setVScroll1(10);
    EXPECT_EQ(m.List1Top, -480);
    m.choose();
    EXPECT_EQ(m.List1Height, 6030);   // 25 routes: tall enough for all
}

TEST(ShellState, AddingARoute)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.xladd();
    EXPECT_TRUE(s.panels.add);
    EXPECT_FALSE(s.panels.HV || s.panels.lis || s.panels.Frame2);
    s.Text2 = QStringLiteral(" 演示线路 ");
    s.addok();
    EXPECT_EQ(s.Text2, QStringLiteral("线路重复!"));
    s.addok();   // while the message stands, 确定 does nothing
    EXPECT_TRUE(s.panels.add);
    EXPECT_EQ(s.List1.size(), 1);
    s.Text2 = QStringLiteral("G60");
    s.addok();
    EXPECT_FALSE(s.panels.add);
    EXPECT_TRUE(s.panels.Frame2 && s.panels.HV && s.panels.lis);
    EXPECT_EQ(s.List1, (QStringList{"演示线路", "G60"}));
    EXPECT_EQ(s.selected, 1);   // the new route, ready for 确定
    EXPECT_EQ(s.focus, Focus::List1);
    EXPECT_TRUE(dir.exists("线路参数/G60.lbp"));

    s.xladd();
    s.Text2 = QStringLiteral("a/b");
    EXPECT_THROW(s.addok(), UserError);
    EXPECT_TRUE(s.panels.add);
    s.addcan();
    EXPECT_TRUE(s.Text2.isEmpty());
    EXPECT_TRUE(s.panels.Frame2);
}

TEST(ShellState, ConfirmingAndDeletingRoutes)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.xlok();   // nothing selected: nothing happens
    EXPECT_TRUE(s.panels.HV);
    s.selected = 0;
    s.xlok();
    EXPECT_EQ(s.names.XLming, QStringLiteral("演示线路"));
    EXPECT_EQ(s.names.XLpin, QStringLiteral("演示线路.pin"));
    EXPECT_FALSE(s.panels.HV || s.panels.lis || s.panels.Frame2 || s.panels.Label4);
    EXPECT_GE(s.tables.yaosup.records(), 4);

    // A route whose files are spoiled: a message, the loaded tables stay.
    s.choose();
    s.Text2 = QStringLiteral("Broken");
    s.xladd();
    s.Text2 = QStringLiteral("Broken");
    s.addok();
    QFile::remove(dir.file("线路参数/Broken.shu"));
    s.selected = 1;
    EXPECT_THROW(s.xlok(), UserError);
    EXPECT_EQ(s.names.XLming, QStringLiteral("演示线路"));
    EXPECT_GE(s.tables.yaosup.records(), 4);
    EXPECT_TRUE(s.panels.HV);

    EXPECT_TRUE(s.xldelNeedsConfirmation());
    s.xldel();
    EXPECT_EQ(s.List1, (QStringList{"演示线路", ""}));
    s.selected = 1;   // the empty line left at the end
    EXPECT_FALSE(s.xldelNeedsConfirmation());
    s.xledi();
    EXPECT_EQ(s.content, ListContent::Routes);
}

TEST(ShellState, TheListFollowsTheCatalogueWhenADeletionReportsAProblem)
{
    AppDir dir;
    dir.write("temp/XL.dat", test::gbk(QStringLiteral("A\r\n../坏\r\nB\r\n")));
    ShellState s(dir.path());
    s.startUp();
    s.selected = 1;
    EXPECT_THROW(s.xldel(), UserError);   // no file is removed for that name, and the user is told
    EXPECT_EQ(s.List1, (QStringList{"A", "B", ""}));
    EXPECT_EQ(s.selected, -1);
    EXPECT_EQ(dir.read("temp/XL.dat"), QByteArray("A\r\nB\r\n"));
}

// A catalogue line edited by hand ("../外") leads no route screen out of
// 线路参数: confirming the route, opening its editor and saving there are
// all refused, and the files beside the application directory stay.
TEST(ShellState, ACatalogueLineThatCannotBeARouteLeadsNowhere)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    dir.write("temp/XL.dat", test::gbk(QStringLiteral("演示线路\r\n../外\r\n")));
    for (TableKind kind : kAllKinds)
        QFile::copy(dir.file(QStringLiteral("线路参数/演示线路") + tableInfo(kind).extension),
                    dir.file(QStringLiteral("外") + tableInfo(kind).extension));
    const QByteArray outside = dir.read("外.pin");
    ShellState s(dir.path());
    s.startUp();
    s.selected = 1;
    EXPECT_THROW(s.xlok(), UserError);
    EXPECT_EQ(s.tables.yaosup.records(), 0);
    s.selected = 1;
    s.xledi();
    EXPECT_THROW(TableEditor::open(s.FilePosition, s.names.XLming, TableKind::Pin), UserError);
    const TableEditor editor(TableKind::Pin, {QStringLiteral("标题")});
    EXPECT_THROW(editor.bao(s.FilePosition, s.names.XLming), UserError);
    EXPECT_EQ(dir.read("外.pin"), outside);
}

// Saves the route's horizontal table with every intersection point moved
// `dx` metres along X, as its editor does.
void moveIntersectionPoints(const QString& FilePosition, const QString& route, double dx)
{
    TableEditor pin = TableEditor::open(FilePosition, route, TableKind::Pin);
    for (int k = 1; k < pin.List1.size(); ++k) {
        pin.selected = k;
        pin.xiu();
        pin.Text1[14] = QString::number(lenientNumber(pin.Text1[14]) + dx, 'f', 4);
        pin.ok();
    }
    pin.bao(FilePosition, route);
}

// A table of the loaded route saved in its editor is put into use at once,
// and a point computed before is computed again by 确 定. When the route no
// longer loads, the tables in use stay and the message says to confirm the
// route again. Saving another route's table changes nothing in use.
TEST(ShellState, ASavedTableOfTheLoadedRouteIsPutIntoUse)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const QString demo = QStringLiteral("演示线路");
    ShellState s(dir.path());
    s.startUp();
    s.selected = 0;
    s.xlok();
    const double X1 = lenientNumber(s.tables.yaosup(1, 15));
    s.openScreen(ComputingScreen::point);
    s.single.Text1[6] = QStringLiteral("500");
    s.comp1();
    const double before = lenientNumber(s.single.Text1[9]);

    // 编辑线路参数 on the loaded route, its horizontal table saved.
    s.choose();
    s.selected = 0;
    s.xledi();
    moveIntersectionPoints(dir.path(), demo, 1000);
    s.tableSaved();
    EXPECT_NEAR(lenientNumber(s.tables.yaosup(1, 15)), X1 + 1000, 1e-6);
    s.openScreen(ComputingScreen::point);
    s.ok11();
    EXPECT_NEAR(lenientNumber(s.jieguo(1, 4).view()), before + 1000, 0.0015);

    // The route's vertical table gone: the saved table cannot be put into
    // use with it; the tables in use stay.
    QFile::remove(dir.file(QStringLiteral("线路参数/演示线路.shu")));
    moveIntersectionPoints(dir.path(), demo, 1000);
    try {
        s.tableSaved();
        ADD_FAILURE() << "no message";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("演示线路.shu"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("计算仍使用保存前载入的参数"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("按“确定”重新载入"))) << e.what();
    }
    EXPECT_NEAR(lenientNumber(s.tables.yaosup(1, 15)), X1 + 1000, 1e-6);
    EXPECT_GE(s.tables.yaosus.records(), 1);

    // Another route's table: the loaded tables stay as they are.
    s.names = RouteNames::of(QStringLiteral("别的线路"));
    s.tableSaved();
    EXPECT_NEAR(lenientNumber(s.tables.yaosup(1, 15)), X1 + 1000, 1e-6);
}

// The equations table saved in its editor is loaded with the route at once;
// one that is refused leaves the tables in use as they were.
TEST(ShellState, ASavedEquationsTableOfTheLoadedRouteIsLoaded)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const QString demo = QStringLiteral("演示线路");
    ShellState s(dir.path());
    s.startUp();
    s.selected = 0;
    s.xlok();
    EXPECT_TRUE(s.tables.dl.empty());
    s.choose();
    s.selected = 0;
    s.xledi();
    auto save = [&](const char* back, const char* ahead) {
        TableEditor e = TableEditor::open(dir.path(), demo, TableKind::Dl);
        e.add();
        e.Text1[1] = QString::fromUtf8(back);
        e.Text1[2] = QString::fromUtf8(ahead);
        e.ok();
        e.bao(dir.path(), demo);
    };
    save("K1+500", "K1+450");
    s.tableSaved();
    ASSERT_EQ(s.tables.dl.equations().size(), 1u);
    EXPECT_EQ(s.tables.dl.notation(1520), QStringLiteral("K01+470.000'"));

    save("K1+400", "K1+300");   // row 2 before row 1's ahead station
    try {
        s.tableSaved();
        ADD_FAILURE() << "no message";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("断链表第2行“断链前桩号”（K01+400.000）不在第1行的断链后桩号"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("计算仍使用保存前载入的参数"))) << e.what();
    }
    EXPECT_EQ(s.tables.dl.equations().size(), 1u);
}

TEST(ShellState, TheTableList)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.xledi();
    EXPECT_TRUE(s.names.XLming.isEmpty());
    s.selected = 0;
    s.xledi();
    EXPECT_EQ(s.List1, (QStringList{"平曲线参数", "竖曲线参数", "超高参数", "路基宽度与边坡参数", "断链表"}));
    EXPECT_TRUE(s.panels.Frame3);
    EXPECT_FALSE(s.panels.Frame2);
    EXPECT_EQ(s.names.XLlbp, QStringLiteral("演示线路.lbp"));
    EXPECT_FALSE(s.ediok().has_value());
    s.selected = 3;
    EXPECT_EQ(s.ediok(), TableKind::Lbp);
    s.selected = 4;
    EXPECT_EQ(s.ediok(), TableKind::Dl);
    s.selected = 5;
    EXPECT_FALSE(s.ediok().has_value());
    s.ediret();
    EXPECT_EQ(s.List1, QStringList{QStringLiteral("演示线路")});
    EXPECT_EQ(s.selected, -1);
    EXPECT_TRUE(s.panels.Frame2);
}

// Results recorded and not saved since: leaving the screen would lose them.
TEST(ShellState, RecordedResultsAreUnsavedUntilSaved)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.selected = 0;
    s.xlok();
    EXPECT_EQ(s.loadedRoute, QStringLiteral("演示线路"));
    s.openScreen(ComputingScreen::point);
    EXPECT_FALSE(s.hasUnsavedResults());
    s.single.Text1[6] = QStringLiteral("1000");
    s.comp1();
    EXPECT_FALSE(s.hasUnsavedResults());   // computed, not recorded
    s.ok11();
    EXPECT_TRUE(s.hasUnsavedResults());
    s.save11({dir.file("r.csv"), 4});
    EXPECT_FALSE(s.hasUnsavedResults());
    s.single.Text1[6] = QStringLiteral("1010");
    s.comp1();
    s.ok11();
    EXPECT_TRUE(s.hasUnsavedResults());
    s.discardResults();
    EXPECT_FALSE(s.hasUnsavedResults());

    // A batch run that records nothing leaves nothing unsaved; one that
    // records stations shows its last line.
    s.openScreen(ComputingScreen::batch);
    s.batch.Text4[5] = QStringLiteral("1000");
    s.batch.Text4[6] = QStringLiteral("1000");
    s.comp2();
    EXPECT_FALSE(s.hasUnsavedResults());
    s.batch.Text4[6] = QStringLiteral("1300");
    s.batch.Text4[7] = QStringLiteral("10");
    s.comp2();
    EXPECT_TRUE(s.hasUnsavedResults());
    ASSERT_EQ(s.List1.size(), 31);
    EXPECT_EQ(s.VScroll1Value, s.VScroll1Max);
    EXPECT_EQ(s.List1Top, -48 * s.VScroll1Value);
    EXPECT_EQ(s.focus, Focus::Cell);   // the focus stays on the grid
}

// Where the focus goes after a refusal: the first cell the button reads that
// is not a number, else the cell the refusal is about.
TEST(EntryNavigation, TheCellAtFault)
{
    struct Case {
        const char* button;
        std::vector<std::pair<FocusTarget, const char*>> texts;   // all other cells hold "1"
        const char* message;
        std::optional<FocusTarget> expected;
    };
    const Case cases[] = {
        {"comp1", {{cell(Grid::Text1, 14), "l2"}}, "左边距“l2”不是数字。", cell(Grid::Text1, 14)},
        {"comp1", {{cell(Grid::Text13, 3), "x"}, {cell(Grid::Text1, 20), "y"}}, "", cell(Grid::Text13, 3)},
        {"comp1", {{cell(Grid::Text1, 6), ""}}, "桩号99999超出平曲线参数第3行（最后一行）的范围。", cell(Grid::Text1, 6)},
        {"ok11", {}, "桩号为空：请先输入桩号并计算。", cell(Grid::Text1, 6)},
        {"comp2", {}, "间距必须大于0（起点桩号小于终点桩号时）。", cell(Grid::Text4, 7)},
        {"comp2", {{cell(Grid::Text4, 9), "1O"}}, "右边距“1O”不是数字。", cell(Grid::Text4, 9)},
        {"comp2", {}, "桩号99999超出平曲线参数第3行（最后一行）的范围。", cell(Grid::Text4, 5)},
        {"insert1", {{cell(Grid::Text5, 20), "a"}}, "", cell(Grid::Text5, 20)},
        {"zhuangcomp", {{cell(Grid::Text10, 5), "北"}}, "", cell(Grid::Text10, 5)},
        {"zhuangok", {}, "没有计算桩号：请先按“计 算”。", cell(Grid::Text10, 4)},
        {"jiegoucomp", {{cell(Grid::Text11, 8), "b"}}, "", cell(Grid::Text11, 8)},
        {"jiegouok", {}, "", cell(Grid::Text11, 6)},
        {"save11", {}, "无法写入文件", std::nullopt},
        // A displayed station is a station: the fault lies where the
        // message points, unless the message quotes the station itself.
        {"comp1", {{cell(Grid::Text1, 6), "K3+120'"}, {cell(Grid::Text1, 20), "r"}}, "右边距“r”不是数字。",
         cell(Grid::Text1, 20)},
        {"comp2", {{cell(Grid::Text4, 5), "K3+100"}, {cell(Grid::Text4, 6), "K5+060"}},
         "终点桩号“K5+060”：桩号K05+060.000在断链K05+020.000=K05+100.000的短链之中，不存在。", cell(Grid::Text4, 6)},
    };
    for (const Case& c : cases) {
        const auto textOf = [&c](const FocusTarget& t) {
            for (const auto& [target, text] : c.texts)
                if (target == t)
                    return QString::fromUtf8(text);
            return QStringLiteral("1");
        };
        EXPECT_EQ(cellAtFault(QLatin1String(c.button), textOf, QString::fromUtf8(c.message)), c.expected)
            << c.button << ' ' << c.message;
    }
}

} // namespace
} // namespace quarvane
