// The screens on a route with station equations: the demo route
// re-stationed with a long and a short chain (support/chained_route.h),
// checked against the demo route itself at the same continuous distance.
#include "geometry/key_stations.h"
#include "geometry/zcx.h"
#include "interchange/cass_points.h"
#include "inverse/measured_point.h"
#include "route/route_tables.h"
#include "stakeout/batch.h"
#include "stakeout/result_saving.h"
#include "stakeout/single_point.h"
#include "structure/structure_screen.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include "support/chained_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace quarvane {
namespace {

struct Routes {
    test::AppDir dir{test::AppDir::Content::WithDemoRoute};
    std::unique_ptr<StandaloneWorkspace> chained = std::make_unique<StandaloneWorkspace>();
    std::unique_ptr<StandaloneWorkspace> demo = std::make_unique<StandaloneWorkspace>();
    Workspace c = chained->workspace();
    Workspace d = demo->workspace();

    Routes()
    {
        test::writeChainedDemoRoute(dir);
        chained->tables = loadRouteTables(dir.path(), QStringLiteral("演示线路"));
        demo->tables = loadRouteTablesAt(test::dataFile(QStringLiteral("线路参数/演示线路")));
    }
};

// Forward at a typed displayed station, then the inverse of the computed
// point: the station comes back as typed (a break point under either of
// its names), and every number equals the demo route's at the same
// continuous distance. Continuous values: hand computation from the
// equations (support/chained_route.h).
TEST(ChainedRoute, ForwardThenInverseGivesTheTypedStation)
{
    struct Case { const char* typed; double continuous; QStringList shown; };
    const Case cases[] = {
        {"K1+000", 1000, {"1000"}},
        {"K3+140", 3140, {"3140"}},              // before the long chain, first occurrence
        {"3150", 3150, {"3150", "3100'"}},       // the long chain's break, back name
        {"K3+100'", 3150, {"3150", "3100'"}},    // ... and ahead name: one point
        {"K3+120'", 3170, {"3120'"}},            // the repeated stretch, second occurrence
        {"K3+150.000'", 3200, {"3150'"}},        // its end
        {"K3+160", 3210, {"3160"}},              // after it: only once, no mark
        {"K5+000", 5050, {"5000"}},
        {"K5+020", 5070, {"5020", "5100"}},      // the short chain's break, back name
        {"5100", 5070, {"5020", "5100"}},        // ... and ahead name
        {"K5+120.5", 5090.5, {"5120.5"}},        // after the short chain
    };
    Routes r;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        SinglePoint chained, demo;
        chained.Text1[6] = QString::fromUtf8(k.typed);
        chained.Text1[20] = QStringLiteral("10");
        chained.comp1(r.c);
        demo.Text1[6] = plainNumber(k.continuous);
        demo.Text1[20] = QStringLiteral("10");
        demo.comp1(r.d);
        for (int cell : {9, 10, 11, 21, 22, 23})
            EXPECT_EQ(chained.Text1[std::size_t(cell)], demo.Text1[std::size_t(cell)]) << "cell " << cell;

        // The inverse of the centre and of the right stake, fed the
        // unrounded point so the millimetre of the station is exact.
        const ZcxResult z = ZCX(k.continuous, 0, 10, r.demo->tables.yaosup);
        for (const auto& [X, Y, offset] : {std::tuple{z.X, z.Y, 0.0}, std::tuple{z.Xy, z.Yy, 10.0}}) {
            MeasuredPoint onChained, onDemo;
            InverseState chainedState, demoState;
            for (MeasuredPoint* m : {&onChained, &onDemo}) {
                m->Text10[4] = plainNumber(X);
                m->Text10[5] = plainNumber(Y);
                m->Text10[12] = QStringLiteral("250");
            }
            onChained.zhuangcomp(r.c, chainedState);
            onDemo.zhuangcomp(r.d, demoState);
            EXPECT_TRUE(k.shown.contains(onChained.Text10[6])) << onChained.Text10[6].toStdString();
            EXPECT_EQ(onDemo.Text10[6], plainNumber(k.continuous));
            EXPECT_NEAR(lenientNumber(onChained.Text10[7]), offset, 1e-9);
            for (int cell : {7, 13, 14, 15, 16})
                EXPECT_EQ(onChained.Text10[std::size_t(cell)], onDemo.Text10[std::size_t(cell)]) << "cell " << cell;
        }
    }
}

TEST(ChainedRoute, StationsThatDoNotExistAreRefusedNamingTheEquation)
{
    struct Case { const char* typed; const char* says; };
    const Case cases[] = {
        {"K5+060", "K05+020.000=K05+100.000"},   // inside the short chain's gap
        {"5020.001", "K05+020.000=K05+100.000"},
        {"K4+000'", "不在任何长链的重复段中"},     // a prime where nothing repeats
        {"K3+1x0", "不是桩号"},
    };
    Routes r;
    for (const Case& k : cases) {
        SinglePoint s;
        s.Text1[6] = QString::fromUtf8(k.typed);
        const SinglePoint before = s;
        try {
            s.comp1(r.c);
            ADD_FAILURE() << k.typed << " was computed";
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(k.says))) << e.what();
        }
        EXPECT_EQ(s.Text1, before.Text1);
    }
}

