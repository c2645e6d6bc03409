#include "route/route_tables.h"
#include "text/fields.h"
#include "text/user_error.h"

#include "support/app_dir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quarvane {
namespace {

using test::AppDir;
using test::gbk;

QString caption(TableKind kind)
{
    QString line;
    for (const QString& c : tableInfo(kind).captions)
        line += padField(c);
    return line;
}

void writeTable(const AppDir& dir, const QString& route, TableKind kind, const QStringList& records)
{
    QString text = caption(kind) + QStringLiteral("\r\n");
    for (const QString& r : records)
        text += r + QStringLiteral("\r\n");
    dir.write(QStringLiteral("线路参数/") + route + tableInfo(kind).extension, gbk(text));
}

void writeRoute(const AppDir& dir, const QString& route, int pinRecords)
{
    QStringList pin;
    for (int k = 1; k <= pinRecords; ++k)
        pin.append(recordLine({QString::number(k), QStringLiteral("10.3045"), QStringLiteral("50")}));
    writeTable(dir, route, TableKind::Pin, pin);
    writeTable(dir, route, TableKind::Shu, {recordLine({"1", "0", "100"})});
    writeTable(dir, route, TableKind::Cho, {});
    writeTable(dir, route, TableKind::Lbp, {recordLine({"1", "0", "1000", "1.5"})});
}

TEST(RouteTables, KindsHaveTheirFieldCountsAndFiles)
{
    struct Case { TableKind kind; int fields; const char* ext; const char* tmpl; };
    const Case cases[] = {{TableKind::Pin, 16, ".pin", "ooo.dat"}, {TableKind::Shu, 8, ".shu", "sss.dat"},
                          {TableKind::Cho, 9, ".cho", "ccc.dat"}, {TableKind::Lbp, 47, ".lbp", "kkk.dat"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tableInfo(c.kind).fieldCount, c.fields);
        EXPECT_EQ(tableInfo(c.kind).captions.size(), c.fields);
        EXPECT_EQ(tableInfo(c.kind).extension, QLatin1String(c.ext));
        EXPECT_EQ(tableInfo(c.kind).templateName, QLatin1String(c.tmpl));
    }
    EXPECT_EQ(RouteNames::of(QStringLiteral("G1")).XLlbp, QStringLiteral("G1.lbp"));
}

TEST(RouteTables, LoadsRecordsByPositionAndKeepsLeadingBlanks)
{
    AppDir dir;
    writeRoute(dir, "R", 0);
    // The third record is cut short after its third field.
    writeTable(dir, "R", TableKind::Pin,
               {recordLine({"1", "12.5"}), recordLine({"7", "-3.1"}),
                QStringLiteral("3             4             5")});
    writeTable(dir, "R", TableKind::Lbp, {QStringLiteral("  1           abc")});
    const RouteTables t = loadRouteTables(dir.path(), "R");
    EXPECT_EQ(t.yaosup.records(), 3);
    EXPECT_EQ(t.yaosup(1, 2), QStringLiteral("12.5"));
    EXPECT_EQ(t.yaosup(2, 1), QStringLiteral("7"));      // record 7 is row 2
    EXPECT_EQ(t.yaosup(3, 3), QStringLiteral("5"));
    EXPECT_EQ(t.yaosup(3, 4), QString());                // missing fields are empty
    EXPECT_EQ(t.yaosup.number(3, 4), 0.0);                // and read as 0
    EXPECT_EQ(t.yaosup(4, 1), QString());
    EXPECT_EQ(t.yaosul(1, 1), QStringLiteral("  1"));    // leading blanks remain
    EXPECT_EQ(t.yaosul.leadingNumber(1, 2), 0.0);        // "abc" reads as 0
    EXPECT_EQ(t.yaosuc.records(), 0);                    // caption line only: empty table
}

TEST(RouteTables, ANonNumericCellIsReportedWithTableRowAndField)
{
    DesignTable t(TableKind::Pin);
    t(2, 3) = QStringLiteral("1O0");
    try {
        t.number(2, 3);
        FAIL();
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("平曲线参数第2行“第一缓和曲线长”不是数字：“1O0”。"));
    }
    t(2, 4) = QStringLiteral(" ");
    EXPECT_EQ(t.number(2, 4), 0.0);
}

