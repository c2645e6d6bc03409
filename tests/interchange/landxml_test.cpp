// LandXML alignments: real files of design programs and open-source test
// data read into the tables (every printed element end reproduced by ZCX),
// what the tables cannot express refused, and a route written and read
// back to the same tables.
#include "check/route_check.h"
#include "cli/command_line.h"
#include "geometry/zcx.h"
#include "interchange/landxml_document.h"
#include "interchange/landxml_export.h"
#include "interchange/landxml_import.h"
#include "route/route_catalogue.h"
#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/station.h"
#include "text/user_error.h"

#include "support/app_dir.h"

#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;

QString fixture(const char* name)
{
    return QStringLiteral(QUARVANE_FIXTURES_DIR "/landxml/") + QString::fromUtf8(name);
}

QByteArray fixtureBytes(const char* name)
{
    QFile f(fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The tables of an import as its files hold them (displayed stations),
// read by the same parser the route loader uses.
RouteTables tablesOf(const ImportedRoute& r)
{
    RouteTables t;
    const QString caption = QStringLiteral("caption");
    t.yaosup = parseTableLines(QStringList{caption} + r.pin, TableKind::Pin, caption);
    t.yaosus = parseTableLines(QStringList{caption} + r.shu, TableKind::Shu, caption);
    t.dl = StationEquations::fromTableLines(QStringList{caption} + r.dl, caption);
    return t;
}

// The same tables as the route loader puts them in use: their stations
// (the curve starts, the VIPs) in continuous distance.
RouteTables loaded(const RouteTables& filed)
{
    RouteTables t = filed;
    t.yaosup = landxml::continuousHorizontalTable(filed.yaosup, filed.dl);
    for (int row = 1; row <= t.yaosus.records(); ++row)
        t.yaosus(row, 2) = QString::number(filed.dl.continuous(DisplayedStation{filed.yaosus.number(row, 2), false}), 'f', 8);
    return t;
}

// ZCX at a continuous station of the imported route.
ZcxResult at(const RouteTables& filed, double station)
{
    DesignTable engine = landxml::continuousHorizontalTable(filed.yaosup, filed.dl);
    return ZCX(station, 0, 0, engine);
}

struct FixtureCase {
    const char* file;
    int records;      // IP records
    int vips;         // VIP records
    int equations;
};

// Every Start and End point the file prints, at the element's station, to
// 1 mm; and the route check finds no error in what was imported.
TEST(LandXmlImport, RealFilesReproduceEveryPrintedPoint)
{
    const FixtureCase cases[] = {
        // J-LandXML sample: clothoids, a reverse pair without tangent, an
        // egg-shaped spiral 140 -> 160 between two arcs, AlignPIs, two
        // station equations (a short and a long chain), dd.mm.ss units.
        {"j_landxml_sample.xml", 5, 4, 2},
        // Design program, US feet: arcs, a compound pair of equal radius,
        // collinear Lines; a Line meets the first arc at an angle of 6.4
        // degrees and two Lines meet at 0.136 degrees: records of those
        // deflections with no curve.
        {"civil3d_main_road_ft.xml", 6, 7, 0},
        {"civil3d_gsg_basic_road_ft.xml", 2, 0, 0},
        // Generated sample: line - clothoid - arc - clothoid - line.
        {"clothoid_cl_sample.xml", 1, 0, 0},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportedRoute r = importLandXml(fixtureBytes(c.file), QString(), QString::fromUtf8(c.file));
        EXPECT_EQ(r.pin.size(), c.records);
        EXPECT_EQ(r.shu.size(), c.vips);
        EXPECT_EQ(r.dl.size(), c.equations);
        const RouteTables t = tablesOf(r);
        ASSERT_FALSE(r.printed.empty());
        for (const PrintedPoint& p : r.printed) {
            const ZcxResult z = at(t, p.station);
            EXPECT_NEAR(z.X, p.X, 0.001) << p.element.toStdString() << ' ' << p.end.toStdString() << ' ' << p.station;
            EXPECT_NEAR(z.Y, p.Y, 0.001) << p.element.toStdString() << ' ' << p.end.toStdString() << ' ' << p.station;
        }
        // The check judges the tables as they are put in use.
        // A break of direction the file holds is a record of deflection
        // with no curve, and the check says so; nothing else is found.
        for (const Finding& f : checkRoute(loaded(t))) {
            const bool kink = f.table == TableKind::Pin && t.yaosup.number(f.row, 12) == 0 && t.yaosup.number(f.row, 2) != 0;
            EXPECT_TRUE(f.isNote() || kink) << findingText(f).toStdString();
        }
    }
}

// Points copied by hand from the J-LandXML file, at stations summed by hand
// from its element lengths (internal stations from -90).
TEST(LandXmlImport, HandCopiedPointsOfTheJapaneseSample)
{
    const RouteTables t = tablesOf(importLandXml(fixtureBytes("j_landxml_sample.xml"), QString(), QStringLiteral("j")));
    struct Case { const char* name; double station; double X, Y; };
    const double ka2_2 = -90 + 100.40703773 + 62.5 + 61.91334137 + 62.5 + 37.5 + 17.30490221 + 37.5;
    const Case cases[] = {
        {"BP", -90, -5851.24470669, -16562.24159873},
        {"KE1-1", -90 + 100.40703773 + 62.5, -5709.42743874, -16482.23193203},
        {"KA2-2", ka2_2, -5498.40465601, -16441.03078189},
        {"KAE3 (egg spiral's end)", ka2_2 + 50.78285427 + 35 + 35.785632 + 35.71428571, -5348.04458999, -16407.81070225},
        {"EP", -90 + 1085.94618322, -4886.49977985, -16630.00284808},
    };
    for (const Case& c : cases) {
        const ZcxResult z = at(t, c.station);
        EXPECT_NEAR(z.X, c.X, 0.001) << c.name;
        EXPECT_NEAR(z.Y, c.Y, 0.001) << c.name;
    }
    // The egg-shaped spiral is the exit spiral of the 140 m arc (the engine
    // computes a partial spiral from its smaller-radius end), and the 160 m
    // arc starts a record of its own.
    EXPECT_EQ(t.yaosup(3, 6), QStringLiteral("35.71428571"));
    EXPECT_EQ(t.yaosup(3, 7), QStringLiteral("140"));
    EXPECT_EQ(t.yaosup(3, 8), QStringLiteral("160"));
    EXPECT_EQ(t.yaosup(4, 3), QStringLiteral("0"));
    EXPECT_EQ(t.yaosup(4, 12), QStringLiteral("160"));
    // The tables hold displayed stations: KA3-1 lies after the short chain
    // 289.625 = 290 (0.375 m of stations skipped).
    const double ka3_1 = ka2_2 + 50.78285427;
    EXPECT_NEAR(t.yaosup.number(3, 13), ka3_1 + (290 - 289.62528129), 1e-6);
    EXPECT_EQ(t.dl.equations().at(1).back, 675.88262387);
    EXPECT_EQ(t.dl.equations().at(1).ahead, 675.0);
    // Profile: grades from the neighbouring PVIs, R = L / grade change.
    EXPECT_NEAR(t.yaosus.number(2, 7), (82.716 - 90.90600001) / (390.00000029) * 100, 1e-6);
    const double g1 = (82.716 - 90.90600001) / 390.00000029, g2 = (78.216 - 82.716) / 300.0;
    EXPECT_NEAR(t.yaosus.number(2, 4), 80 / std::fabs(g2 - g1), 1e-3);
    EXPECT_NEAR(t.yaosus.number(2, 5), 40, 1e-9);
}

TEST(LandXmlImport, FeetAreConvertedToMetres)
{
    const RouteTables t = tablesOf(importLandXml(fixtureBytes("civil3d_main_road_ft.xml"), QString(), QStringLiteral("f")));
    const ZcxResult start = at(t, 0);
    EXPECT_NEAR(start.X, 5472.527525733887 * 0.3048, 0.001);
    EXPECT_NEAR(start.Y, 4919.31916689956 * 0.3048, 0.001);
    EXPECT_NEAR(t.yaosup.number(2, 12), 1454.959355253642 * 0.3048, 1e-6);
    // The Line meets the first arc at 6.4 degrees and the last two Lines
    // meet at 0.136 degrees: records of no curve.
    EXPECT_EQ(t.yaosup.number(1, 12), 0);
    EXPECT_NEAR(std::fabs(t.yaosup.packedDegrees(1, 2)), 6.37, 0.01);
    EXPECT_EQ(t.yaosup.number(6, 12), 0);
    EXPECT_NEAR(std::fabs(t.yaosup.packedDegrees(6, 2)), 340.939733348509 - 340.803550687298, 1e-5);
}

// The clothoid sample with one thing changed: each is refused, naming the
// element and its station, and nothing comes back.
TEST(LandXmlImport, WhatTheTablesCannotExpressIsRefused)
{
    const QByteArray sample = fixtureBytes("clothoid_cl_sample.xml");
    struct Case { const char* from; const char* to; const char* message; };
    const Case cases[] = {
        {"spiType=\"clothoid\" constant", "spiType=\"bloss\" constant", "Spiral（桩号 K00+300.000）：缓和曲线类型为“bloss”"},
        // The exit spiral turning the other way: it leaves the arc at an
        // angle.
        {"radiusEnd=\"INF\" rot=\"ccw\"", "radiusEnd=\"INF\" rot=\"cw\"", "Spiral（桩号 K00+580.000）与前一元素Curve（桩号 K00+380.000）不相切"},
        // A moved point: the elements no longer join.
        {"<Start>5104.448515045761 5210.437586977566</Start>\n\t\t\t\t\t<End>5399",
         "<Start>5104.548515045761 5210.437586977566</Start>\n\t\t\t\t\t<End>5399", "Line（桩号 K00+660.000）的起点与前一元素"},
        {"linearUnit=\"meter\"", "linearUnit=\"chain\"", "linearUnit=\"chain\""},
        {"</LandXML>", "", "不是完好的 XML"},
    };
    for (const Case& c : cases) {
        QByteArray xml = sample;
        ASSERT_TRUE(xml.contains(c.from)) << c.from;
        xml.replace(c.from, c.to);
        try {
            importLandXml(xml, QString(), QStringLiteral("sample.xml"));
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
    // Nesting deeper than any LandXML file is refused, not followed.
    QByteArray deep = sample;
    deep.replace("<Alignments name=\"Site 1\">", "<Alignments name=\"Site 1\">" + QByteArray("<a>").repeated(100000));
    try {
        importLandXml(deep, QString(), QStringLiteral("deep.xml"));
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("元素嵌套超过 64 层"))) << e.message().toStdString();
    }
    // An arc of 200 degrees after a Line (north, then turning right).
    const QByteArray turn = R"(<?xml version="1.0"?><LandXML version="1.2"><Units><Metric linearUnit="meter"/></Units>
<Alignments><Alignment name="U" staStart="0"><CoordGeom>
<Line><Start>0 0</Start><End>100 0</End></Line>
<Curve rot="cw" radius="100" length="349.0658504"><Start>100 0</Start><Center>100 100</Center><End>65.797985667 193.969262079</End></Curve>
</CoordGeom></Alignment></Alignments></LandXML>)";
    // An unsymmetric vertical curve, and an AlignPI that the elements do not
    // give.
    QByteArray j = fixtureBytes("j_landxml_sample.xml");
    QByteArray unsym = j;
    unsym.replace("<ParaCurve length=\"60.000000\">600.00000029 78.21600000</ParaCurve>",
                  "<UnsymParaCurve lengthIn=\"20\" lengthOut=\"40\">600.00000029 78.21600000</UnsymParaCurve>");
    QByteArray movedPi = j;
    movedPi.replace("-5541.30376621 -16459.03433501", "-5541.30376621 -16458.03433501");
    for (const auto& [xml, message] : {std::pair{turn, "Curve（桩号 K00+100.000）起的曲线转角达到或超过 180°"},
                                       std::pair{unsym, "<UnsymParaCurve>（桩号 K00+600.000）是不对称竖曲线"},
                                       std::pair{movedPi, "应为“IP-2”"}}) {
        try {
            importLandXml(xml, QString(), QStringLiteral("j.xml"));
            ADD_FAILURE() << message;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(message))) << e.message().toStdString();
        }
    }
}

