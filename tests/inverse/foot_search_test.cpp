#include "inverse/foot_search.h"

#include "geometry/angles.h"
#include "geometry/zcx.h"
#include "text/user_error.h"

#include "geometry/alignment_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quarvane {
namespace {

void setRow(DesignTable& t, int row, const QStringList& fields)
{
    for (int j = 0; j < fields.size(); ++j)
        t(row, j + 1) = fields[j];
}

// The 90-degree arc of R = 100 from (0, 0) to (100, 100), turning right,
// with its tangents running on: a grid of points far off it, at its centre
// and beyond it. Every one gets the nearest foot, within the pass cap; the
// exact distance to the line is worked out by hand from its three parts.
TEST(FootOfPerpendicular, EveryPointGetsTheNearestFootWithinTheCap)
{
    DesignTable t(TableKind::Pin);
    setRow(t, 1, {"1", "90", "0", "0", "0", "0", "0", "0", "100", "100", "157.07963", "100", "0", "0", "100", "0"});
    auto distance = [](double x, double y) {
        const double before = x <= 0 ? std::fabs(y) : std::hypot(x, y);
        const double after = y >= 100 ? std::fabs(x - 100) : std::hypot(x - 100, y - 100);
        const double angle = std::atan2(x, 100 - y);   // from the centre (0, 100), 0 at the curve start
        const double arc = angle >= 0 && angle <= kPi / 2 ? std::fabs(std::hypot(x, y - 100) - 100)
                                                          : std::min(std::hypot(x, y), std::hypot(x - 100, y - 100));
        return std::min({before, after, arc});
    };
    int worstPasses = 0;
    for (double x = -400; x <= 600; x += 25)
        for (double y = -400; y <= 600; y += 25) {
            const FootOfPerpendicular r = footOfPerpendicular(x, y, t);
            EXPECT_LT(r.passes, kMaxProjectionPasses) << x << ", " << y;
            EXPECT_NEAR(std::fabs(r.W), distance(x, y), 1e-4) << x << ", " << y;
            worstPasses = std::max(worstPasses, r.passes);
        }
    EXPECT_NEAR(footOfPerpendicular(0, 100, t).W, 100, 1e-4);   // the centre: every arc point is a foot
    // So far off that a double cannot place the foot to a micrometre.
    try {
        footOfPerpendicular(1e20, 7e16, t);
        ADD_FAILURE() << "a point 1e20 m off got a station";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("离线路太远"))) << e.what();
    }
    std::printf("grid round a 90-degree arc: at most %d projection passes\n", worstPasses);
}

// The nearest foot found without the engine's iteration: the centre line,
// given as station -> point and azimuth, is sampled every 0.25 m; every
// sample interval where the along-track component of the point turns from
// + to - is bisected down to 1e-8 m, and the nearest of these feet wins.
class NearestFoot {
public:
    using Line = std::function<test::ExactPoint(double)>;

    NearestFoot(Line line, double from, double to) : line_(std::move(line))
    {
        for (double s = from; s <= to; s += 0.25)
            samples_.push_back({s, line_(s)});
    }

    struct Foot {
        double station, distance, runnerUp;   // runnerUp: the next nearest foot's distance
    };

    Foot of(double x, double y) const
    {
        auto along = [&](const test::ExactPoint& p) {
            return (x - p.x) * std::cos(p.azimuth) + (y - p.y) * std::sin(p.azimuth);
        };
        EXPECT_GT(along(samples_.front().second), 0) << "sampled line starts too late";
        EXPECT_LT(along(samples_.back().second), 0) << "sampled line ends too early";
        Foot best{0, HUGE_VAL, HUGE_VAL};
        for (std::size_t i = 0; i + 1 < samples_.size(); ++i) {
            if (!(along(samples_[i].second) > 0 && along(samples_[i + 1].second) <= 0))
                continue;
            double lo = samples_[i].first, hi = samples_[i + 1].first;
            while (hi - lo > 1e-8)
                (along(line_((lo + hi) / 2)) > 0 ? lo : hi) = (lo + hi) / 2;
            const test::ExactPoint p = line_((lo + hi) / 2);
            const double d = std::hypot(x - p.x, y - p.y);
            if (d < best.distance)
                best = {(lo + hi) / 2, d, best.distance};
            else
                best.runnerUp = std::min(best.runnerUp, d);
        }
        return best;
    }

private:
    Line line_;
    std::vector<std::pair<double, test::ExactPoint>> samples_;
};

