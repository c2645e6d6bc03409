// The route check finds every derived field that disagrees with the rest
// of its table, names it with its typed and its agreeing value, and is
// silent on consistent routes; the key-point table gives the points the
// stakes are set out from.
#include "check/key_points.h"
#include "check/route_check.h"
#include "geometry/alignment_builder.h"
#include "geometry/zcx.h"
#include "stakeout/batch.h"
#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/user_error.h"
#include "xls/xls_workbook.h"

#include "support/app_dir.h"
#include "support/xls_reader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

namespace quarvane {
namespace {

constexpr double kMm = 0.001;

RouteTables demoRoute()
{
    return loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
}

std::string describe(const std::vector<Finding>& findings)
{
    return findingLines(findings).join(u'\n').toStdString();
}

TEST(RouteCheck, TheDemoRouteHasNoFindings)
{
    const std::vector<Finding> findings = checkRoute(demoRoute());
    EXPECT_TRUE(findings.empty()) << describe(findings);
    EXPECT_EQ(findingLines(findings), QStringList{QStringLiteral("线路检查未发现问题：各参数表前后一致。")});
}

// The second demo route is the same road with a long and a short chain:
// read through its equations, its tables agree with themselves as the
// first route's do, and a spoilt station is named as the documents print
// it (row 4's curve start K4+291.259 = continuous 4341.259).
TEST(RouteCheck, TheDemoRouteWithChainsHasNoFindingsAndNamesStationsAsPrinted)
{
    RouteTables t = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路断链"));
    ASSERT_EQ(t.dl.equations().size(), 2u);
    const std::vector<Finding> findings = checkRoute(t);
    EXPECT_TRUE(findings.empty()) << describe(findings);

    t.yaosup(4, 13) = QString::number(t.yaosup.number(4, 13) + 0.01, 'f', 6);
    const std::vector<Finding> spoilt = checkRoute(t);
    ASSERT_EQ(errorCount(spoilt), 1) << describe(spoilt);
    EXPECT_EQ(spoilt[0].typed, QStringLiteral("K04+291.269"));
    EXPECT_EQ(spoilt[0].agreeing, QStringLiteral("K04+291.259"));
}

// Routes made with the exact clothoid (curvature linear in arc length,
// integrated numerically): symmetric, asymmetric, left and right curves,
// arcs alone, egg shapes with partial spirals. Their derived fields are
// exact, so the check's series must agree with them to the millimetre.
TEST(RouteCheck, ExactAlignmentsHaveNoFindings)
{
    using test::CurveLayout;
    const test::Alignment route(3456000.0, 512000.0, 0.6, 350.0,
                                std::vector<CurveLayout>{
                                    {+1, 800, 420, 150, 150, 0, 0, 300},
                                    {-1, 600, 300, 120, 180, 0, 0, 250},
                                    {+1, 2000, 500, 0, 0, 0, 0, 400},
                                    {+1, 1000, 200, 100, 0, 0, 0, 0},
                                    {+1, 500, 260, 80, 120, 1000, 0, 500},
                                    {-1, 450, 150, 100, 60, 0, 700, 0},
                                    {-1, 700, 300, 0, 90, 0, 0, 600},
                                });
    RouteTables tables;
    tables.yaosup = route.table();
    const std::vector<Finding> findings = checkRoute(tables);
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// One field spoiled at a time, by a little more than the tolerance: the
// check names exactly that field and gives the value it had before. A
// spoil a little below the tolerance is not reported.
struct Spoil {
    TableKind table;
    int row, column;
    double delta;   // metres, percent, or seconds for angles
    bool angle = false;
    const char* what;
};

void spoil(RouteTables& t, const Spoil& s, double delta)
{
    DesignTable& table = t.table(s.table);
    if (s.angle)
        table(s.row, s.column) = packedText(table.packedDegrees(s.row, s.column) + delta / 3600, 6);
    else
        table(s.row, s.column) = plainNumber(table.number(s.row, s.column) + delta);
}

TEST(RouteCheck, EverySpoiledDerivedFieldIsFoundAndNamed)
{
    using K = TableKind;
    const Spoil spoils[] = {
        {K::Pin, 1, 2, 1.5, true, "first deflection, from the first azimuth and the line to IP 2"},
        {K::Pin, 3, 2, -1.5, true, "deflection of an arc without spirals"},
        {K::Pin, 2, 14, 1.5, true, "start azimuth"},
        {K::Pin, 6, 14, -1.5, true, "last start azimuth"},
        {K::Pin, 1, 9, 0.0015, false, "T1, symmetric full spirals"},
        {K::Pin, 2, 10, -0.0015, false, "T2, asymmetric left curve"},
        {K::Pin, 5, 9, 0.0015, false, "T1 after a partial entry spiral"},
        {K::Pin, 5, 10, 0.0015, false, "T2 after a partial entry spiral"},
        {K::Pin, 4, 11, 0.0015, false, "arc length before an egg"},
        {K::Pin, 5, 11, -0.0015, false, "arc length of the egg"},
        {K::Pin, 3, 13, 0.0015, false, "curve start station"},
        {K::Pin, 5, 13, -0.0015, false, "curve start right after the previous curve's end"},
        {K::Pin, 6, 7, 0.0015, false, "exit spiral radius at the arc"},
        {K::Shu, 3, 5, 0.0015, false, "vertical T1"},
        {K::Shu, 2, 8, 0.002, false, "outgoing grade: 2e-3 % over 1020 m is 20 mm"},
        {K::Shu, 4, 7, -0.0005, false, "incoming grade: 5e-4 % over 1450 m is 7 mm"},
        {K::Cho, 5, 2, -1.0, false, "left segment starting inside the previous one"},
        {K::Cho, 3, 8, -100.0, false, "right segment ending before it starts"},
        {K::Lbp, 2, 2, 0.002, false, "gap between two sections"},
        {K::Lbp, 3, 2, -0.002, false, "section overlapping the one before"},
    };
    const RouteTables demo = demoRoute();
    for (const Spoil& s : spoils) {
        SCOPED_TRACE(s.what);
        RouteTables t = demo;
        const QString before = t.table(s.table)(s.row, s.column).trimmed();
        spoil(t, s, s.delta);
        const std::vector<Finding> findings = checkRoute(t);
        ASSERT_EQ(errorCount(findings), 1) << describe(findings);
        const Finding& f = findings.front();
        EXPECT_EQ(f.table, s.table);
        EXPECT_EQ(f.row, s.row) << describe(findings);
        EXPECT_EQ(f.column, s.column) << describe(findings);
        EXPECT_EQ(f.typed, t.table(s.table)(s.row, s.column).trimmed());
        if (s.table == K::Pin || s.table == K::Shu) {
            // The agreeing value is the one the demo route had.
            const double agreeing = s.angle ? sexagesimalDegrees(f.agreeing) : lenientNumber(f.agreeing);
            const double original = s.angle ? sexagesimalDegrees(before) : lenientNumber(before);
            EXPECT_NEAR(agreeing, original, s.angle ? 0.1 / 3600 : (s.table == K::Shu && s.column != 5 ? 1e-5 : 0.5 * kMm));
        }
        const QString text = findingText(f);
        EXPECT_TRUE(text.contains(tableInfo(s.table).captions[s.column - 1])) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("第%1行").arg(s.row))) << text.toStdString();

        if (s.table == K::Pin || s.table == K::Shu) {
            RouteTables slight = demo;
            // A grade's tolerance is 1 mm of elevation over its run.
            const bool grade = s.table == K::Shu && s.column != 5;
            spoil(slight, s, grade ? s.delta / 30 : s.delta / 3);
            EXPECT_EQ(errorCount(checkRoute(slight)), 0) << describe(checkRoute(slight));
        }
    }
}

TEST(RouteCheck, StructuralFaultsOfEachTable)
{
    struct Case {
        TableKind table;
        int row, column;
        const char* text;
        const char* expected;   // part of the message
    };
    const Case cases[] = {
        {TableKind::Pin, 2, 15, "3426627.759", "交点与第1行的交点重合"},
        {TableKind::Pin, 2, 16, "509593.972", "交点与第1行的交点重合"},
        {TableKind::Pin, 6, 3, "1500", "大于曲线转角"},
        {TableKind::Lbp, 3, 14, "6", "边坡级数只能是1到5的整数"},
        {TableKind::Lbp, 3, 15, "0", "边坡级数只能是1到5的整数"},
        {TableKind::Lbp, 1, 16, "3", "加宽方式只能是1（线性）或2（高次）"},
        {TableKind::Lbp, 1, 17, "", "加宽方式只能是1（线性）或2（高次）"},
        {TableKind::Shu, 3, 2, "880", "变坡点桩号与第2行相同"},
        {TableKind::Shu, 3, 5, "900", "竖曲线与第2行的竖曲线重叠"},
        {TableKind::Pin, 1, 5, "1400", "完整的第一缓和曲线终点半径应等于圆曲线半径"},
        {TableKind::Pin, 5, 12, "650", "不完整的第一缓和曲线在圆曲线端的半径即圆曲线半径"},
    };
    const RouteTables demo = demoRoute();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RouteTables t = demo;
        if (c.table == TableKind::Pin && c.column == 15)
            t.yaosup(2, 16) = t.yaosup(1, 16);
        if (c.table == TableKind::Pin && c.column == 16)
            t.yaosup(2, 15) = t.yaosup(1, 15);
        t.table(c.table)(c.row, c.column) = QString::fromUtf8(c.text);
        const std::vector<Finding> findings = checkRoute(t);
        bool named = false;
        for (const Finding& f : findings)
            named = named || findingText(f).contains(QString::fromUtf8(c.expected));
        EXPECT_TRUE(named) << describe(findings);
    }
}