// A run from K3+050 to K5+200 every 50 m crosses both breaks: the grid of
// displayed stations goes on across them, each break is staked under both
// names, the repeated stretch comes twice (primed the second time), the
// short chain's gap is passed over.
TEST(ChainedRoute, ABatchRunFollowsTheDisplayedStations)
{
    Routes r;
    Batch b;
    b.Text4[5] = QStringLiteral("K3+050");
    b.Text4[6] = QStringLiteral("K5+200");
    b.Text4[7] = QStringLiteral("50");
    b.Text4[9] = QStringLiteral("10");
    b.comp2(r.c);
    QStringList stations;
    for (int g = 1; !r.chained->jieguo(g, 1).isEmpty(); g += 3)
        stations.append(r.chained->jieguo(g, 1));
    ASSERT_EQ(stations.size(), 45);
    EXPECT_EQ(stations.mid(0, 7), (QStringList{"K03+050.000", "K03+100.000", "K03+150.000", "K03+100.000'",
                                                "K03+150.000'", "K03+200.000", "K03+250.000"}));
    EXPECT_EQ(stations.mid(40), (QStringList{"K04+950.000", "K05+000.000", "K05+020.000", "K05+100.000",
                                             "K05+150.000"}));

    // Each stake is the demo route's at the same continuous distance.
    for (int g = 1, i = 0; i < stations.size(); g += 3, ++i) {
        const std::optional<DisplayedStation> s = readDisplayedStation(stations[i]);
        ASSERT_TRUE(s);
        SinglePoint demo;
        demo.Text1[6] = plainNumber(test::chainedContinuous(s->station, s->repeated));
        demo.Text1[20] = QStringLiteral("10");
        demo.comp1(r.d);
        EXPECT_EQ(r.chained->jieguo(g, 4), demo.Text1[9]) << stations[i].toStdString();
        EXPECT_EQ(r.chained->jieguo(g + 2, 5), demo.Text1[22]) << stations[i].toStdString();
    }
    EXPECT_EQ(b.Text5[6], QStringLiteral("5150"));   // the grid shows the last station as typed

    // The report, the saved text and the CASS names carry the mark.
    EXPECT_TRUE(r.chained->List1[7].contains(QStringLiteral("K03+100.000'"))) << r.chained->List1[7].toStdString();
    EXPECT_TRUE(forwardTextExport(r.chained->jieguo).lines.join(u'\n').contains(QStringLiteral(",K03+150.000'")));
    const std::vector<CassPoint> points = recordedCassPoints(r.chained->jieguo, RecordedLayout::Forward);
    EXPECT_EQ(points[6].name, QStringLiteral("K3+100.000'"));
    EXPECT_EQ(points[7].name, QStringLiteral("K3+100.000'Y10"));
}

// With 含主点 the key stations inside the run are staked under their
// displayed names, in the order of the road.
TEST(ChainedRoute, KeyStationsOfARunAreNamedAsDisplayed)
{
    Routes r;
    Batch b;
    b.Text4[5] = QStringLiteral("K3+000");
    b.Text4[6] = QStringLiteral("K5+500");
    b.Text4[7] = QStringLiteral("500");
    b.withKeyPoints = true;
    b.comp2(r.c);
    std::vector<double> continuous;
    for (int g = 1; !r.chained->jieguo(g, 1).isEmpty(); g += 3) {
        const std::optional<DisplayedStation> s = readDisplayedStation(r.chained->jieguo(g, 1).view());
        ASSERT_TRUE(s);
        continuous.push_back(test::chainedContinuous(s->station, s->repeated));
    }
    EXPECT_TRUE(std::is_sorted(continuous.begin(), continuous.end()));
    EXPECT_NEAR(continuous.back(), 5470, 1e-9);   // the end station K5+500
    for (double key : keyStations(r.demo->tables.yaosup)) {
        if (key <= 3000 || key >= 5470)
            continue;
        const bool staked = std::any_of(continuous.begin(), continuous.end(),
                                        [&](double c) { return std::fabs(c - key) < 1e-3; });
        EXPECT_TRUE(staked) << key;
    }
}

TEST(ChainedRoute, TheStructureScreenTakesADisplayedStation)
{
    Routes r;
    StructureScreen chained, demo;
    const QStringList inputs{"75.3", "12", "12", "3", "3"};
    for (int k = 0; k < 5; ++k)
        chained.Text11[std::size_t(7 + k)] = demo.Text11[std::size_t(7 + k)] = inputs[k];
    chained.Text11[6] = QStringLiteral("K3+120'");
    demo.Text11[6] = QStringLiteral("3170");
    chained.jiegoucomp(r.c);
    demo.jiegoucomp(r.d);
    EXPECT_EQ(chained.Text12[5], QStringLiteral("3120'"));
    for (int cell = 6; cell < 40; ++cell)
        EXPECT_EQ(chained.Text12[std::size_t(cell)], demo.Text12[std::size_t(cell)]) << "cell " << cell;
    chained.jiegouok(r.c);
    EXPECT_EQ(r.chained->jieguo(2, 1), QStringLiteral("K03+120.000'"));
}

} // namespace
} // namespace quarvane
