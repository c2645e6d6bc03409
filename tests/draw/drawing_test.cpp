// The drawings against the engine: the exported plan is read back from its
// SVG, and its centre line must pass through the points ZCX gives, element
// by element in its own colour, and every recorded point must be drawn
// where its row says. The results the drawings overlay are read from
// jieguo whatever screen filled it; the station labels go through the
// station equations.
#include "draw/drawing_export.h"
#include "draw/plan_model.h"
#include "draw/plan_painter.h"
#include "draw/profile_model.h"
#include "draw/svg_reading.h"
#include "geometry/key_stations.h"
#include "geometry/sqx.h"
#include "geometry/zcx.h"
#include "inverse/coordinate_file.h"
#include "stakeout/batch.h"
#include "stakeout/forward_screen.h"
#include "structure/structure_screen.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace quarvane {
namespace {

using test::readSvg;
using test::SvgContent;

QString dataDir() { return QStringLiteral(QUARVANE_DATA_DIR); }

// The demo route with the 64 sample points of its file recorded, as
// 坐标读取 records them.
struct DemoWithPoints {
    DemoWithPoints()
    {
        s.tables = loadRouteTables(dataDir(), QStringLiteral("演示线路"));
        Workspace w = s.workspace();
        MeasuredPoint screen;
        InverseState state;
        const CoordinateRun run =
            runCoordinateLines(readPointFile(dataDir() + QStringLiteral("/演示线路测点.txt")), screen, w, state);
        EXPECT_EQ(run.read, 64);
    }
    StandaloneWorkspace s;
};

PlanElement elementAt(const DesignTable& yaosup, double station)
{
    for (int k = 1; k <= yaosup.records(); ++k) {
        const double Z = yaosup.number(k, 13), Ls1 = yaosup.number(k, 3), q = yaosup.number(k, 11),
                     Ls2 = yaosup.number(k, 6);
        if (station > Z && station < Z + Ls1)
            return PlanElement::Spiral;
        if (station > Z + Ls1 && station < Z + Ls1 + q)
            return PlanElement::Arc;
        if (station > Z + Ls1 + q && station < Z + Ls1 + q + Ls2)
            return PlanElement::Spiral;
    }
    return PlanElement::Tangent;
}

// Checks the centre line of the SVG of `drawing` against ZCX at stations
// every `step` metres and at every key station: each lies on a polyline of
// its element's colour within `tolerance` device pixels.
void expectCentreLineOnZcx(const PlanDrawing& drawing, RouteTables& tables, double step, double tolerance)
{
    const SvgContent svg = readSvg(planFile(drawing, DrawingFormat::Svg, QStringLiteral("平面图")));
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    const PlanFrame frame = planExportFrame(drawing, QSizeF(kExportSize), kExportUnit);
    std::vector<double> stations;
    for (double s = drawing.first; s <= drawing.last; s += step)
        stations.push_back(s);
    for (double key : keyStations(tables.yaosup))
        if (key >= drawing.first && key <= drawing.last)
            stations.push_back(key);
    ASSERT_GT(stations.size(), 20u);
    int checked = 0;
    const std::vector<double> keys = keyStations(tables.yaosup);
    for (double s : stations) {
        const ZcxResult z = ZCX(s, 0, 0, tables.yaosup);
        const QPointF at = frame.toDevice(z.X, z.Y);
        // A key station joins two elements and lies on either.
        const bool key = std::find(keys.begin(), keys.end(), s) != keys.end();
        const PlanElement element = elementAt(tables.yaosup, s);
        double nearest = INFINITY;
        for (const test::SvgPolyline& line : svg.polylines)
            if (line.stroke == elementColour(element)
                || (key && (line.stroke == elementColour(PlanElement::Tangent) || line.stroke == elementColour(PlanElement::Spiral)
                            || line.stroke == elementColour(PlanElement::Arc))))
                nearest = std::min(nearest, test::distanceToPolyline(at, line.points));
        EXPECT_LE(nearest, tolerance) << "station " << s << " (" << nearest / frame.scale << " m off)";
        ++checked;
    }
    EXPECT_EQ(checked, int(stations.size()));
}

TEST(PlanSvg, TheCentreLinePassesThroughZcxPointsElementByElement)
{
    DemoWithPoints demo;
    RouteTables& tables = demo.s.tables;
    // The whole route on 2400 pixels (about 0.33 px/m): the SVG's six
    // significant digits and a 2 m chord on the tightest arc (600 m)
    // keep every point within 0.02 px, some 6 cm.
    const PlanDrawing whole = planDrawing(tables);
    EXPECT_NEAR(whole.first, 0, 1e-9);
    EXPECT_NEAR(whole.last, 6830, 1e-9);
    expectCentreLineOnZcx(whole, tables, 13.7, 0.02);
    // 300 m across the same width (about 7.6 px/m): within 0.02 px, 3 mm.
    const PlanDrawing part = planDrawing(tables, std::pair{4550.0, 4850.0});
    expectCentreLineOnZcx(part, tables, 1.3, 0.02);
}

TEST(PlanSvg, EveryRecordedPointIsDrawnAtItsCoordinatesInItsDeviationColour)
{
    DemoWithPoints demo;
    PlanDrawing drawing = planDrawing(demo.s.tables);
    drawing.results = resultsOverlay(demo.s.jieguo, demo.s.tables.dl);
    ASSERT_EQ(drawing.results.layout, ResultsLayout::Measured);
    const SvgContent svg = readSvg(planFile(drawing, DrawingFormat::Svg, QStringLiteral("平面图")));
    const PlanFrame frame = planExportFrame(drawing, QSizeF(kExportSize), kExportUnit);

    // The points' squares, told from the page's background by their size.
    std::vector<test::SvgRect> squares;
    for (const test::SvgRect& r : svg.rects)
        if (std::abs(r.rect.width() - 2 * kPointHalfSide * kExportUnit) < 1e-9)
            squares.push_back(r);
    ASSERT_EQ(squares.size(), 64u);
    std::vector<bool> drawn(squares.size(), false);
    for (int row = 1; row <= 64; ++row) {
        const double X = demo.s.jieguo(row, 2).toDouble(), Y = demo.s.jieguo(row, 3).toDouble();
        const DeviationBand band = deviationBand(demo.s.jieguo(row, 10).toDouble());
        const QPointF at = frame.toDevice(X, Y);
        bool found = false;
        for (std::size_t i = 0; i < squares.size() && !found; ++i) {
            const QPointF d = squares[i].rect.center() - at;
            if (std::hypot(d.x(), d.y()) < 0.01 && squares[i].fill == bandColour(band)) {
                found = true;
                drawn[i] = true;
            }
        }
        EXPECT_TRUE(found) << "row " << row << " (" << X << ", " << Y << ")";
    }
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 64);
}