TEST(RouteCheck, OverlappingCurvesAndTheSecondVerticalTangentAreReported)
{
    RouteTables t = demoRoute();
    // IP 5 moved back along the line from IP 4 until the curves overlap.
    const double x4 = t.yaosup.number(4, 15), y4 = t.yaosup.number(4, 16);
    const double x5 = t.yaosup.number(5, 15), y5 = t.yaosup.number(5, 16);
    const double k = 300.0 / std::hypot(x5 - x4, y5 - y4);
    t.yaosup(5, 15) = plainNumber(x4 + (x5 - x4) * k);
    t.yaosup(5, 16) = plainNumber(y4 + (y5 - y4) * k);
    std::vector<Finding> findings = checkRoute(t);
    bool overlap = false;
    for (const Finding& f : findings)
        overlap = overlap || (f.row == 5 && f.column == 9 && f.what.contains(QStringLiteral("与第4行的曲线重叠")));
    EXPECT_TRUE(overlap) << describe(findings);

    RouteTables v = demoRoute();
    v.yaosus(2, 6) = QStringLiteral("210");
    findings = checkRoute(v);
    ASSERT_EQ(findings.size(), 1u) << describe(findings);
    EXPECT_TRUE(findings[0].isNote());
    EXPECT_EQ(errorCount(findings), 0);
    EXPECT_EQ(findings[0].column, 6);
}

