// The measured-point screen and the file of measured points, cell by cell.
#include "inverse/coordinate_file.h"
#include "geometry/zcx.h"
#include "inverse/measured_point.h"
#include "route/route_tables.h"
#include "text/user_error.h"

#include "support/app_dir.h"
#include "support/xls_reader.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quarvane {
namespace {

void setRow(DesignTable& t, int row, const QStringList& fields)
{
    for (int j = 0; j < fields.size(); ++j)
        t(row, j + 1) = fields[j];
}

// A straight route along +X from (3456000, 512000): station s at
// (3456000 + s, 512000); the profile rises 1 % from 100; crown -2 %; one
// section 0..5000, 12 m each side, shoulders 0.75 at -4 %, one slope stage
// 1:1.5 after a 1 m ditch berm, starting height 0.5.
struct Fixture : StandaloneWorkspace {
    Workspace w = workspace();
    InverseState state;

    Fixture()
    {
        setRow(tables.yaosup, 1, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "3456000", "512000"});
        setRow(tables.yaosus, 1, {"1", "0", "100", "0", "0", "0", "1", "1"});
        setRow(tables.yaosuc, 1, {"1", "0", "-2", "5000", "-2", "0", "-2", "5000", "-2"});
        QStringList lbp = {"1", "0", "5000", "1", "1", "12", "12", "12", "12", "0.75", "-4", "0.75", "-4", "1", "1", "1", "1"};
        lbp += {"1", "0.5", "8", "1.5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        lbp += {"1", "0.5", "8", "1.5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        setRow(tables.yaosul, 1, lbp);
    }
};

TEST(MeasuredPoint, ComputesThenRecordsARow)
{
    Fixture f;
    MeasuredPoint m;
    m.Text10[4] = "3456850";
    m.Text10[5] = "512008";
    m.Text10[12] = "108.5";
    m.zhuangcomp(f.w, f.state);
    EXPECT_EQ(m.Text10[6], "850");
    EXPECT_EQ(m.Text10[7], "8");
    EXPECT_EQ(m.Text10[13], "108.36");   // 108.5 - (8 - 1) x 2 %
    EXPECT_EQ(m.Text10[14], "-0.14");
    EXPECT_EQ(m.Text10[16], "12");
    EXPECT_TRUE(f.List1.isEmpty());
    m.zhuangok(f.w, f.state);
    const char* row[] = {"1", "3456850.000", "512008.000", "108.500", "K00+850.000", "8.000", "108.360", "-0.140", "12.000"};
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(f.jieguo(1, c).toStdString(), row[c - 1]) << c;
    ASSERT_EQ(f.List1.size(), 2);
    EXPECT_EQ(f.List1[0], measuredReportHeader());
    EXPECT_TRUE(f.List1[1].startsWith(QStringLiteral("1             3456850.000   512008.000    108.500       K00+850.000   ")));
    EXPECT_EQ(f.List1[1].size(), 140);
    EXPECT_EQ(m.Text10[4], "");
    EXPECT_EQ(m.Text10[0], "实测X坐标");

    // An empty elevation is recorded as empty text; a station of 1000 as K01+000.000.
    m.Text10[4] = "3457000";
    m.Text10[5] = "512000";
    m.zhuangcomp(f.w, f.state);
    m.zhuangok(f.w, f.state);
    EXPECT_EQ(f.jieguo(2, 4), "");
    EXPECT_EQ(f.jieguo(2, 5), "K01+000.000");
    EXPECT_EQ(f.List1[2].mid(42, 14), QString(14, u' '));
}

// 确 定 records only what 计 算 computed from the cells shown now: a point
// typed (or a result overwritten) after 计 算, or typed without it, is
// computed first; cells left as 计 算 made them are recorded as they stand.
TEST(MeasuredPoint, ConfirmRecordsOnlyWhatWasComputedFromTheCellsShown)
{
    struct Case {
        const char* what;
        std::function<void(MeasuredPoint&)> afterCompute;
        const char* X;
        const char* station;
        const char* offset;
        const char* designElevation;
    };
    const Case cases[] = {
        {"unchanged", [](MeasuredPoint&) {}, "3456850.000", "K00+850.000", "8.000", "108.360"},
        {"X typed after", [](MeasuredPoint& m) { m.Text10[4] = "3457000"; }, "3457000.000", "K01+000.000", "8.000",
         "109.860"},
        {"Y typed after", [](MeasuredPoint& m) { m.Text10[5] = "511995"; }, "3456850.000", "K00+850.000", "-5.000",
         "108.420"},
        {"result overwritten", [](MeasuredPoint& m) { m.Text10[13] = "999"; }, "3456850.000", "K00+850.000", "8.000",
         "108.360"},
    };
    for (const Case& c : cases) {
        Fixture f;
        MeasuredPoint m;
        m.Text10[4] = "3456850";
        m.Text10[5] = "512008";
        m.Text10[12] = "108.5";
        m.zhuangcomp(f.w, f.state);
        c.afterCompute(m);
        m.zhuangok(f.w, f.state);
        EXPECT_EQ(f.jieguo(1, 2), c.X) << c.what;
        EXPECT_EQ(f.jieguo(1, 5), c.station) << c.what;
        EXPECT_EQ(f.jieguo(1, 6), c.offset) << c.what;
        EXPECT_EQ(f.jieguo(1, 7), c.designElevation) << c.what;
        EXPECT_TRUE(f.List1[1].contains(c.station)) << c.what;
    }

    // Typed without 计 算: computed on 确 定.
    Fixture f;
    MeasuredPoint m;
    m.Text10[4] = "3457000";
    m.Text10[5] = "512000";
    m.zhuangok(f.w, f.state);
    EXPECT_EQ(f.jieguo(1, 5), "K01+000.000");
    EXPECT_EQ(f.jieguo(1, 6), "0.000");
    // A point that cannot be computed records nothing and keeps its cells.
    m.Text10[4] = "3456850";
    m.Text10[5] = "51200八";
    EXPECT_THROW(m.zhuangok(f.w, f.state), UserError);
    EXPECT_EQ(f.jieguo(2, 1), "");
    EXPECT_EQ(m.Text10[5], "51200八");
}

TEST(MeasuredPoint, Refusals)
{
    Fixture f;
    MeasuredPoint m;
    EXPECT_THROW(m.zhuangok(f.w, f.state), UserError);   // nothing computed
    m.Text10[4] = "3456850";
    m.Text10[5] = "51200八";
    EXPECT_THROW(m.zhuangcomp(f.w, f.state), UserError);
    EXPECT_EQ(m.Text10[6], "");
    f.tables.clear();
    m.Text10[5] = "512000";
    EXPECT_THROW(m.zhuangcomp(f.w, f.state), UserError);
    EXPECT_TRUE(f.List1.isEmpty());
    EXPECT_EQ(f.jieguo(1, 1), "");
}

TEST(MeasuredPoint, SavesTextAndWorkbook)
{
    Fixture f;
    MeasuredPoint m;
    for (int k = 1; k <= 10; ++k) {
        m.Text10[4] = QString::number(3456000 + 100 * k);
        m.Text10[5] = "512003";
        m.Text10[12] = "100";
        m.zhuangcomp(f.w, f.state);
        m.zhuangok(f.w, f.state);
    }
    test::AppDir dir;
    saveMeasuredResults(dir.path(), f.jieguo, SaveChoice{dir.file("p.csv"), 4});
    const QList<QByteArray> lines = dir.read("p.csv").split('\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_TRUE(lines[0].startsWith(test::gbk(QStringLiteral("序号,X坐标,  Y坐标,"))));
    EXPECT_TRUE(lines[10].startsWith(" 10 ,3457000.000,512003.000,100.000,K01+000.000,3.000,"));
    saveMeasuredResults(dir.path(), f.jieguo, SaveChoice{dir.file("p.xls"), 1});
    EXPECT_EQ(dir.read("p.xls"), dir.read("temp/ppp.xls"));
    const test::ReadBack book = test::readWithXlrd(dir.file("p.xls"));
    ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
    EXPECT_EQ(book.rows, 11);
    EXPECT_EQ(book.cells.at({1, 6}), test::quoted(QStringLiteral("到中线距离")));
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c)
            if (!f.jieguo(r, c).isEmpty()) {
                EXPECT_EQ(book.cells.at({r + 1, c}), test::quoted(f.jieguo(r, c))) << r << "," << c;
            }
    // The point numbers and every measured and computed value are numbers
    // with the value of their text; the station is text.
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 10; ++c) {
            const auto number = book.numbers.find({r + 1, c});
            if (c == 5) {
                EXPECT_EQ(number, book.numbers.end()) << r << "," << c;
            } else {
                ASSERT_NE(number, book.numbers.end()) << r << "," << c;
                EXPECT_EQ(number->second, f.jieguo(r, c).toDouble()) << r << "," << c;
            }
        }
}

