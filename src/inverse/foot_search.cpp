#include "inverse/foot_search.h"

#include "geometry/angles.h"
#include "geometry/zcx.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarvane {
namespace {

// The numbers of yaosup's cells the search reads for every point, read once
// and kept with the table until a cell changes. A cell that cannot be read
// is marked, and reading it through Cells reads the table again, which
// says why as it always did.
struct FootRows final : DesignTable::Derived {
    struct Row {
        double v[17] = {};
        std::uint32_t unreadable = 0;   // bit c: column c
    };
    std::vector<Row> rows;   // 0 .. usedRows
};

const char kFootRowsKey = 0;

class Cells {
public:
    explicit Cells(const DesignTable& yaosup) : yaosup_(yaosup), rows_(kept(yaosup)) {}

    int usedRows() const { return yaosup_.usedRows(); }
    // DesignTable::number, throwing as it does.
    double number(int row, int column) const
    {
        if (row < 0 || row >= int(rows_.size()) || (rows_[std::size_t(row)].unreadable >> column & 1))
            return yaosup_.number(row, column);
        return rows_[std::size_t(row)].v[column];
    }
    // The number, 0 where the cell cannot be read (ZCX says so where the
    // point needs that row).
    double readable(int row, int column) const
    {
        if (row < 0 || row >= int(rows_.size()))
            return 0.0;   // an empty row
        const FootRows::Row& r = rows_[std::size_t(row)];
        return (r.unreadable >> column & 1) ? 0.0 : r.v[column];
    }

private:
    static const std::vector<FootRows::Row>& kept(const DesignTable& yaosup)
    {
        if (auto* rows = yaosup.derived(&kFootRowsKey))
            return static_cast<FootRows&>(*rows).rows;
        auto rows = std::make_unique<FootRows>();
        rows->rows.resize(std::size_t(yaosup.usedRows()) + 1);
        for (int r = 1; r <= yaosup.usedRows(); ++r)
            for (int c = 1; c <= 16; ++c) {
                try {
                    rows->rows[std::size_t(r)].v[c] = yaosup.number(r, c);
                } catch (const UserError&) {
                    rows->rows[std::size_t(r)].unreadable |= 1u << c;
                }
            }
        const std::vector<FootRows::Row>& read = rows->rows;
        yaosup.keepDerived(&kFootRowsKey, std::move(rows));
        return read;
    }