TEST(RouteCheck, DerivedRecordsGiveBackTheDemoRoute)
{
    const RouteTables t = demoRoute();
    const std::vector<DerivedPinRecord> d = derivePinRecords(t.yaosup);
    ASSERT_EQ(d.size(), 6u);
    EXPECT_FALSE(d[0].Z);    // inputs of the first record
    EXPECT_FALSE(d[0].O);
    EXPECT_FALSE(d[5].C);    // and of the last
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const DerivedPinRecord& r = d[std::size_t(k - 1)];
        ASSERT_TRUE(r.T1 && r.T2 && r.q);
        EXPECT_NEAR(lenientNumber(*r.T1), t.yaosup.number(k, 9), 0.5 * kMm);
        EXPECT_NEAR(lenientNumber(*r.T2), t.yaosup.number(k, 10), 0.5 * kMm);
        EXPECT_NEAR(lenientNumber(*r.q), t.yaosup.number(k, 11), 0.5 * kMm);
        if (r.Z) {
            EXPECT_NEAR(lenientNumber(*r.Z), t.yaosup.number(k, 13), 0.5 * kMm);
        }
        if (r.C) {
            EXPECT_NEAR(sexagesimalDegrees(*r.C), t.yaosup.packedDegrees(k, 2), 0.5 / 3600);
        }
        if (r.O) {
            EXPECT_NEAR(sexagesimalDegrees(*r.O), t.yaosup.packedDegrees(k, 14), 0.5 / 3600);
        }
        for (const auto& text : {r.C, r.O, r.T1, r.T2, r.q, r.Z}) {
            if (text) {
                EXPECT_TRUE(fitsField(*text)) << text->toStdString();
            }
        }
    }
}