TEST(CoordinateFile, SplittingLines)
{
    struct Case { const char* line; const char *X, *Y, *H, *problem; };
    const Case cases[] = {
        {"A1,3456789.123,512345.678,45.6", "3456789.123", "512345.678", "45.6", ""},
        {"A2,3456799.100,512350.000", "3456799.100", "512350.000", "000", ""},
        {"A3, 100 , 200 ,7,remark", " 100 ", " 200 ", "7", ""},
        {"A4,1,2,", "1", "2", "", "高程"},
        {"A5,1", "", "", "", "分不出X和Y"},
        {"   ", "", "", "", "分不出X和Y"},
        {"A6,x1,2", "x1", "2", "000", "X坐标“x1”"},
        {"A7,1,2y", "1", "2y", "000", "Y坐标“2y”"},
    };
    for (const Case& c : cases) {
        const PointLine p = splitPointLine(QString::fromUtf8(c.line));
        EXPECT_EQ(p.X.toStdString(), c.X) << c.line;
        EXPECT_EQ(p.Y.toStdString(), c.Y) << c.line;
        if (*c.problem == 0) {
            EXPECT_EQ(p.H.toStdString(), c.H) << c.line;
            EXPECT_TRUE(p.problem.isEmpty()) << c.line << p.problem.toStdString();
        } else {
            EXPECT_TRUE(p.problem.contains(QString::fromUtf8(c.problem))) << c.line << " " << p.problem.toStdString();
        }
    }
}