TEST(RouteTables, LoadingIsAllOrNothing)
{
    AppDir dir;
    writeRoute(dir, "Ten", 10);
    writeRoute(dir, "Three", 3);
    RouteTables current = loadRouteTables(dir.path(), "Ten");
    current = loadRouteTables(dir.path(), "Three");
    EXPECT_EQ(current.yaosup(3, 1), QStringLiteral("3"));
    EXPECT_TRUE(current.yaosup(4, 1).isEmpty());         // rows of the earlier route are gone

    struct Case { const char* what; std::function<void()> spoil; const char* says; };
    const Case cases[] = {
        {"missing .cho", [&] { QFile::remove(dir.file("线路参数/Bad.cho")); }, "Bad.cho"},
        {"no caption line", [&] { dir.write("线路参数/Bad.shu", QByteArray()); }, "标题行"},
        {"not GBK", [&] { dir.write("线路参数/Bad.lbp", QByteArray("caption\r\n\x81\x20\r\n", 13)); }, "GBK"},
        {"601 records", [&] { writeRoute(dir, "Bad", 601); }, "600"},
    };
    for (const Case& c : cases) {
        writeRoute(dir, "Bad", 2);
        c.spoil();
        try {
            current = loadRouteTables(dir.path(), "Bad");
            ADD_FAILURE() << c.what;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.what << ": " << e.what();
        }
        EXPECT_EQ(current.yaosup(3, 1), QStringLiteral("3")) << c.what;
    }
    writeRoute(dir, "Full", 600);
    EXPECT_EQ(loadRouteTables(dir.path(), "Full").yaosup(600, 1), QStringLiteral("600"));
}

// The fifth table, the station equations, is optional: without its file, or
// with only its caption line, a route has none; with it, it is loaded with
// the four and all or nothing like them.
TEST(RouteTables, TheEquationsTableIsOptionalAndLoadedWithTheRoute)
{
    AppDir dir;
    writeRoute(dir, "R", 3);
    RouteTables current = loadRouteTables(dir.path(), "R");
    EXPECT_TRUE(current.dl.empty());

    const QString equationCaption = recordLine(equationCaptions());
    dir.write("线路参数/R.dl", gbk(equationCaption + QStringLiteral("\r\n")));
    EXPECT_TRUE(loadRouteTables(dir.path(), "R").dl.empty());

    dir.write("线路参数/R.dl", gbk(equationCaption + QStringLiteral("\r\n")
                                    + recordLine({"1", "K3+150", "K3+100", "长链"}) + QStringLiteral("\r\n")
                                    + recordLine({"2", "5020", "5100"}) + QStringLiteral("\r\n")));
    current = loadRouteTables(dir.path(), "R");
    ASSERT_EQ(current.dl.equations().size(), 2u);
    EXPECT_EQ(current.dl.equations()[1].ahead, 5100);
    EXPECT_EQ(current.yaosup(3, 1), QStringLiteral("3"));
    EXPECT_EQ(loadRouteTablesAt(dir.file("线路参数/R")).dl.equations().size(), 2u);

    struct Case { const char* what; std::function<void()> spoil; const char* says; };
    const Case cases[] = {
        {"a station that is none", [&] {
             dir.write("线路参数/R.dl", gbk(equationCaption + QStringLiteral("\r\n")
                                             + recordLine({"1", "K3+15O", "3100"}) + QStringLiteral("\r\n")));
         }, "断链表第1行“断链前桩号”“K3+15O”不是桩号"},
        {"no caption line", [&] { dir.write("线路参数/R.dl", QByteArray()); }, "标题行"},
        {"a folder", [&] { QFile::remove(dir.file("线路参数/R.dl")); QDir().mkpath(dir.file("线路参数/R.dl")); },
         "不是普通文件"},
    };
    for (const Case& c : cases) {
        c.spoil();
        try {
            current = loadRouteTables(dir.path(), "R");
            ADD_FAILURE() << c.what;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << c.what << ": " << e.what();
        }
        EXPECT_EQ(current.dl.equations().size(), 2u) << c.what;
    }
    current.clear();
    EXPECT_TRUE(current.dl.empty());
}