TEST(ResultsOverlay, ReadsTheStakesAndStructuresTheScreensRecord)
{
    StandaloneWorkspace s;
    s.tables = loadRouteTables(dataDir(), QStringLiteral("演示线路"));
    Workspace w = s.workspace();

    // A batch every 20 m with a left stake only: a centre and a left stake
    // each, the right row holding only its caption.
    Batch batch;
    batch.Text4[5] = QStringLiteral("1000");
    batch.Text4[6] = QStringLiteral("1080");
    batch.Text4[7] = QStringLiteral("20");
    batch.Text4[8] = QStringLiteral("12.5");
    batch.comp2(w);
    int groups = 0;
    while (!s.jieguo(3 * groups + 1, 1).isEmpty())
        ++groups;
    ASSERT_GE(groups, 4);
    ResultsOverlay stakes = resultsOverlay(s.jieguo, s.tables.dl);
    EXPECT_EQ(stakes.layout, ResultsLayout::Stakes);
    ASSERT_EQ(stakes.points.size(), 2u * std::size_t(groups));
    for (const ResultPoint& p : stakes.points) {
        const double station = 1000 + 20 * ((p.row - 1) / 3);
        const ZcxResult z = ZCX(station, 12.5, 0, s.tables.yaosup);
        const bool centre = p.kind == ResultKind::CentreStake;
        EXPECT_NEAR(p.X, centre ? z.X : z.Xz, 0.0005) << p.row;
        EXPECT_NEAR(p.Y, centre ? z.Y : z.Yz, 0.0005) << p.row;
        EXPECT_NEAR(p.station, station, 1e-9);
    }

    // A culvert: seven points and the outline through its four corners,
    // which surround its centre.
    StructureScreen structure;
    const char* culvert[] = {"2300", "75.3", "12", "12", "3", "3"};
    for (int k = 0; k < 6; ++k)
        structure.Text11[std::size_t(6 + k)] = QLatin1String(culvert[k]);
    structure.jiegoucomp(w);
    s.jieguo.clear(9);
    structure.jiegouok(w);
    const ResultsOverlay culverts = resultsOverlay(s.jieguo, s.tables.dl);
    EXPECT_EQ(culverts.layout, ResultsLayout::Structures);
    EXPECT_EQ(culverts.points.size(), 7u);
    ASSERT_EQ(culverts.structures.size(), 1u);
    const StructureOutline& o = culverts.structures[0];
    ASSERT_EQ(o.corners.size(), 4u);
    // The outline walks 左  后, 左  前, 右  前, 右  后 (rows 4, 5, 8, 7).
    const int rows[] = {4, 5, 8, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(o.corners[std::size_t(i)].first, s.jieguo(rows[i], 4).toDouble()) << rows[i];
        EXPECT_EQ(o.corners[std::size_t(i)].second, s.jieguo(rows[i], 5).toDouble()) << rows[i];
    }
    EXPECT_EQ(o.centreX, s.jieguo(2, 4).toDouble());
    // The axis runs through the centre: its ends lie on either side of it.
    EXPECT_NEAR(std::hypot(o.leftX - o.centreX, o.leftY - o.centreY) + std::hypot(o.rightX - o.centreX, o.rightY - o.centreY),
                std::hypot(o.leftX - o.rightX, o.leftY - o.rightY), 0.002);
}