    const DesignTable& yaosup_;
    const std::vector<FootRows::Row>& rows_;
};

// The starting station: the curve start of the row whose IP lies nearest the
// point (row 1 unless a later row is strictly nearer; rows without an IP,
// X = 0, are passed over).
double startingStation(const Cells& yaosup, double Xm, double Ym)
{
    int nearest = 1;
    double best = 0;
    for (int r = 1; r <= yaosup.usedRows(); ++r) {
        const double x = yaosup.number(r, 15);   // an empty cell reads 0
        if (x == 0)
            continue;
        const double dx = x - Xm, dy = yaosup.number(r, 16) - Ym;
        // The distance is no less than either difference: an IP that far
        // off cannot be strictly nearer, and its distance is not worked out.
        if (r != 1 && std::max(std::fabs(dx), std::fabs(dy)) >= best)
            continue;
        const double d = std::hypot(dx, dy);
        if (r == 1) {
            best = d;
        } else if (d != 0 && d < best) {
            nearest = r;
            best = d;
        }
    }
    return yaosup.number(nearest, 13);
}

// The foot of the perpendicular from a measured point M to the centre line.
//
// Frame and units: X north, Y east, metres; an azimuth K runs from +X
// towards +Y, radians. From a station P, ZCX gives the centre point C(P)
// and K(P); t = (cos K, sin K) is the direction of travel and
// n = (-sin K, cos K) points to the right. With d = M - C(P):
//   V = d . t   the along-track component: the foot lies ahead when V > 0;
//   W = d . n   the offset, positive to the right.
// The curvature kappa = dK/dP is positive on a right-hand bend (K grows
// towards +Y), negative on a left-hand one, 0 on a tangent; on a spiral it
// runs linearly from one end's 1/R to the other's. Since dC/dP = t and
// dt/dP = kappa n, dV/dP = -(1 - kappa W): the Newton step is
//   dP = V / (1 - kappa W),
// which on an arc of radius R is V R / (R - W) with W signed towards the
// centre, on a tangent the plain step V. The plain step alone (the
// classical projection) converges linearly with the factor kappa W: a
// point 32 m inside an arc of 35 m left the station 7 mm short when it
// stopped at |V| <= 1 mm, and points outside a tight arc by R or more never
// settled. The distance |M - C(P)| has a minimum where V turns from + to -
// (1 - kappa W > 0); where 1 - kappa W <= 0 the point lies beyond the
// centre of curvature and Newton would climb to the farthest point, so the
// step then goes half a radian of the curve in the direction of V. Every
// station with V > 0 and with V < 0 bounds a bracket, and a step that would
// leave the bracket halves it instead, so a foot between is always reached.
//
// Passes (ZCX calls of one search): 2 for a foot on a tangent (the second
// confirms it), 3 or 4 on a highway curve. On the demo route its 64 sample
// points need 2 to 4 and 60000 points up to 30 m off it 2 to 5, 3.2 on
// average (the plain projection stopping at 1 mm needed 2 to 6, 3.4). Near
// the centre of a curve of R 10 to 60 m, or up to 3 R outside it, a search
// takes up to about 15; a bracket of a kilometre halves down in about 40.
// The cap kMaxProjectionPasses is never met by a point that has a foot.
//
// Only a point at half the radius or more from a curve next to its foot,
// or by a bend that turns back on itself, searches further (from every
// element that may come nearer), so the common point costs one search.

constexpr double kFootTolerance = 1e-6;   // |V| at the foot, m
constexpr double kGapTolerance = 0.001;   // a step in the line up to this is taken as rounding, m
constexpr double kTurnStep = 0.5;         // longest step, radians of the curve's turning
constexpr double kFarOff = 1e6;           // a search that fails this far from the line fails for the distance, m

struct Evaluation {
    double P, V, W, kappa;
    int row;
};

// Signed curvature dK/dP at station P of the element ZCX used.
double curvature(const ZcxResult& z, double P, const Cells& yaosup)
{
    if (z.segment == Segment::TangentBefore || z.segment == Segment::TangentAfter)
        return 0.0;
    const int n = z.row;
    const double C = yaosup.number(n, 2);
    const double s = C > 0 ? 1.0 : (C < 0 ? -1.0 : 0.0);
    if (s == 0)
        return 0.0;
    auto inverse = [](double r) { return r != 0 ? 1.0 / r : 0.0; };
    const double Z = yaosup.number(n, 13), Ls1 = yaosup.number(n, 3), q = yaosup.number(n, 11);
    switch (z.segment) {
    case Segment::EntrySpiral: {
        const double k0 = inverse(yaosup.number(n, 4)), k1 = inverse(yaosup.number(n, 5));
        return s * (k0 + (k1 - k0) * (P - Z) / Ls1);
    }
    case Segment::Arc:
        return s * inverse(yaosup.number(n, 4) == 0 ? yaosup.number(n, 12) : yaosup.number(n, 5));
    case Segment::ExitSpiral: {
        const double Ls2 = yaosup.number(n, 6);
        const double k0 = inverse(yaosup.number(n, 7)), k1 = inverse(yaosup.number(n, 8));
        return s * (k0 + (k1 - k0) * (P - (Z + Ls1 + q)) / Ls2);
    }
    case Segment::TangentBefore:
    case Segment::TangentAfter:
        break;
    }
    return 0.0;
}

struct Foot {
    enum Outcome { Found, Gap, NotFinite, Capped } outcome = Capped;
    double P = 0, W = 0;
    int row = 0;   // element row of the foot
    int passes = 0;
    // A gap: the line jumps at station P between rows rowBefore and rowAfter.
    int rowBefore = 0, rowAfter = 0;
    double jump = 0;
    double lastV = 0, lastW = 0;   // the point from the centre point last evaluated
    double distance() const { return std::fabs(W); }
    double lastDistance() const { return std::hypot(lastV, lastW); }
};

class Search {
public:
    Search(double Xm, double Ym, DesignTable& yaosup, const Cells& cells)
        : Xm_(Xm), Ym_(Ym), yaosup_(yaosup), cells_(cells)
    {
    }

    Evaluation at(double P)
    {
        const ZcxResult z = ZCX(P, 0, 0, yaosup_);
        const double station = z.station();
        const double dx = Xm_ - z.X, dy = Ym_ - z.Y;
        const double c = std::cos(z.K), s = std::sin(z.K);
        return {station, dx * c + dy * s, dy * c - dx * s, curvature(z, station, cells_), z.row};
    }