// Key points: their coordinates are ZCX's at their stations, and on a
// consistent route the curve start and end lie T1 back and T2 ahead of the
// IP along the typed azimuths.
TEST(KeyPoints, AgreeWithZcxAndWithTheTangentsOfTheDemoRoute)
{
    RouteTables t = demoRoute();
    const KeyPointTable table = keyPointTable(t.yaosup);
    ASSERT_EQ(table.size(), 6u);
    for (const KeyPointRecord& r : table) {
        SCOPED_TRACE(r.row);
        for (const KeyPoint& p : r.points) {
            const ZcxResult z = ZCX(p.station, 0, 0, t.yaosup);
            EXPECT_NEAR(p.X, z.X, 0.1 * kMm) << p.name.toStdString();
            EXPECT_NEAR(p.Y, z.Y, 0.1 * kMm) << p.name.toStdString();
        }
        const double O = t.yaosup.packedDegrees(r.row, 14) * (3.1415926 / 180);
        const double C = r.deflectionDegrees * (3.1415926 / 180);
        const KeyPoint& start = r.points.front();
        const KeyPoint& end = r.points.back();
        EXPECT_NEAR(start.X, r.X - r.T1 * std::cos(O), 0.1 * kMm);
        EXPECT_NEAR(start.Y, r.Y - r.T1 * std::sin(O), 0.1 * kMm);
        EXPECT_NEAR(end.X, r.X + r.T2 * std::cos(O + C), 0.1 * kMm);
        EXPECT_NEAR(end.Y, r.Y + r.T2 * std::sin(O + C), 0.1 * kMm);
    }
    // IP 3 has no spirals: ZY, QZ, YZ; IP 4 only an entry spiral.
    QStringList names3, names4;
    for (const KeyPoint& p : table[2].points)
        names3 << p.name;
    for (const KeyPoint& p : table[3].points)
        names4 << p.name;
    EXPECT_EQ(names3, (QStringList{"ZY", "QZ", "YZ"}));
    EXPECT_EQ(names4, (QStringList{"ZH", "HY", "QZ", "YZ"}));
    // The caller's table keeps its empty cells (ZCX works on a copy).
    RouteTables e = demoRoute();
    e.yaosup(3, 4) = QString();
    keyPointTable(e.yaosup);
    EXPECT_TRUE(e.yaosup(3, 4).isEmpty());
}

