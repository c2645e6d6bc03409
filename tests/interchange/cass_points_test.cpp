// CASS .dat points: read into the 坐标读取 run, written from the recorded
// points of every screen, and the warning for a file whose X and Y were
// swapped.
#include "check/key_points.h"
#include "interchange/cass_points.h"
#include "route/route_tables.h"
#include "shell/shell_state.h"
#include "stakeout/forward_screen.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/station.h"

#include "support/app_dir.h"

#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;

TEST(CassPoints, SplittingALine)
{
    struct Case { const char* line; const char* name; const char* X; const char* Y; const char* H; const char* problem; };
    const Case cases[] = {
        {"P1,中桩,512345.678,3456789.123,45.6", "P1", "3456789.123", "512345.678", "45.6", ""},
        {"P2,,512345.678,3456789.123", "P2", "3456789.123", "512345.678", "000", ""},     // no code, no H
        {"P3,,512345.678,3456789.123,", "P3", "3456789.123", "512345.678", "000", ""},    // an empty H
        {"P4,x, 1 , 2 ,3,备注", "P4", " 2 ", " 1 ", "3", ""},                              // a remark after H
        {"P5,512345.678,3456789.123", "", "", "", "", "四项"},
        {"P6,,东,3456789.123", "", "", "", "", "第3项Y坐标“东”不是数字"},
        {"P7,,1,2,高", "", "", "", "", "第5项高程“高”不是数字"},
    };
    for (const Case& c : cases) {
        const PointLine p = splitCassLine(QString::fromUtf8(c.line));
        EXPECT_TRUE(p.problem.contains(QString::fromUtf8(c.problem))) << c.line << " " << p.problem.toStdString();
        EXPECT_EQ(p.problem.isEmpty(), !*c.problem) << c.line;
        if (p.problem.isEmpty()) {
            EXPECT_EQ(p.name, QString::fromUtf8(c.name));
            EXPECT_EQ(p.X, QString::fromUtf8(c.X));
            EXPECT_EQ(p.Y, QString::fromUtf8(c.Y));
            EXPECT_EQ(p.H, QString::fromUtf8(c.H));
        }
    }
    for (auto [notation, readable] : {std::pair{"K01+234.500", "K1+234.500"}, {"K00+025.000", "K0+025.000"},
                                      {"K10+000.000", "K10+000.000"}, {"K123+456.789", "K123+456.789"}})
        EXPECT_EQ(readableStation(QString::fromLatin1(notation)), QString::fromLatin1(readable));
    EXPECT_TRUE(isCassFile(QStringLiteral("a/测点.DAT")));
    EXPECT_FALSE(isCassFile(QStringLiteral("a/测点.dat.txt")));
}

// Stakes of the batch screen saved as .dat and read back by 坐标读取 give
// back their stations and offsets (to the millimetre the coordinates are
// rounded to); the measured points saved as .dat keep the names.
TEST(CassPoints, RoundTripThroughTheScreens)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.selected = 0;
    s.xlok();
    s.openScreen(ComputingScreen::batch);
    s.batch.Text4[5] = QStringLiteral("100");
    s.batch.Text4[6] = QStringLiteral("6800");
    s.batch.Text4[7] = QStringLiteral("100");
    s.batch.Text4[8] = QStringLiteral("12.5");
    s.batch.Text4[9] = QStringLiteral("7.5");
    s.comp2();
    struct Stake { double station, offset; QString name, code, X, Y, H; };
    std::vector<Stake> stakes;
    for (int g = 1; !s.jieguo(g, 1).isEmpty(); g += 3) {
        const double station = 100.0 * (stakes.size() / 3 + 1);
        const QString K = readableStation(s.jieguo(g, 1));
        stakes.push_back({station, 0, K, "中桩", s.jieguo(g, 4), s.jieguo(g, 5), s.jieguo(g, 6)});
        stakes.push_back({station, -12.5, K + "Z12.5", "左桩", s.jieguo(g + 1, 4), s.jieguo(g + 1, 5), s.jieguo(g + 1, 6)});
        stakes.push_back({station, 7.5, K + "Y7.5", "右桩", s.jieguo(g + 2, 4), s.jieguo(g + 2, 5), s.jieguo(g + 2, 6)});
    }
    ASSERT_EQ(stakes.size(), 3u * 67);
    EXPECT_EQ(stakes[1].name, QStringLiteral("K0+100.000Z12.5"));
    s.savel2({dir.file("放样.dat"), 5});
    const QStringList lines = readGbkLines(dir.file("放样.dat"));
    ASSERT_EQ(lines.size(), qsizetype(stakes.size()));
    for (std::size_t k = 0; k < stakes.size(); ++k) {
        const Stake& t = stakes[k];
        EXPECT_EQ(lines[qsizetype(k)], t.name + u',' + t.code + u',' + t.Y + u',' + t.X + u',' + t.H);
    }

    s.openScreen(ComputingScreen::xyread);
    const QString summary = s.readCoordinateFile(dir.file("放样.dat"));
    EXPECT_TRUE(summary.startsWith(QStringLiteral("读入201个点。"))) << summary.toStdString();
    for (std::size_t k = 0; k < stakes.size(); ++k) {
        const int n = int(k) + 1;
        EXPECT_EQ(s.jieguo(n, 2), stakes[k].X) << n;
        EXPECT_NEAR(lenientNumber(s.jieguo(n, 5).mid(1).remove(u'+')), stakes[k].station, 0.002) << n;
        EXPECT_NEAR(lenientNumber(s.jieguo(n, 6).view()), stakes[k].offset, 0.002) << n;
    }
    s.zhuangsavel({dir.file("回读.dat"), 5});
    const QStringList back = readGbkLines(dir.file("回读.dat"));
    ASSERT_EQ(back.size(), lines.size());
    for (qsizetype k = 0; k < back.size(); ++k)   // the same names; no code
        EXPECT_EQ(back[k].section(u',', 0, 0) + back[k].section(u',', 2), lines[k].section(u',', 0, 0) + lines[k].section(u',', 2));
}