// With equations the stations of every table are displayed stations: each
// station cell is read once into continuous distance (K3+150 = K3+100 long,
// K5+020 = K5+100 short: +50 after the first break, -30 after the second),
// the order judged in continuous distance; a station in the short chain's
// gap is refused naming the cell and the equation. Without equations the
// cells stay exactly as typed.
TEST(RouteTables, StationCellsAreReadThroughTheEquations)
{
    const StationEquations dl = StationEquations::fromTableLines(
        {recordLine(equationCaptions()), recordLine({"1", "K3+150", "K3+100"}), recordLine({"2", "5020", "5100"})},
        QStringLiteral("R.dl"));
    auto shu = [&](const QStringList& stations, const StationEquations& equations) {
        QStringList lines{caption(TableKind::Shu)};
        for (int k = 0; k < stations.size(); ++k)
            lines.append(recordLine({QString::number(k + 1), stations[k], "100"}));
        return parseTableLines(lines, TableKind::Shu, QStringLiteral("R.shu"), equations);
    };
    const DesignTable read = shu({"0", "K3+140", "3120'", "K3+150.000'", "4000", "K5+100", "5200.5"}, dl);
    const QStringList continuous{"0", "3140", "3170", "3200", "4050", "5070", "5170.5"};
    for (int row = 1; row <= continuous.size(); ++row)
        EXPECT_EQ(read(row, 2), continuous[row - 1]) << row;
    // The engine's messages name a station as the documents print it.
    EXPECT_EQ(read.stationText(3170), QStringLiteral("K03+120.000'"));

    // Without equations the cells stay as typed, and a mark is no number.
    EXPECT_EQ(shu({"0", "3140.50"}, StationEquations())(2, 2), QStringLiteral("3140.50"));
    EXPECT_EQ(shu({"0", "3140.50"}, StationEquations()).stationText(3170), QStringLiteral("3170"));
    EXPECT_THROW(shu({"0", "3120'"}, StationEquations()), UserError);

    struct Case { QStringList stations; const char* says; };
    const Case cases[] = {
        {{"0", "K5+060"}, "竖曲线参数第2行“交点桩号”：桩号K05+060.000在断链K05+020.000=K05+100.000的短链之中"},
        {{"0", "3140", "3120"}, "（K03+120.000）小于第2行的（K03+140.000）"},   // the second occurrence needs its mark
        {{"0", "3120''"}, "不是桩号"},
    };
    for (const Case& c : cases) {
        try {
            shu(c.stations, dl);
            ADD_FAILURE() << c.says;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.what();
        }
    }
}

// A record written by the code is byte for byte the file format: fields of
// 14 characters counted after decoding, GBK, CR LF.
TEST(RouteTables, SavingWritesTheExactBytes)
{
    AppDir dir;
    const QString captionLine = QStringLiteral("我们的标题行 caption");
    const QString record = padField("1") + padField(" 12.5 ") + padField("左幅") + padField("-2");
    saveTable(dir.path(), "R", TableKind::Cho, {captionLine, record, QString(), QString()});
    QByteArray expected = gbk(captionLine) + "\r\n" + "1             12.5          "
        + gbk(QStringLiteral("左幅")) + QByteArray(12, ' ') + "-2            " + "\r\n";
    EXPECT_EQ(dir.read("线路参数/R.cho"), expected);

    saveTable(dir.path(), "R", TableKind::Cho, {captionLine});
    EXPECT_EQ(dir.read("线路参数/R.cho"), gbk(captionLine) + "\r\n");
}