// Tight curves of interchange ramps and mountain roads, R 10 to 60 m, each
// followed by one bending the other way (spiral angles of 0.25 rad), a loop
// of R = 35 m turning 246 degrees and an egg-shaped entry spiral from R 40
// to R 20 (spiral angles 0.5 rad). Points on the normals of the entry
// spiral, the arc and the exit spiral from 0 to 0.95 R inside and up to 3 R
// outside, on both sides of right and left bends.
//
// Against the nearest foot on the line ZCX computes (bisection, above):
// station and offset to 0.1 mm. Against the nearest foot on the exact
// clothoid, integrated by the builder: offset to 0.1 mm, station to 0.1 mm
// up to 0.75 R inside; deeper inside the station magnifies by R/(R - W)
// what ZCX itself departs from the exact line (it turns its tangents
// through 180 degrees of pi = 3.1415926, 5e-8 rad short, which moves the
// line up to 1e-5 m on these curves), so there it is held to 0.3 mm. Where
// two feet lie within 1 mm of the same distance only the distances count.
TEST(FootOfPerpendicular, FindsTheTrueFootOnTightCurves)
{
    using test::CurveLayout;
    struct Route {
        const char* name;
        std::vector<CurveLayout> curves;
    };
    auto pair = [](double R) {
        return std::vector<CurveLayout>{{+1, R, 2 * R, R / 2, R / 2, 0, 0, 2 * R},
                                      {-1, R, 1.5 * R, R / 2, R / 2, 0, 0, 2 * R}};
    };
    const Route routes[] = {
        {"R 10", pair(10)},
        {"R 20", pair(20)},
        {"R 35", pair(35)},
        {"R 60", pair(60)},
        {"loop R 35", {{+1, 35, 35 * 3.8, 17.5, 17.5, 0, 0, 70}}},
        {"egg R 40 -> 20", {{+1, 20, 30, 10, 10, 40, 0, 40}}},
    };
    int compared = 0, ambiguous = 0, worstPasses = 0;
    double worstOnZcx = 0, worstOnClothoid = 0;
    for (const Route& shape : routes) {
        double R = 0;
        for (const CurveLayout& c : shape.curves)
            R = std::max(R, c.R);
        const test::Alignment route(3426000.0, 508000.0, 0.3, 2 * R, shape.curves);
        DesignTable t = route.table();
        DesignTable zcxTable = t;
        const double from = -5 * R, to = route.endStation() + 5 * R;
        const NearestFoot onClothoid([&](double s) { return route.at(s); }, from, to);
        const NearestFoot onZcx(
            [&](double s) {
                const ZcxResult z = ZCX(s, 0, 0, zcxTable);
                return test::ExactPoint{z.X, z.Y, z.K};
            },
            from, to);
        const std::vector<double> keys = route.keyStations();
        struct Case {
            double station, f, R, turn;
        };
        std::vector<Case> cases;
        for (std::size_t c = 0; c < shape.curves.size(); ++c) {
            const CurveLayout& curve = shape.curves[c];
            const double* k = &keys[4 * c];   // curve start, spiral to arc, arc to spiral, curve end
            for (double station : {(k[0] + k[1]) / 2, k[1] + 0.1 * (k[2] - k[1]), (k[1] + k[2]) / 2,
                                   k[1] + 0.9 * (k[2] - k[1]), (k[2] + k[3]) / 2})
                for (double f : {0.0, 0.25, 0.5, 0.75, 0.9, 0.95, -0.5, -1.0, -2.0, -3.0})
                    cases.push_back({station, f, curve.R, curve.turn});
        }
        // The loop's way out passes its way in: points a few metres off
        // every part of it, where the line comes back within reach.
        if (shape.curves.size() == 1 && shape.curves[0].q > kPi * shape.curves[0].R)
            for (double station = 0; station < route.endStation(); station += 5)
                for (double w : {-8.0, -3.0, 3.0, 8.0})
                    cases.push_back({station, w / R, R, 1});
        for (const Case& c : cases) {
            // f > 0 towards the centre of the curve, f < 0 away from it.
            const double w = c.turn * c.f * c.R;
            const test::ExactPoint on = route.at(c.station);
            const double x = on.x - w * std::sin(on.azimuth), y = on.y + w * std::cos(on.azimuth);
            const FootOfPerpendicular r = footOfPerpendicular(x, y, t);
            const std::string where =
                std::string(shape.name) + " station " + std::to_string(c.station) + " offset " + std::to_string(w);
            EXPECT_LT(r.passes, kMaxProjectionPasses) << where;
            worstPasses = std::max(worstPasses, r.passes);
            const NearestFoot::Foot zcxFoot = onZcx.of(x, y), exact = onClothoid.of(x, y);
            EXPECT_NEAR(std::fabs(r.W), zcxFoot.distance, 1e-4) << where;
            EXPECT_NEAR(std::fabs(r.W), exact.distance, 1e-4) << where;
            if (zcxFoot.runnerUp - zcxFoot.distance < 1e-3 || exact.runnerUp - exact.distance < 1e-3) {
                ++ambiguous;
                continue;
            }
            EXPECT_NEAR(r.P, zcxFoot.station, 1e-4) << where;
            EXPECT_NEAR(r.P, exact.station, c.f <= 0.75 ? 1e-4 : 3e-4) << where;
            worstOnZcx = std::max(worstOnZcx, std::fabs(r.P - zcxFoot.station));
            worstOnClothoid = std::max(worstOnClothoid, std::fabs(r.P - exact.station));
            ++compared;
        }
    }
    std::printf("tight curves: %d stations compared, worst %.2g mm from the foot on ZCX's line and %.2g mm "
                "from the foot on the exact clothoid; %d with two feet at one distance; at most %d passes\n",
                compared, worstOnZcx * 1000, worstOnClothoid * 1000, ambiguous, worstPasses);
}