TEST(CassPoints, StructurePointsAndMainPointsAsDat)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    ShellState s(dir.path());
    s.startUp();
    s.selected = 0;
    s.xlok();
    s.openScreen(ComputingScreen::jgw);
    const char* inputs[] = {"2300", "75.3", "12", "12", "3", "3"};
    for (int k = 0; k < 6; ++k)
        s.structure.Text11[std::size_t(6 + k)] = QString::fromLatin1(inputs[k]);
    s.jiegoucomp();
    s.jiegouok();
    s.jiegousavel({dir.file("涵洞.dat"), 5});
    const QStringList lines = readGbkLines(dir.file("涵洞.dat"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "K2+300.000-1,中心点," + s.jieguo(2, 5) + u',' + s.jieguo(2, 4) + u',');
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("K2+300.000-3,左后,")));

    // The main points of the 直曲表: named by station, their kind as code.
    const KeyPointTable table = keyPointTable(s.tables.yaosup);
    saveKeyPoints(table, {dir.file("主点.dat"), 5});
    const QStringList main = readGbkLines(dir.file("主点.dat"));
    ASSERT_FALSE(main.isEmpty());
    const KeyPoint& first = table.front().points.front();
    EXPECT_EQ(main[0], readableStation(stationNotation(first.station)) + u',' + first.name + u',' + displayNumber(first.Y)
                           + u',' + displayNumber(first.X) + u',');
}

// A points file far from the route that would lie on it with X and Y
// swapped is named; a right file and one merely far are not.
TEST(CassPoints, SwappedCoordinatesAreNamed)
{
    const QStringList demo = readGbkLines(test::dataFile(QStringLiteral("演示线路测点.txt"))).mid(0, 12);
    auto rewrite = [&](const char* layout) {
        QStringList out;
        for (const QString& line : demo) {
            const QStringList f = line.split(u',');
            out.append(QString::fromLatin1(layout).arg(f[0], f[1], f[2], f[3]));
        }
        return out;
    };
    struct Case { const char* name; QStringList lines; PointSplitter split; int swapped; };
    const Case cases[] = {
        {"our file", demo, splitPointLine, 0},
        {"our file, X and Y swapped", rewrite("%1,%3,%2,%4"), splitPointLine, 12},
        {".dat", rewrite("%1,,%3,%2,%4"), splitCassLine, 0},
        {".dat, X and Y swapped", rewrite("%1,,%2,%3,%4"), splitCassLine, 12},
        {"far either way", {"F1,3000000,500000", "F2,3000100,500000"}, splitPointLine, 0},
        {"one of them far either way", rewrite("%1,%3,%2,%4") << "F1,3000000,500000", splitPointLine, 0},
    };
    for (const Case& c : cases) {
        StandaloneWorkspace ws;
        ws.tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路"));
        Workspace w = ws.workspace();
        MeasuredPoint screen;
        InverseState state;
        const CoordinateRun run = runCoordinateLines(c.lines, screen, w, state, c.split);
        EXPECT_EQ(run.swappedFar, c.swapped) << c.name;
        EXPECT_EQ(run.summary().contains(QStringLiteral("若把X、Y对调，它们都在线路附近")), c.swapped > 0)
            << c.name << run.summary().toStdString();
    }
}

} // namespace
} // namespace quarvane