TEST(ResultsReader, ReadsAgainWhatChangedAndKeepsWhatDidNot)
{
    DemoWithPoints demo;
    ResultsTable& jieguo = demo.s.jieguo;
    ResultsReader reader;
    const ResultsOverlay first = reader.read(jieguo, demo.s.tables.dl);
    ASSERT_EQ(first.points.size(), 64u);
    EXPECT_TRUE(reader.changed());
    EXPECT_EQ(reader.read(jieguo, demo.s.tables.dl).points.size(), 64u);
    EXPECT_FALSE(reader.changed());
    // A cell written with the same text and one with a new text.
    jieguo(7, 2) = QString(jieguo(7, 2));
    jieguo(9, 3) = QStringLiteral("510000.000");
    const ResultsOverlay again = reader.read(jieguo, demo.s.tables.dl);
    EXPECT_TRUE(reader.changed());
    ASSERT_EQ(again.points.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(again.points[i].X, first.points[i].X) << i;
        EXPECT_EQ(again.points[i].Y, i == 8 ? 510000.0 : first.points[i].Y) << i;
    }
    // The same points through other station equations: stations read again.
    StationEquations dl = StationEquations::fromEquations({{1000, 900, QString(), 1}});
    const ResultsOverlay equated = reader.read(jieguo, dl);
    EXPECT_EQ(equated.points[63].station, dl.continuous(*readDisplayedStation(jieguo.view(64, 5))));
    EXPECT_NE(equated.points[63].station, first.points[63].station);
    // A point recorded after them.
    for (int column = 0; column <= kResultColumns; ++column)
        jieguo(65, column) = jieguo(64, column);
    jieguo(65, 1) = QStringLiteral("65");
    EXPECT_EQ(reader.read(jieguo, dl).points.size(), 65u);
    EXPECT_TRUE(reader.changed());
    EXPECT_EQ(reader.read(jieguo, dl).points.back().row, 65);
    // Emptied: nothing to draw.
    jieguo.clear(9);
    EXPECT_TRUE(reader.read(jieguo, dl).empty());
    EXPECT_EQ(reader.read(jieguo, dl).layout, ResultsLayout::None);
}