TEST(RouteTables, SavingDoesNotChangeTheLoadedTables)
{
    AppDir dir;
    writeRoute(dir, "R", 2);
    const RouteTables loaded = loadRouteTables(dir.path(), "R");
    saveTable(dir.path(), "R", TableKind::Pin, {caption(TableKind::Pin)});
    EXPECT_EQ(loaded.yaosup.records(), 2);
    EXPECT_EQ(loadRouteTables(dir.path(), "R").yaosup.records(), 0);
}

// The message loading the route "R" gives, or "" when it loads.
QString loadMessage(const AppDir& dir, const QString& route = QStringLiteral("R"))
{
    try {
        loadRouteTables(dir.path(), route);
        return QString();
    } catch (const UserError& e) {
        return e.message();
    }
}

// A table file's lines end with CR alone, hold an empty line between
// records, or only empty lines after them: each means what it shows.
TEST(RouteTables, LineEndsAndEmptyLinesMeanWhatTheyShow)
{
    AppDir dir;
    writeRoute(dir, "R", 2);
    const QString shu = caption(TableKind::Shu) + u'\r' + recordLine({"1", "0", "100"}) + u'\r'
                        + recordLine({"2", "500", "105"}) + u'\r';
    dir.write("线路参数/R.shu", gbk(shu));
    RouteTables t = loadRouteTables(dir.path(), "R");
    EXPECT_EQ(t.yaosus.records(), 2);
    EXPECT_EQ(t.yaosus.number(2, 3), 105.0);

    // Empty lines after the last record are no records.
    dir.write("线路参数/R.shu", gbk(shu + QStringLiteral("\r\n  \r\n\r\n")));
    EXPECT_EQ(loadRouteTables(dir.path(), "R").yaosus.records(), 2);

    // An empty line between records would end the table there.
    dir.write("线路参数/R.shu", gbk(caption(TableKind::Shu) + QStringLiteral("\r\n")
                                   + recordLine({"1", "0", "100"}) + QStringLiteral("\r\n \r\n")
                                   + recordLine({"2", "500", "105"}) + QStringLiteral("\r\n")));
    EXPECT_EQ(loadMessage(dir), QStringLiteral("文件“线路参数/R.shu”第3行是空行，其后还有记录：参数表不能在中间断开。"
                                               "请删除该空行。"));
}