    // The foot reached from station P0: a local minimum of the distance.
    Foot descend(double P0)
    {
        Foot foot;
        double ahead = -HUGE_VAL, behind = HUGE_VAL;   // V > 0 at `ahead`, V < 0 at `behind`
        Evaluation lo{}, hi{};
        double P = P0;
        while (foot.passes < kMaxProjectionPasses) {
            ++foot.passes;
            const Evaluation e = at(P);
            foot.lastV = e.V;
            foot.lastW = e.W;
            if (!std::isfinite(e.V) || !std::isfinite(e.W)) {
                foot.outcome = Foot::NotFinite;
                return foot;
            }
            const double d = 1 - e.kappa * e.W;
            if (std::fabs(e.V) <= kFootTolerance && d > 0) {
                foot.outcome = Foot::Found;
                foot.P = e.P + e.V / d;
                foot.W = e.W;
                foot.row = e.row;
                return foot;
            }
            if (e.V >= 0) {
                ahead = e.P;
                lo = e;
            } else {
                behind = e.P;
                hi = e;
            }
            if (behind - ahead <= 1e-10 + 1e-15 * std::fabs(e.P)) {
                // V turns sign with no zero between: the line itself jumps.
                const Evaluation& nearer = std::fabs(lo.W) <= std::fabs(hi.W) ? lo : hi;
                foot.P = nearer.P;
                foot.W = nearer.W;
                foot.row = nearer.row;
                foot.jump = lo.V - hi.V;
                foot.rowBefore = lo.row;
                foot.rowAfter = hi.row;
                foot.outcome = foot.jump <= kGapTolerance ? Foot::Found : Foot::Gap;
                return foot;
            }
            const double longest = e.kappa != 0 ? kTurnStep / std::fabs(e.kappa) : HUGE_VAL;
            double step = d > 0 ? e.V / d : longest;
            if (std::fabs(step) > longest)
                step = longest;
            if (e.V < 0)
                step = -std::fabs(step);
            else
                step = std::fabs(step);
            double next = e.P + step;
            if (!(next > ahead && next < behind))
                next = ahead + (behind - ahead) / 2;
            P = next;
        }
        foot.outcome = Foot::Capped;
        return foot;
    }

private:
    double Xm_, Ym_;
    DesignTable& yaosup_;
    const Cells& cells_;
};

// A cell's number for the search's own bounds, 0 where the cell cannot be
// read (ZCX says so where the point needs that row).
double readable(const Cells& yaosup, int row, int column)
{
    return yaosup.readable(row, column);
}

// The rows of `yaosup` ZCX walks: up to the first later row whose curve
// start reads 0.
int elementRows(const Cells& yaosup)
{
    int n = 1;
    while (n < kMaxRecords && n < yaosup.usedRows() && readable(yaosup, n + 1, 13) != 0)
        ++n;
    return n;
}

// The smallest radius of rows first..last, 0 when they have no curve.
double smallestRadius(const Cells& yaosup, int first, int last)
{
    double smallest = 0;
    for (int n = std::max(1, first); n <= std::min(last, kMaxRecords); ++n) {
        if (readable(yaosup, n, 2) == 0)
            continue;
        for (int c : {4, 5, 7, 8, 12}) {
            const double r = readable(yaosup, n, c);
            if (r > 0 && (smallest == 0 || r < smallest))
                smallest = r;
        }
    }
    return smallest;
}

// Whether the line about row n turns back towards itself, so that another
// stretch of it may pass near a point by this one (a loop's way out past
// its way in, the legs of a hairpin): the deflections of a run of rows
// among n - 2 .. n + 2 add up to 120 degrees or more.
bool turnsBack(const Cells& yaosup, int n)
{
    const int first = std::max(1, n - 2), last = std::min(n + 2, kMaxRecords);
    double deflection[5] = {};
    for (int b = first; b <= last; ++b)
        deflection[b - first] = readable(yaosup, b, 2);
    for (int a = first; a <= last; ++a) {
        double turned = 0;   // degrees, near enough from the packed ddd.mmss
        for (int b = a; b <= last; ++b) {
            turned += deflection[b - first];
            if (std::fabs(turned) >= 120)
                return true;
        }
    }
    return false;
}

double distanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double ux = bx - ax, uy = by - ay;
    const double len2 = ux * ux + uy * uy;
    double k = len2 > 0 ? ((x - ax) * ux + (y - ay) * uy) / len2 : 0.0;
    k = std::clamp(k, 0.0, 1.0);
    return std::hypot(x - ax - k * ux, y - ay - k * uy);
}

// Whether row n (its curve, and the tangent after it up to the next row's
// IP) may come nearer than `distance` to (Xm, Ym). The curve lies within
// its own length of its ends, and they lie T1 and T2 from the IP; the
// tangent after it lies on the line to the next IP. Rows without an IP,
// the first and the last row (whose tangents run on without end) are
// always searched.
bool mayComeNearer(const Cells& yaosup, int n, int rows, double Xm, double Ym, double distance)
{
    const double E = readable(yaosup, n, 15), F = readable(yaosup, n, 16);
    if (n == 1 || n == rows || E == 0)
        return true;
    const double Ls1 = readable(yaosup, n, 3), Ls2 = readable(yaosup, n, 6), q = readable(yaosup, n, 11);
    const double reach = std::max(std::fabs(readable(yaosup, n, 9)) + Ls1 + q, std::fabs(readable(yaosup, n, 10)) + Ls2);
    if (std::hypot(Xm - E, Ym - F) - reach < distance)
        return true;
    const double En = readable(yaosup, n + 1, 15), Fn = readable(yaosup, n + 1, 16);
    return En == 0 || distanceToSegment(Xm, Ym, E, F, En, Fn) < distance;
}