// A route typed from a printed 直曲表, made by hand with the textbook
// formulas of a symmetric curve with full spirals (Ls = 100, R = 500,
// deflection 30 degrees right):
//   p = Ls^2/(24R) - Ls^4/(2688R^3) = 0.833036
//   q = Ls/2 - Ls^3/(240R^2) = 49.983333
//   T = (R + p) tan(a/2) + q = 184.181141
//   L = R (a - Ls/R) + 2 Ls = 361.799388
//   E = (R + p) sec(a/2) - R = 18.500512
// IP 2 at K0+500, 500 m north of IP 1 at (1000, 1000); IP 3 400 m on at
// azimuth 30 degrees. Stations: ZH = 500 - T, HY = ZH + Ls, QZ = ZH + L/2,
// YH = HZ - Ls, HZ = ZH + L; the next curve start HZ + (400 - T).
// The printed table gives every value to the millimetre.
DesignTable printedRoute()
{
    const QStringList lines = {
        QStringLiteral("caption"),
        recordLine({"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1000", "1000"}),
        recordLine({"2", "30", "100", "0", "500", "100", "500", "0", "184.181", "184.181", "161.799", "500", "315.819",
                    "0", "1500", "1000"}),
        recordLine({"3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "893.437", "30", "1846.410",
                    "1200"}),
    };
    return parseTableLines(lines, TableKind::Pin, QStringLiteral("直曲表.pin"));
}

TEST(KeyPoints, ARouteTypedFromAPrintedTable)
{
    RouteTables t;
    t.yaosup = printedRoute();
    const std::vector<Finding> findings = checkRoute(t);
    EXPECT_EQ(errorCount(findings), 0) << describe(findings);

    const KeyPointTable table = keyPointTable(t.yaosup);
    const QList<QStringList> rows = keyPointRows(table);
    ASSERT_EQ(rows.size(), 3);
    const QStringList printed = {"2", "1500.000", "1000.000", "K00+500.000", "30°00′00.00″(右)", "500", "100", "100",
                                 "184.181", "184.181", "361.799", "", "K00+315.819", "K00+415.819",
                                 "K00+496.719", "K00+577.618", "K00+677.618", "215.819", ""};
    ASSERT_EQ(rows[1].size(), printed.size());
    for (int c = 0; c < printed.size(); ++c) {
        if (!printed[c].isEmpty()) {
            EXPECT_EQ(rows[1][c], printed[c]) << keyPointCaptions()[c].toStdString();
        }
    }
    // E and the azimuth against the unrounded hand values: IP 3 was typed
    // to the millimetre, which turns the line by 0.04".
    EXPECT_NEAR(table[1].E, 18.500512, 1 * kMm);
    EXPECT_NEAR(*table[1].azimuthDegrees, 30.0, 1.0 / 3600);
    EXPECT_EQ(rows[0][17], QStringLiteral("315.819"));   // the straight from IP 1 to the curve
    EXPECT_EQ(rows[0][18], QStringLiteral("0°00′00.00″"));
}

// The same printed route with station equations: a long chain of 20 m on
// the first tangent (K0+100 = K0+080), a short chain of 2 m inside the
// entry spiral (K0+370 = K0+372, at continuous 390), and one past the
// route's end. The key-point table shows the stations as the documents
// print them: after the first break 20 m less, after the second 18 m less.
// The check notes the break in the spiral and the one outside the route,
// and finds no error.
TEST(KeyPoints, StationsAreShownThroughTheEquationsAndBreaksAreNoted)
{
    RouteTables t;
    t.yaosup = printedRoute();
    t.dl = StationEquations::fromEquations({{100, 80, {}, 1}, {370, 372, {}, 2}, {1000, 1005, {}, 3}});

    const QList<QStringList> rows = keyPointRows(keyPointTable(t.yaosup, t.dl));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1][3], QStringLiteral("K00+482.000"));   // the IP
    EXPECT_EQ(rows[1].mid(12, 5), (QStringList{"K00+295.819", "K00+397.819", "K00+478.719", "K00+559.618",
                                              "K00+659.618"}));

    const std::vector<Finding> findings = checkRoute(t);
    EXPECT_EQ(errorCount(findings), 0) << describe(findings);
    ASSERT_EQ(findings.size(), 2u) << describe(findings);
    EXPECT_EQ(findings[0].table, TableKind::Dl);
    EXPECT_EQ(findings[0].row, 2);
    EXPECT_EQ(findingText(findings[0]),
              QStringLiteral("断链表第2行“断链前桩号”（提示）：断链 K00+370.000=K00+372.000 位于第2交点的缓和曲线内"
                             "（ZH K00+295.819～HY K00+397.819），请核对设计文件。"));
    EXPECT_EQ(findings[1].row, 3);
    EXPECT_TRUE(findingText(findings[1]).contains(QStringLiteral("在线路范围（K00+000.000～K00+875.437）之外")))
        << findingText(findings[1]).toStdString();
}

