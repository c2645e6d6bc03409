#include "draw/plan_model.h"

#include "geometry/key_stations.h"
#include "geometry/zcx.h"
#include "route/route_extent.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvane {
namespace {

// The longest stretch a plan is drawn over: ten times the longest highway
// section a route table holds, so a mistyped station cannot ask for
// millions of ticks.
constexpr double kLongestPlan = 1e6;

// The rows the engine walks: row 1, then every row whose curve-start station
// is set (a row after the first reading 0 ends the table).
int elementRows(const DesignTable& yaosup)
{
    int n = 0;
    for (int k = 1; k <= yaosup.records(); ++k) {
        if (k > 1 && yaosup.number(k, 13) == 0)
            break;
        n = k;
    }
    return n;
}

struct Element {
    PlanElement element;
    double from, to;
};

// The elements of the centre line in station order, unclipped; the first
// tangent starts and the last ends at infinity.
std::vector<Element> elements(const DesignTable& yaosup, int rows)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<Element> out;
    double at = -inf;
    for (int k = 1; k <= rows; ++k) {
        const double Z = yaosup.number(k, 13), Ls1 = yaosup.number(k, 3), q = yaosup.number(k, 11),
                     Ls2 = yaosup.number(k, 6);
        out.push_back({PlanElement::Tangent, at, Z});
        out.push_back({PlanElement::Spiral, Z, Z + Ls1});
        out.push_back({PlanElement::Arc, Z + Ls1, Z + Ls1 + q});
        out.push_back({PlanElement::Spiral, Z + Ls1 + q, Z + Ls1 + q + Ls2});
        at = Z + Ls1 + q + Ls2;
    }
    out.push_back({PlanElement::Tangent, at, inf});
    return out;
}

PlanPoint centre(double station, DesignTable& yaosup, double* K = nullptr)
{
    const ZcxResult z = ZCX(station, 0, 0, yaosup);
    if (K)
        *K = z.K;
    return {z.X, z.Y};
}

void addTicks(PlanDrawing& d, RouteTables& tables)
{
    // Stretches of the displayed stations between the breaks.
    std::vector<double> bounds{d.first};
    for (const StationEquation& e : tables.dl.equations()) {
        try {
            const double c = tables.dl.continuous({e.back, false});
            if (c > d.first && c < d.last)
                bounds.push_back(c);
        } catch (const UserError&) {
        }
    }
    bounds.push_back(d.last);
    for (std::size_t j = 0; j + 1 < bounds.size(); ++j) {
        const double lo = bounds[j], hi = bounds[j + 1];
        const double offset = (lo + hi) / 2 - tables.dl.displayed((lo + hi) / 2).station;
        long long k = static_cast<long long>(std::ceil((lo - offset) / kTickStep - 1e-9));
        // The break point is ticked once, with the stretch before it.
        if (j > 0 && std::abs(k * kTickStep + offset - lo) < 1e-6)
            ++k;
        for (;; ++k) {
            const double c = k * kTickStep + offset;
            if (c > hi + 1e-9)
                break;
            StationMark t;
            t.station = c;
            t.at = centre(c, tables.yaosup, &t.K);
            const long long perLabel = std::llround(kLabelStep / kTickStep);
            if (k % perLabel == 0)
                t.label = tables.dl.notation(c);
            d.ticks.push_back(std::move(t));
        }
    }
}

} // namespace

QRectF PlanDrawing::routeBounds() const
{
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    auto take = [&](const PlanPoint& p) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    };
    for (const CentreLinePiece& piece : pieces)
        for (const PlanPoint& p : piece.points)
            take(p);
    for (const IpMark& ip : ips)
        take(ip.at);
    if (minX > maxX)
        return {};
    return QRectF(minY, minX, maxY - minY, maxX - minX);
}

QRectF PlanDrawing::resultBounds() const
{
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
    for (const ResultPoint& p : results.points) {
        minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    }
    if (minX > maxX)
        return {};
    return QRectF(minY, minX, maxY - minY, maxX - minX);
}