TEST(CoordinateFile, RecordsEveryGoodPointAndReportsTheRest)
{
    Fixture f;
    MeasuredPoint m;
    const QStringList lines = {"P1,3456100,512005,101", "", "P2, 3456200 , 511990 ", "bad line", "P3,3456300,512000,abc",
                               "P4,9456300,512004,100", "   ", "P5,3456400,512000,1,remark"};
    const CoordinateRun run = runCoordinateLines(lines, m, f.w, f.state);
    EXPECT_EQ(run.read, 4);
    ASSERT_EQ(run.skipped.size(), 3u);
    EXPECT_EQ(run.skipped[0].lineNumber, 4);
    EXPECT_EQ(run.skipped[1].lineNumber, 5);
    EXPECT_EQ(run.skipped[2].lineNumber, 7);   // a line of blanks is a point line that cannot be split
    EXPECT_EQ(f.jieguo(2, 1), "2");
    EXPECT_EQ(f.jieguo(2, 2), "3456200.000");
    EXPECT_EQ(f.jieguo(2, 4), "0.000");        // no elevation: "000"
    EXPECT_EQ(f.jieguo(3, 5), "K6000+300.000"); // beyond the sections: station and offset all the same
    EXPECT_EQ(f.jieguo(3, 7), noSectionNote());
    EXPECT_EQ(f.jieguo(4, 5), "K00+400.000");
    EXPECT_EQ(f.List1.size(), 5);
    EXPECT_EQ(m.Text10[4], "3456400");         // the grid shows the last point
    const QString summary = run.summary();
    EXPECT_TRUE(summary.contains(QStringLiteral("读入4个点")));
    EXPECT_TRUE(summary.contains(QStringLiteral("第5行：高程“abc”不是数字")));

    // A point typed afterwards is numbered on.
    m.Text10[4] = "3456500";
    m.Text10[5] = "512000";
    m.zhuangcomp(f.w, f.state);
    m.zhuangok(f.w, f.state);
    EXPECT_EQ(f.jieguo(5, 1), "5");
}

// The file run records each point as typing it into the grid and pressing
// 计 算 and 确 定 does: the same row, the same report line, the same grid
// at the end. On the chained demo route (a long chain repeats 2850..2900,
// whose second occurrence carries the prime), with numbers written every
// way a file writes them and an elevation whose leading form feed the
// computation does not pass over (it reads 0; the row shows the number).
TEST(CoordinateFile, RecordsEachPointAsTheGridWould)
{
    StandaloneWorkspace file, typed;
    file.tables = loadRouteTables(QStringLiteral(QUARVANE_DATA_DIR), QStringLiteral("演示线路断链"));
    typed.tables = file.tables;
    QStringList lines;
    const struct { double station, offset; const char* H; } points[] = {
        {120.4, -12.5, "244.5"}, {2875.25, 6, " 1e2 "}, {2925.0005, -3.25, "\f240.25"}, {2960, 0, nullptr},
        {5400, 31, "+238.1"}, {6900, -4, "240"}, {3300, 2500, "241.5"}, {-40, 7.5, "-0.0004"},
    };
    for (const auto& p : points) {
        const ZcxResult z = ZCX(p.station, 0, 0, file.tables.yaosup);
        const double x = z.X - p.offset * std::sin(z.K), y = z.Y + p.offset * std::cos(z.K);
        QString line = QStringLiteral("P%1,%2,%3").arg(lines.size()).arg(x, 0, 'f', 4).arg(y, 0, 'g', 12);
        if (p.H)
            line += u',' + QString::fromUtf8(p.H);
        lines.append(line);
    }
    Workspace fw = file.workspace(), tw = typed.workspace();
    MeasuredPoint fromFile, byHand;
    InverseState fileState, handState;
    const CoordinateRun run = runCoordinateLines(lines, fromFile, fw, fileState);
    ASSERT_EQ(run.read, int(lines.size()));
    for (const QString& line : lines) {
        const PointLine p = splitPointLine(line);
        byHand.Text10[4] = p.X;
        byHand.Text10[5] = p.Y;
        byHand.Text10[12] = p.H;
        byHand.zhuangcomp(tw, handState);
        const MeasuredGrid shown = byHand.Text10;
        const QString notice = byHand.notice;
        byHand.zhuangok(tw, handState);
        byHand.Text10 = shown;   // 确 定 empties the cells; the file run leaves the last point shown
        byHand.notice = notice;
    }
    for (int n = 1; n <= int(lines.size()); ++n)
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(file.jieguo(n, c).toStdString(), typed.jieguo(n, c).toStdString()) << "row " << n << " column " << c;
    EXPECT_EQ(file.jieguo(3, 4), "240.250");
    EXPECT_TRUE(file.jieguo(3, 5).view().endsWith(u'\'')) << file.jieguo(3, 5).toStdString();
    EXPECT_EQ(file.List1, typed.List1);
    EXPECT_EQ(fromFile.Text10, byHand.Text10);
    EXPECT_EQ(fromFile.notice, byHand.notice);
    EXPECT_FALSE(fromFile.notice.isEmpty());   // the last point lies before the route's start
    EXPECT_EQ(run.outside, (std::vector<int>{6, 8}));   // past the end, before the start
}