TEST(LandXmlImport, ChoosingTheAlignment)
{
    QByteArray two = fixtureBytes("clothoid_cl_sample.xml");
    const qsizetype a = two.indexOf("<Alignment "), b = two.indexOf("</Alignment>") + 12;
    QByteArray second = two.mid(a, b - a);
    second.replace("Main Road CL", "Ramp A");
    two.insert(b, second);
    const std::vector<LandXmlAlignmentInfo> names = landXmlAlignments(two, QStringLiteral("two.xml"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].name, QStringLiteral("Ramp A"));
    EXPECT_NEAR(names[1].length, 960, 1e-9);
    EXPECT_EQ(importLandXml(two, QStringLiteral("Ramp A"), QStringLiteral("two.xml")).alignment, QStringLiteral("Ramp A"));
    try {
        importLandXml(two, QString(), QStringLiteral("two.xml"));
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("有 2 条线路：Main Road CL、Ramp A"))) << e.message().toStdString();
    }
}

// Tables written as LandXML and read back are the same tables: every
// number to 0.1 mm, angles to 0.01 second (0.05 mm at 1 km).
void expectSameTables(const DesignTable& a, const DesignTable& b, const QList<int>& angleColumns)
{
    ASSERT_EQ(a.records(), b.records());
    for (int row = 1; row <= a.records(); ++row)
        for (int col = 2; col <= a.fieldCount(); ++col) {
            if (angleColumns.contains(col))
                EXPECT_NEAR(a.packedDegrees(row, col), b.packedDegrees(row, col), 0.01 / 3600) << a.cellName(row, col).toStdString();
            else
                EXPECT_NEAR(a.number(row, col), b.number(row, col), 0.0001) << a.cellName(row, col).toStdString();
        }
}