std::optional<std::pair<double, double>> planStations(const RouteTables& tables)
{
    const DesignTable& yaosup = tables.yaosup;
    const int rows = elementRows(yaosup);
    if (rows == 0 || yaosup(1, 15).isEmpty())
        return std::nullopt;
    if (const std::optional<RouteExtent> extent = routeExtent(tables))
        return std::pair{extent->first, extent->last};
    const double first = yaosup.number(1, 13);
    const double last = yaosup.number(rows, 13) + yaosup.number(rows, 3) + yaosup.number(rows, 11)
        + yaosup.number(rows, 6);
    // A single straight row has no length of its own: its tangent lengths
    // give the line through the IP.
    if (last - first < 1)
        return std::pair{first - yaosup.number(1, 9), last + yaosup.number(rows, 10)};
    return std::pair{first, last};
}

PlanDrawing planDrawing(RouteTables& tables, std::optional<std::pair<double, double>> stations)
{
    PlanDrawing d;
    if (!stations)
        stations = planStations(tables);
    if (!stations || !(stations->second > stations->first))
        return d;
    d.first = stations->first;
    d.last = stations->second;
    if (d.last - d.first > kLongestPlan)
        throw UserError(QStringLiteral("平面图的桩号范围 %1～%2 超过 %3 km，请缩小范围。")
                            .arg(tables.dl.notation(d.first), tables.dl.notation(d.last))
                            .arg(kLongestPlan / 1000));
    DesignTable& yaosup = tables.yaosup;
    const int rows = elementRows(yaosup);

    for (const Element& e : elements(yaosup, rows)) {
        const double from = std::max(e.from, d.first), to = std::min(e.to, d.last);
        if (!(to - from > 1e-9))
            continue;
        CentreLinePiece piece;
        piece.element = e.element;
        piece.from = from;
        piece.to = to;
        const int n = e.element == PlanElement::Tangent ? 1 : std::max(1, int(std::ceil((to - from) / kCurveSampleStep)));
        piece.points.reserve(std::size_t(n) + 1);
        for (int i = 0; i <= n; ++i)
            piece.points.push_back(centre(i == n ? to : from + (to - from) * i / n, yaosup));
        d.pieces.push_back(std::move(piece));
    }

    // The tangent polygon runs from the drawing's start to the first IP
    // and from the last IP to its end, where those lie on tangents; a
    // drawing that starts or ends inside a curve begins or ends at its IP.
    std::optional<double> firstCurveStart, lastCurveEnd;
    for (int k = 1; k <= rows; ++k) {
        const std::vector<KeyStation> keys = curveKeyStations(yaosup, k);
        const bool reached = keys.back().station >= d.first - 1e-9 && keys.front().station <= d.last + 1e-9;
        if (reached || rows == 1) {
            IpMark ip;
            ip.at = {yaosup.number(k, 15), yaosup.number(k, 16)};
            ip.number = k;
            const QString number = yaosup(k, 1).trimmed();
            ip.label = QStringLiteral("JD") + (number.isEmpty() || number == QStringLiteral("0") ? QString::number(k) : number);
            d.ips.push_back(ip);
            d.tangentPolygon.push_back(ip.at);
            if (!firstCurveStart)
                firstCurveStart = keys.front().station;
            lastCurveEnd = keys.back().station;
        }
        for (const KeyStation& key : keys) {
            // A straight row (no deflection, no curve) has no key points.
            if (keys.front().station == keys.back().station)
                break;
            if (key.station < d.first - 1e-9 || key.station > d.last + 1e-9)
                continue;
            StationMark m;
            m.station = key.station;
            m.at = centre(key.station, yaosup, &m.K);
            m.label = key.name + u' ' + tables.dl.notation(key.station);
            d.keyPoints.push_back(std::move(m));
        }
    }
    if (!firstCurveStart || *firstCurveStart >= d.first)
        d.tangentPolygon.insert(d.tangentPolygon.begin(), centre(d.first, yaosup));
    if (!lastCurveEnd || *lastCurveEnd <= d.last)
        d.tangentPolygon.push_back(centre(d.last, yaosup));

    addTicks(d, tables);

    for (const StationEquation& e : tables.dl.equations()) {
        double c = 0;
        try {
            c = tables.dl.continuous({e.back, false});
        } catch (const UserError&) {
            continue;
        }
        if (c < d.first || c > d.last)
            continue;
        StationMark m;
        m.station = c;
        m.at = centre(c, yaosup, &m.K);
        m.label = QStringLiteral("断链 %1（%2 %3 m）")
                      .arg(e.text(), e.isLong() ? QStringLiteral("长链") : QStringLiteral("短链"),
                           plainNumber(std::abs(e.back - e.ahead)));
        d.equations.push_back(std::move(m));
    }
    return d;
}

} // namespace quarvane