// A line that jumps: row 2's IP lies 0.5 m further on than row 1's tangent
// reaches. A point facing the jump has no foot and is told so; a jump of
// rounding size (0.4 mm) is taken as the line.
TEST(FootOfPerpendicular, APointFacingAJumpInTheLineIsToldWhy)
{
    DesignTable t(TableKind::Pin);
    setRow(t, 1, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1000", "0", "1000", "0"});
    setRow(t, 2, {"2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2000", "0", "2000.5", "0"});
    try {
        footOfPerpendicular(2000.25, 3, t);
        ADD_FAILURE() << "a point facing the jump got a station";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("断开处"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("第1行与第2行在桩号2000处不衔接"))) << e.what();
    }
    // Beside the jump the line is whole.
    EXPECT_NEAR(footOfPerpendicular(2100, 3, t).P, 2099.5, 1e-6);
    EXPECT_NEAR(footOfPerpendicular(1900, -3, t).P, 1900, 1e-6);
    t(2, 15) = QStringLiteral("2000.0004");
    const FootOfPerpendicular r = footOfPerpendicular(2000.0002, 3, t);
    EXPECT_NEAR(r.P, 2000, 1e-3);
    EXPECT_NEAR(r.W, 3, 1e-9);
}

} // namespace
} // namespace quarvane