// Records in station order are what the engine's lookups rely on: a
// record before a smaller station would never be reached.
TEST(RouteTables, RecordsOutOfStationOrderAreRefused)
{
    auto pin = [](const char* station) {
        QStringList f(16);
        f[0] = QStringLiteral("1");
        f[12] = QString::fromLatin1(station);
        return recordLine(f);
    };
    struct Case { TableKind kind; QStringList records; QString says; };
    const Case cases[] = {
        {TableKind::Pin, {pin("0"), pin("300"), pin("200")},
         QStringLiteral("平曲线参数第3行“起点桩号”（200）小于第2行的（300）：记录须按桩号从小到大排列。")},
        {TableKind::Pin, {pin("100"), pin("300"), pin("")},
         QStringLiteral("平曲线参数第3行“起点桩号”（0）小于第2行的（300）：记录须按桩号从小到大排列。")},
        {TableKind::Shu, {recordLine({"1", "0"}), recordLine({"2", "880"}), recordLine({"3", "700"})},
         QStringLiteral("竖曲线参数第3行“交点桩号”（700）小于第2行的（880）：记录须按桩号从小到大排列。")},
        {TableKind::Cho, {recordLine({"1", "0", "-2", "100", "-2", "50", "-2", "90", "-2"}),
                          recordLine({"2", "100", "-2", "200", "2", "40", "-2", "90", "2"})},
         QStringLiteral("超高参数第2行“右幅起点桩号”（40）小于第1行的（50）：记录须按桩号从小到大排列。")},
        {TableKind::Cho, {recordLine({"1", "150", "-2", "200", "-2"}), recordLine({"2", "100", "-2", "150", "2"})},
         QStringLiteral("超高参数第2行“左幅起点桩号”（100）小于第1行的（150）：记录须按桩号从小到大排列。")},
        {TableKind::Lbp, {recordLine({"1", "0", "2050"}), recordLine({"2", "3400", "5200"}),
                          recordLine({"3", "2050", "3400"})},
         QStringLiteral("路基宽度与边坡参数第3行“起点桩号”（2050）小于第2行的（3400）：记录须按桩号从小到大排列。")},
    };
    AppDir dir;
    for (const Case& c : cases) {
        writeRoute(dir, "R", 1);
        writeTable(dir, "R", c.kind, c.records);
        EXPECT_EQ(loadMessage(dir), c.says);
    }
    // Records in order load, equal stations included; the superelevation
    // table's left and right carriageways each end at their first empty row.
    const Case loads[] = {
        {TableKind::Pin, {pin("0"), pin("200"), pin("200.5")}, {}},
        {TableKind::Pin, {pin(""), pin(""), pin("")}, {}},
        {TableKind::Cho, {recordLine({"1", "0", "-2", "100", "-2", "0", "-2", "50", "-2"}),
                          recordLine({"2", "100", "-2", "200", "2"})}, {}},
        {TableKind::Lbp, {recordLine({"1", "0", "2050"}), recordLine({"2", "2050", "3400"})}, {}},
    };
    for (const Case& c : loads) {
        writeRoute(dir, "R", 1);
        writeTable(dir, "R", c.kind, c.records);
        EXPECT_EQ(loadMessage(dir), QString()) << c.records.join('|').toStdString();
    }
}

// A number too large to compute with is refused when the route is loaded,
// in every table: no computation may overflow into "inf" or "nan".
TEST(RouteTables, NumbersTooLargeToComputeWithAreRefusedAtLoad)
{
    struct Case { TableKind kind; int field; const char* text; QString says; };
    const Case cases[] = {
        {TableKind::Pin, 12, "1e308",
         QStringLiteral("平曲线参数第1行“圆曲线半径”的数值“1e308”过大：绝对值不能超过10000000000。")},
        {TableKind::Pin, 3, "-1e400",
         QStringLiteral("平曲线参数第1行“第一缓和曲线长”的数值“-1e400”过大：绝对值不能超过10000000000。")},
        {TableKind::Shu, 4, "1e400",
         QStringLiteral("竖曲线参数第1行“曲线半径”的数值“1e400”过大：绝对值不能超过10000000000。")},
        {TableKind::Cho, 3, "2e11",
         QStringLiteral("超高参数第1行“左幅起点横坡”的数值“2e11”过大：绝对值不能超过10000000000。")},
        {TableKind::Lbp, 6, "1e400",
         QStringLiteral("路基宽度与边坡参数第1行“起点左路基宽”的数值“1e400”过大：绝对值不能超过10000000000。")},
        {TableKind::Lbp, 21, "1e308m",
         QStringLiteral("路基宽度与边坡参数第1行“左一级坡度”的数值“1e308m”过大：绝对值不能超过10000000000。")},
    };
    AppDir dir;
    for (const Case& c : cases) {
        writeRoute(dir, "R", 1);
        QStringList fields(tableInfo(c.kind).fieldCount);
        fields[0] = QStringLiteral("1");
        fields[c.field - 1] = QString::fromLatin1(c.text);
        writeTable(dir, "R", c.kind, {recordLine(fields)});
        EXPECT_EQ(loadMessage(dir), c.says);
    }
    // Zone-prefixed coordinates and very long stations are ordinary values.
    writeRoute(dir, "R", 1);
    QStringList fields(16);
    fields[0] = QStringLiteral("1");
    fields[14] = QStringLiteral("3426627.759");
    fields[15] = QStringLiteral("39509836.662");
    fields[11] = QStringLiteral("9999999999");
    writeTable(dir, "R", TableKind::Pin, {recordLine(fields)});
    EXPECT_EQ(loadMessage(dir), QString());
}