// Stations to start from on row n: the curve's ends, the middle of each
// spiral and a station every eighth of a turn along the arc.
std::vector<double> startingStations(const Cells& yaosup, int n)
{
    const double Z = readable(yaosup, n, 13), Ls1 = readable(yaosup, n, 3), q = readable(yaosup, n, 11);
    const double Ls2 = readable(yaosup, n, 6);
    const double R = readable(yaosup, n, 4) == 0 ? readable(yaosup, n, 12) : readable(yaosup, n, 5);
    std::vector<double> stations{Z};
    if (Ls1 > 0)
        stations.push_back(Z + Ls1 / 2);
    if (q > 0) {
        const int pieces = R > 0 ? std::clamp(int(std::ceil(q / (R * kPi / 4))), 1, 64) : 1;
        for (int k = 0; k < pieces; ++k)
            stations.push_back(Z + Ls1 + q * (k + 0.5) / pieces);
    }
    if (Ls2 > 0)
        stations.push_back(Z + Ls1 + q + Ls2 / 2);
    stations.push_back(Z + Ls1 + q + Ls2);
    return stations;
}

[[noreturn]] void refuse(const Foot& foot, double Xm, double Ym, const DesignTable& yaosup)
{
    const QString point = QStringLiteral("测点（%1，%2）").arg(plainNumber(Xm), plainNumber(Ym));
    if (foot.outcome == Foot::NotFinite || foot.lastDistance() > kFarOff)
        throw UserError(QStringLiteral("%1离线路太远，无法归算到线路上：请检查坐标（X为北坐标，Y为东坐标）。").arg(point));
    switch (foot.outcome) {
    case Foot::Gap:
        if (foot.rowBefore != foot.rowAfter)
            throw UserError(QStringLiteral("%1正对线路的断开处，没有垂足：平曲线参数第%2行与第%3行在桩号%4处"
                                           "不衔接（线位相差约%5米）。请检查这两行的切线长、起点桩号和交点坐标。")
                                .arg(point)
                                .arg(foot.rowBefore)
                                .arg(foot.rowAfter)
                                .arg(yaosup.stationText(round3(foot.P)), plainNumber(round3(foot.jump))));
        throw UserError(QStringLiteral("%1正对线路的断开处，没有垂足：平曲线参数第%2行的线位在桩号%3处"
                                       "不连续（相差约%4米）。请检查该行的曲线要素是否一致。")
                            .arg(point)
                            .arg(foot.rowBefore)
                            .arg(yaosup.stationText(round3(foot.P)), plainNumber(round3(foot.jump))));
    case Foot::NotFinite:
    case Foot::Capped:
    case Foot::Found:
        break;
    }
    throw UserError(QStringLiteral("%1无法归算到线路上：迭代%2次仍未找到垂足。").arg(point).arg(kMaxProjectionPasses));
}

} // namespace

FootOfPerpendicular footOfPerpendicular(double Xm, double Ym, DesignTable& yaosup)
{
    // Foot of the perpendicular: from the curve start of the row whose IP
    // lies nearest. Where the point lies at half the radius or more from a
    // curve next to its foot, or the line there turns back towards itself,
    // it may reach the point elsewhere too (the far side of a tight bend,
    // the next leg of a hairpin, a loop's way out past its way in): then
    // every element that may come nearer is searched from several stations
    // and the nearest foot is kept. A line that comes back from further
    // off is not looked for.
    const Cells cells(yaosup);
    Search search(Xm, Ym, yaosup, cells);
    const double start = startingStation(cells, Xm, Ym);
    Foot foot = search.descend(start);
    const bool found = foot.outcome == Foot::Found;
    const double radius = found ? smallestRadius(cells, foot.row - 1, foot.row + 1) : 0.0;
    if (!found || (radius > 0 && foot.distance() >= 0.5 * radius) || turnsBack(cells, foot.row)) {
        const Foot first = foot;
        const int rows = elementRows(cells);
        for (int n = 1; n <= rows; ++n) {
            try {
                if (found && !mayComeNearer(cells, n, rows, Xm, Ym, foot.distance()))
                    continue;
                for (double from : startingStations(cells, n)) {
                    const Foot other = search.descend(from);
                    if (other.outcome == Foot::Found &&
                        (foot.outcome != Foot::Found || other.distance() < foot.distance() - 1e-9))
                        foot = other;
                }
            } catch (const UserError&) {
                // A row the point never needed may hold a cell ZCX cannot read.
            }
        }
        if (foot.outcome != Foot::Found)
            refuse(first, Xm, Ym, yaosup);
    }
    return {foot.P, foot.W, foot.row, foot.passes};
}

} // namespace quarvane