TEST(PlanModel, TicksAndLabelsFollowTheDisplayedStationsAcrossAnEquation)
{
    RouteTables tables = loadRouteTables(dataDir(), QStringLiteral("演示线路"));
    // A long chain at K3+150 = K3+100 and a short one at K5+020 = K5+100.
    tables.dl = StationEquations::fromEquations({{3150, 3100, QString(), 1}, {5020, 5100, QString(), 2}});
    const PlanDrawing d = planDrawing(tables);
    ASSERT_EQ(d.equations.size(), 2u);
    EXPECT_NEAR(d.equations[0].station, 3150, 1e-9);
    EXPECT_NEAR(d.equations[1].station, 5070, 1e-9);
    EXPECT_TRUE(d.equations[0].label.contains(QStringLiteral("长链 50 m")));
    EXPECT_TRUE(d.equations[1].label.contains(QStringLiteral("短链 80 m")));
    int labelled = 0;
    for (const StationMark& t : d.ticks) {
        const DisplayedStation shown = tables.dl.displayed(t.station);
        EXPECT_NEAR(std::remainder(shown.station, kTickStep), 0, 1e-6) << t.station;
        if (!t.label.isEmpty()) {
            ++labelled;
            EXPECT_EQ(t.label, tables.dl.notation(t.station));
            EXPECT_NEAR(std::remainder(shown.station, kLabelStep), 0, 1e-6) << t.station;
        }
    }
    // The long chain's repeated stations are ticked again after it.
    EXPECT_TRUE(std::any_of(d.ticks.begin(), d.ticks.end(), [&](const StationMark& t) {
        return std::abs(t.station - 3170) < 1e-9 && tables.dl.displayed(t.station) == DisplayedStation{3120, true};
    }));
    // 6830 m of road: 6830 / 20 ticks plus the start, 50 m more for the long
    // chain's repeat, 80 m fewer for the short chain's gap.
    EXPECT_EQ(int(d.ticks.size()), 1 + (6830 + 50 - 80) / 20 + 1);
    EXPECT_GT(labelled, 60);
    // Key points carry their displayed station.
    for (const StationMark& k : d.keyPoints)
        EXPECT_TRUE(k.label.endsWith(tables.dl.notation(k.station))) << k.label.toStdString();
}

TEST(ProfileModel, TheGradeLineIsSqxsWithTheVerticalCurvesOrdinates)
{
    const RouteTables tables = loadRouteTables(dataDir(), QStringLiteral("演示线路"));
    const ProfileDrawing d = profileDrawing(tables);
    ASSERT_EQ(d.vips.size(), 7u);
    ASSERT_EQ(d.grades.size(), 6u);
    // The crest at K0+880: grades 1.2 and -0.85, R 20000, T 205. At the VIP
    // the line lies T^2/(2R) = 1.0506 m under it (hand computation).
    EXPECT_NEAR(d.gradeElevation(880), 247.0425 - 205.0 * 205.0 / 40000, 0.0005);
    EXPECT_NEAR(d.vips[1].curveElevation, d.gradeElevation(880), 1e-9);
    EXPECT_EQ(d.vips[1].stationText, QStringLiteral("K00+880.000"));
    EXPECT_NEAR(d.grades[1].percent, -0.85, 1e-12);
    // Between drawn points the line stays on SQX to a millimetre.
    for (double s = 3.7; s < 6830; s += 97.1)
        EXPECT_NEAR(d.gradeElevation(s), SQX(s, 0, 0, 0, 0, tables.yaosus, tables.yaosuc).Z, 0.001) << s;
}

TEST(DrawingExport, WritesEachFormatWhole)
{
    DemoWithPoints demo;
    PlanDrawing plan = planDrawing(demo.s.tables);
    plan.results = resultsOverlay(demo.s.jieguo, demo.s.tables.dl);
    ProfileDrawing profile = profileDrawing(demo.s.tables);
    profile.results = plan.results;
    const std::pair<DrawingFormat, QByteArray> starts[] = {
        {DrawingFormat::Png, QByteArray("\x89PNG")}, {DrawingFormat::Svg, QByteArray("<?xml")}, {DrawingFormat::Pdf, QByteArray("%PDF")}};
    for (const auto& [format, start] : starts) {
        EXPECT_TRUE(planFile(plan, format, QStringLiteral("平面图")).startsWith(start));
        EXPECT_TRUE(profileFile(profile, format, QStringLiteral("纵断面图")).startsWith(start));
    }
    const SvgContent svg = readSvg(profileFile(profile, DrawingFormat::Svg, QStringLiteral("纵断面图")));
    // A text is written in pieces where its script changes.
    const QString texts = svg.texts.join(QString());
    EXPECT_TRUE(texts.contains(QStringLiteral("变坡点 K03+350.000高程 284.773R=16000T=384.000")));
    EXPECT_EQ(drawingFormatOf(QStringLiteral("a/平面图.SVG")), DrawingFormat::Svg);
    EXPECT_EQ(drawingFormatOf(QStringLiteral("平面图.dxf")), std::nullopt);
}

} // namespace
} // namespace quarvane