// A catalogue line edited by hand ("../外") must not lead any reading or
// writing out of 线路参数.
TEST(RouteTables, ANameThatCannotBeARouteReadsAndWritesNoFile)
{
    AppDir dir;
    writeRoute(dir, "R", 2);
    for (TableKind kind : kAllKinds)
        QFile::copy(dir.file(QStringLiteral("线路参数/R") + tableInfo(kind).extension),
                    dir.file(QStringLiteral("外") + tableInfo(kind).extension));
    const QByteArray outside = dir.read("外.pin");
    const QString says = QStringLiteral("“../外”不是有效的线路名称：线路名称不能含有字符 \\ / : * ? \" < > | 或控制字符。"
                                        "没有读写任何文件。");
    EXPECT_EQ(loadMessage(dir, QStringLiteral("../外")), says);
    try {
        saveTable(dir.path(), QStringLiteral("../外"), TableKind::Pin, {QStringLiteral("标题")});
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), says);
    }
    EXPECT_EQ(dir.read("外.pin"), outside);
}

// A table file that is a link is followed only within 线路参数; a table
// file that is no regular file (a folder, a pipe) is neither read nor written.
TEST(RouteTables, ATableFileLeadingOutOfTheRouteFolderIsNeitherReadNorWritten)
{
    AppDir dir;
    writeRoute(dir, "R", 2);
    QFile::rename(dir.file("线路参数/R.pin"), dir.file("外.pin"));
    ASSERT_TRUE(QFile::link(dir.file("外.pin"), dir.file("线路参数/R.pin")));
    const QByteArray outside = dir.read("外.pin");
    const QString says = QStringLiteral("文件“线路参数/R.pin”是指向线路参数文件夹以外的链接，不能作为线路参数读写。");
    EXPECT_EQ(loadMessage(dir), says);
    try {
        saveTable(dir.path(), QStringLiteral("R"), TableKind::Pin, {QStringLiteral("标题")});
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), says);
    }
    EXPECT_EQ(dir.read("外.pin"), outside);
    EXPECT_TRUE(QFileInfo(dir.file("线路参数/R.pin")).isSymLink());

    // A link to another file inside 线路参数 is the file it leads to.
    QFile::remove(dir.file("线路参数/R.pin"));
    QFile::rename(dir.file("外.pin"), dir.file("线路参数/R-原.pin"));
    ASSERT_TRUE(QFile::link(dir.file("线路参数/R-原.pin"), dir.file("线路参数/R.pin")));
    EXPECT_EQ(loadMessage(dir), QString());

    QFile::remove(dir.file("线路参数/R.pin"));
    QDir().mkpath(dir.file("线路参数/R.pin"));
    EXPECT_EQ(loadMessage(dir), QStringLiteral("文件“线路参数/R.pin”不是普通文件（而是文件夹、设备或管道），"
                                               "不能作为线路参数读写。"));
#ifdef Q_OS_UNIX
    QDir(dir.file("线路参数/R.pin")).removeRecursively();
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file("线路参数/R.pin")).constData(), 0600), 0);
    EXPECT_EQ(loadMessage(dir), QStringLiteral("文件“线路参数/R.pin”不是普通文件（而是文件夹、设备或管道），"
                                               "不能作为线路参数读写。"));
#endif
}

} // namespace
} // namespace quarvane