TEST(LandXmlExport, RoundTripGivesTheSameTables)
{
    // The J-LandXML route (station equations, an egg-shaped spiral) and a
    // route with partial spirals at both ends of an arc.
    const RouteTables j = tablesOf(importLandXml(fixtureBytes("j_landxml_sample.xml"), QString(), QStringLiteral("j")));
    const QByteArray xml = exportLandXml(loaded(j), QStringLiteral("○○路線"));
    const RouteTables back = tablesOf(importLandXml(xml, QString(), QStringLiteral("export.xml")));
    expectSameTables(j.yaosup, back.yaosup, {2, 14});
    expectSameTables(j.yaosus, back.yaosus, {});
    ASSERT_EQ(back.dl.equations().size(), 2u);
    EXPECT_NEAR(back.dl.equations()[1].back, 675.88262387, 1e-6);
    EXPECT_NEAR(back.dl.equations()[1].ahead, 675, 1e-6);

    // Well-formed, and holding what a reader looks for.
    QXmlStreamReader reader(xml);
    int spirals = 0, curves = 0, pis = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            spirals += reader.name() == u"Spiral";
            curves += reader.name() == u"Curve";
            pis += reader.name() == u"AlignPI";
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Each spiral and arc in <CoordGeom> and again in its <AlignPI>.
    EXPECT_EQ(spirals, 2 * 9);
    EXPECT_EQ(curves, 2 * 5);
    EXPECT_EQ(pis, 7);   // start, five records, end
}

