#include "draw/profile_model.h"

#include "draw/plan_model.h"
#include "geometry/sqx.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvane {
namespace {

int vipRows(const DesignTable& yaosus)
{
    int n = 0;
    for (int k = 1; k <= yaosus.records(); ++k) {
        if (k > 1 && yaosus.number(k, 2) == 0)
            break;
        n = k;
    }
    return n;
}

double elevationAt(double station, const RouteTables& tables)
{
    return SQX(station, 0, 0, 0, 0, tables.yaosus, tables.yaosuc).Z;
}

} // namespace

std::pair<double, double> ProfileDrawing::elevationRange() const
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const ProfilePoint& p : gradeLine)
        lo = std::min(lo, p.elevation), hi = std::max(hi, p.elevation);
    for (const ProfileVip& v : vips)
        if (v.station >= first && v.station <= last)
            lo = std::min(lo, v.elevation), hi = std::max(hi, v.elevation);
    for (const ResultPoint& p : results.points) {
        if (!(p.station >= first && p.station <= last))
            continue;
        for (double h : {p.elevation, p.designElevation})
            if (std::isfinite(h))
                lo = std::min(lo, h), hi = std::max(hi, h);
    }
    if (lo > hi)
        return {0, 1};
    return {lo, hi};
}

double ProfileDrawing::gradeElevation(double station) const
{
    if (gradeLine.empty())
        return 0;
    const auto after = std::lower_bound(gradeLine.begin(), gradeLine.end(), station,
                                        [](const ProfilePoint& p, double s) { return p.station < s; });
    if (after == gradeLine.begin())
        return after->elevation;
    if (after == gradeLine.end())
        return gradeLine.back().elevation;
    const ProfilePoint& a = *(after - 1);
    const ProfilePoint& b = *after;
    return a.elevation + (b.elevation - a.elevation) * (station - a.station) / (b.station - a.station);
}

ProfileDrawing profileDrawing(const RouteTables& tables, std::optional<std::pair<double, double>> stations)
{
    ProfileDrawing d;
    d.dl = tables.dl;
    const DesignTable& yaosus = tables.yaosus;
    const int rows = vipRows(yaosus);
    if (rows == 0 || (yaosus(1, 2).isEmpty() && yaosus(1, 3).isEmpty()))
        return d;
    if (!stations) {
        stations = planStations(tables);
        if (!stations && rows > 1)
            stations = std::pair{yaosus.number(1, 2), yaosus.number(rows, 2)};
    }
    if (!stations || !(stations->second > stations->first))
        return d;
    d.first = stations->first;
    d.last = stations->second;

    std::vector<double> at{d.first, d.last};
    for (int k = 1; k <= rows; ++k) {
        ProfileVip v;
        v.row = k;
        v.station = yaosus.number(k, 2);
        v.elevation = yaosus.number(k, 3);
        v.R = yaosus.number(k, 4);
        v.T = yaosus.number(k, 5);
        v.gradeIn = yaosus.number(k, 7);
        v.gradeOut = yaosus.number(k, 8);
        v.stationText = tables.dl.notation(v.station);
        at.push_back(v.station);
        if (v.T > 0 && v.R > 0) {
            const int n = std::max(2, int(std::ceil(2 * v.T / kCurveSampleStep)));
            for (int i = 0; i <= n; ++i)
                at.push_back(v.station - v.T + 2 * v.T * i / n);
        }
        d.vips.push_back(v);
    }
    for (std::size_t k = 0; k + 1 < d.vips.size(); ++k)
        d.grades.push_back({d.vips[k].station, d.vips[k + 1].station, d.vips[k].gradeOut});

    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    for (double s : at)
        if (s >= d.first && s <= d.last)
            d.gradeLine.push_back({s, elevationAt(s, tables)});
    for (ProfileVip& v : d.vips)
        v.curveElevation = elevationAt(v.station, tables);
    return d;
}

} // namespace quarvane