TEST(KeyPoints, SavedAsTextAndWorkbook)
{
    RouteTables t = demoRoute();
    const KeyPointTable table = keyPointTable(t.yaosup);
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("直曲表.txt"));
    const QString xls = dir.filePath(QStringLiteral("直曲表.xls"));
    saveKeyPoints(table, SaveChoice{txt, 3}, {QStringLiteral("1. 提示")});
    saveKeyPoints(table, SaveChoice{xls, 1});
    const QStringList lines = readGbkLines(txt);
    ASSERT_EQ(lines.size(), 2 + 1 + 6 + 1 + 1 + 27);
    EXPECT_EQ(lines[0], QStringLiteral("1. 提示"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("交点号,X,Y,交点桩号,转角")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1,3426627.759,509593.972,K01+000.000,23°59′59.90″(右)")));
    EXPECT_EQ(lines.last(), QStringLiteral("6,HZ,K06+478.013,3426391.714,514658.326"));

    if (test::pythonWithXlrd().isEmpty())
        GTEST_SKIP() << "no python3 with xlrd";
    const test::ReadBack book = test::readWithXlrd(xls);
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.cells.at({1, 1}), test::quoted(QStringLiteral("交点号")));
    EXPECT_EQ(book.cells.at({2, 4}), test::quoted(QStringLiteral("K01+000.000")));
    EXPECT_EQ(book.cells.at({9, 2}), test::quoted(QStringLiteral("主点")));
    EXPECT_EQ(book.cells.at({10, 2}), test::quoted(QStringLiteral("ZH")));
}


// 含主点: the key stations inside a run and its end station, merged in
// station order; a key station on a stepped one is not computed twice.
TEST(BatchKeyPoints, MergesKeyStationsIntoTheRun)
{
    struct Case {
        double A1, A2;
        std::vector<QString> run;
        std::vector<double> keys;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {0, 100, {"0", "40", "80"}, {-10, 0, 25.5, 40.00001, 100, 130}, {"0", "25.5", "40", "80", "100"}},
        {0, 100, {"0", "40", "80"}, {}, {"0", "40", "80", "100"}},
        {10, 30, {"10", "20"}, {29.9999999, 25.1234567}, {"10", "20", "25.123457", "30"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Batch::withKeyStations(c.run, c.A1, c.A2, c.keys, 100), c.expected);
    EXPECT_THROW(Batch::withKeyStations({"0", "40", "80"}, 0, 100, {10, 20}, 5), UserError);
}

TEST(BatchKeyPoints, ARunOnTheDemoRouteWithAndWithoutThem)
{
    auto stations = [](bool withKeyPoints) {
        StandaloneWorkspace s;
        s.tables = demoRoute();
        Workspace w = s.workspace();
        Batch batch;
        batch.Text4[5] = QStringLiteral("500");
        batch.Text4[6] = QStringLiteral("1000");
        batch.Text4[7] = QStringLiteral("100");
        batch.Text4[9] = QStringLiteral("5");
        batch.withKeyPoints = withKeyPoints;
        batch.comp2(w);
        QStringList out;
        for (int g = 1; !s.jieguo(g, 1).isEmpty(); g += 3)
            out << s.jieguo(g, 1);
        return out;
    };
    EXPECT_EQ(stations(false),
              (QStringList{"K00+500.000", "K00+600.000", "K00+700.000", "K00+800.000", "K00+900.000"}));
    EXPECT_EQ(stations(true), (QStringList{"K00+500.000", "K00+580.945", "K00+600.000", "K00+700.000",
                                           "K00+780.945", "K00+800.000", "K00+900.000", "K00+995.104",
                                           "K01+000.000"}));
}

} // namespace
} // namespace quarvane