// A file that gives the alignment by its PIs alone (交点法): the records
// come from the PI coordinates and each PI's spirals and arc.
TEST(LandXmlImport, AlignmentGivenByItsPisAlone)
{
    const RouteTables j = tablesOf(importLandXml(fixtureBytes("j_landxml_sample.xml"), QString(), QStringLiteral("j")));
    QByteArray xml = exportLandXml(loaded(j), QStringLiteral("j"));
    const qsizetype a = xml.indexOf("<CoordGeom>"), b = xml.indexOf("</CoordGeom>") + 12;
    ASSERT_GT(a, 0);
    xml.remove(a, b - a);
    const RouteTables back = tablesOf(importLandXml(xml, QString(), QStringLiteral("pis.xml")));
    ASSERT_EQ(back.yaosup.records(), j.yaosup.records());
    // The deflections now come from the PI coordinates, which agree with
    // the file's elements to a few tenths of a second: the same road to
    // the millimetre.
    for (double station = -90; station <= 995.9; station += 5) {
        const ZcxResult za = at(j, station), zb = at(back, station);
        EXPECT_NEAR(za.X, zb.X, 0.001) << station;
        EXPECT_NEAR(za.Y, zb.Y, 0.001) << station;
    }
}

TEST(LandXmlExport, DemoRouteRoundTrip)
{
    const RouteTables demo = loadRouteTablesAt(test::dataFile(QStringLiteral("线路参数/演示线路")));
    const RouteTables back = tablesOf(importLandXml(exportLandXml(demo, QStringLiteral("演示线路")), QString(),
                                                    QStringLiteral("demo.xml")));
    // The demo's records as typed from the design documents agree with
    // their own elements to the millimetre; read back they are the
    // elements' exact values.
    ASSERT_EQ(back.yaosup.records(), demo.yaosup.records());
    for (int row = 1; row <= demo.yaosup.records(); ++row)
        for (int col : {3, 4, 5, 6, 7, 8, 11, 12, 13})
            EXPECT_NEAR(back.yaosup.number(row, col), demo.yaosup.number(row, col), 0.0001) << demo.yaosup.cellName(row, col).toStdString();
    for (double station = 0; station <= 6830; station += 10) {
        DesignTable a = demo.yaosup, b = back.yaosup;
        const ZcxResult za = ZCX(station, 0, 0, a), zb = ZCX(station, 0, 0, b);
        EXPECT_NEAR(za.X, zb.X, 0.001) << station;
        EXPECT_NEAR(za.Y, zb.Y, 0.001) << station;
    }
    expectSameTables(demo.yaosus, back.yaosus, {});
}