// A measured point whose foot lies outside the route (here 0..5000, the
// profile's two VIPs) is computed as ever and named: on the screen after
// 计 算, in the summary after a file.
TEST(CoordinateFile, PointsOutsideTheRouteAreNamed)
{
    Fixture f;
    setRow(f.tables.yaosus, 2, {"2", "5000", "150", "0", "0", "0", "1", "1"});
    MeasuredPoint m;
    m.Text10[4] = "3456850";
    m.Text10[5] = "512008";
    m.zhuangcomp(f.w, f.state);
    EXPECT_EQ(m.notice, QString());
    m.Text10[4] = "3462000";
    m.zhuangcomp(f.w, f.state);
    EXPECT_EQ(m.Text10[6], "6000");
    EXPECT_TRUE(m.notice.contains(QStringLiteral("K06+000.000"))) << m.notice.toStdString();
    EXPECT_TRUE(m.notice.contains(QStringLiteral("K00+000.000～K05+000.000"))) << m.notice.toStdString();

    MeasuredPoint screen;
    const CoordinateRun run = runCoordinateLines({"P1,3456100,512005,101", "P2,3455900,512000", "P3,3456200,512000"},
                                                 screen, f.w, f.state);
    EXPECT_EQ(run.read, 3);
    EXPECT_EQ(run.outside, std::vector<int>{2});
    EXPECT_TRUE(run.summary().contains(QStringLiteral("1个点的垂足在线路范围K00+000.000～K05+000.000以外：第2点")))
        << run.summary().toStdString();
    EXPECT_EQ(f.List1.size(), 4);   // the report lines keep their columns
}

TEST(CoordinateFile, ReadingTheFile)
{
    test::AppDir dir;
    dir.write("pts.txt", test::gbk(QStringLiteral("点1,1,2,3\r\n点2,4,5\r点3,6,7\n")));
    EXPECT_EQ(readPointFile(dir.file("pts.txt")), (QStringList{"点1,1,2,3", "点2,4,5", "点3,6,7"}));
    dir.write("bin.dat", QByteArray("a\0b", 3));
    EXPECT_THROW(readPointFile(dir.file("bin.dat")), UserError);
    EXPECT_THROW(readPointFile(dir.file("missing.txt")), UserError);
    // Only a regular file is read: a device would never end.
    if (QFile::exists(QStringLiteral("/dev/zero"))) {
        EXPECT_THROW(readPointFile(QStringLiteral("/dev/zero")), UserError);
    }
}

// A file saved as Unicode text with its byte-order mark (as Windows
// editors save it) is read by the mark, not as GBK.
TEST(CoordinateFile, UnicodeWithAByteOrderMark)
{
    const QString text = QStringLiteral("点1,1,2,3\r\n点2,4,5\r\n");
    const QStringList lines{"点1,1,2,3", "点2,4,5"};
    QByteArray utf16("\xff\xfe", 2);
    for (QChar c : text) {
        utf16 += char(c.unicode() & 0xff);
        utf16 += char(c.unicode() >> 8);
    }
    EXPECT_EQ(decodePointLines("\xef\xbb\xbf" + text.toUtf8(), QStringLiteral("p.txt")), lines);
    EXPECT_EQ(decodePointLines(utf16, QStringLiteral("p.txt")), lines);
    // A mark followed by what is not that encoding is refused, naming the file.
    try {
        decodePointLines(QByteArray("\xef\xbb\xbf\xff,1,2\r\n"), QStringLiteral("p.txt"));
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("p.txt"))) << e.message().toStdString();
    }
}

} // namespace
} // namespace quarvane