TEST(LandXmlImport, AddsTheRouteAllOrNothing)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    const ImportedRoute r = readLandXmlFile(fixture("j_landxml_sample.xml"), QString());
    addImportedRoute(dir.path(), QStringLiteral("日本样例"), r);
    const RouteTables loaded = loadRouteTables(dir.path(), QStringLiteral("日本样例"));
    EXPECT_EQ(loaded.yaosup.records(), 5);
    EXPECT_EQ(loaded.yaosus.records(), 4);
    EXPECT_EQ(loaded.dl.equations().size(), 2u);
    RouteCatalogue catalogue(dir.path());
    catalogue.read();
    EXPECT_TRUE(catalogue.entries().contains(QStringLiteral("日本样例")));

    // A name already listed is refused and its files stay as they were.
    const QByteArray before = dir.read(QStringLiteral("线路参数/演示线路.pin"));
    try {
        addImportedRoute(dir.path(), QStringLiteral("演示线路"), r);
        ADD_FAILURE();
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("已经存在"))) << e.message().toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("线路参数/演示线路.pin")), before);
}

TEST(LandXmlCommandLine, ImportThenExport)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    auto run = [&](const QStringList& args) {
        CliUsageError error;
        const std::optional<CliRequest> request = parseCommandLine(QStringList{QStringLiteral("--app-dir"), dir.path()} + args, &error);
        EXPECT_TRUE(request) << error.message.toStdString();
        return request ? runCommandLine(*request, QString()) : CliResult{2, {}, error.message};
    };
    CliResult r = run({QStringLiteral("import-landxml"), fixture("j_landxml_sample.xml"), QStringLiteral("--as"), QStringLiteral("日本样例")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("已导入线路“日本样例”（文件中的“○○路線”）：5 个交点，4 个变坡点，2 处断链。\n"));
    // The name is taken from the file when --as is not given; a second
    // import of it is refused and changes nothing.
    r = run({QStringLiteral("import-landxml"), fixture("clothoid_cl_sample.xml")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    r = run({QStringLiteral("import-landxml"), fixture("clothoid_cl_sample.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("线路“Main Road CL”已经存在"))) << r.err.toStdString();
    RouteCatalogue catalogue(dir.path());
    catalogue.read();
    EXPECT_EQ(catalogue.entries(), (QStringList{QStringLiteral("演示线路"), QStringLiteral("日本样例"), QStringLiteral("Main Road CL")}));
    // Exported and read back: the same road.
    r = run({QStringLiteral("export-landxml"), QStringLiteral("Main Road CL"), QStringLiteral("-o"), dir.file(QStringLiteral("cl.xml"))});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    expectSameTables(tablesOf(readLandXmlFile(dir.file(QStringLiteral("cl.xml")), QString())).yaosup,
                     tablesOf(readLandXmlFile(fixture("clothoid_cl_sample.xml"), QString())).yaosup, {2, 14});

    // Usage errors name the option.
    struct Case { QStringList args; const char* message; };
    const Case usage[] = {
        {{QStringLiteral("export-landxml"), QStringLiteral("演示线路")}, "export-landxml 需要 -o 文件"},
        {{QStringLiteral("import-landxml"), QStringLiteral("a.xml"), QStringLiteral("-o"), QStringLiteral("b.xml")}, "import-landxml 不带 -o"},
        {{QStringLiteral("point"), QStringLiteral("演示线路"), QStringLiteral("100"), QStringLiteral("--as"), QStringLiteral("x")}, "--alignment 和 --as 只用于 import-landxml"},
        {{QStringLiteral("import-landxml")}, "需要 1 个参数"},
    };
    for (const Case& c : usage) {
        CliUsageError error;
        EXPECT_FALSE(parseCommandLine(c.args, &error));
        EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.message))) << error.message.toStdString();
    }
}

} // namespace
} // namespace quarvane
