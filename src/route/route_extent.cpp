#include "route/route_extent.h"

#include "text/station.h"

namespace quarvane {
namespace {

// The last row the engine's lookup can reach: row 1, then every row whose
// station column does not read 0.
int lastRow(const DesignTable& table, int stationColumn)
{
    int n = 1;
    while (n < kMaxRecords && n < table.usedRows() && table.leadingNumber(n + 1, stationColumn) != 0)
        ++n;
    return n;
}

} // namespace

QString RouteExtent::text() const
{
    return (firstShown.isEmpty() ? stationNotation(first) : firstShown) + u'～'
        + (lastShown.isEmpty() ? stationNotation(last) : lastShown);
}

namespace {

std::optional<RouteExtent> extentOf(const RouteTables& tables)
{
    const DesignTable& shu = tables.yaosus;
    if (shu.leadingNumber(1, 1) != 0) {
        const int last = lastRow(shu, 2);
        RouteExtent profile;
        profile.first = shu.leadingNumber(1, 2);
        profile.last = shu.leadingNumber(last, 2);
        if (last > 1 && profile.first < profile.last)
            return profile;
    }
    const DesignTable& pin = tables.yaosup;
    if (pin.leadingNumber(1, 1) != 0) {
        const int last = lastRow(pin, 13);
        // Curve end: start + entry spiral + arc + exit spiral.
        const double end = pin.leadingNumber(last, 13) + pin.leadingNumber(last, 3) + pin.leadingNumber(last, 11)
            + pin.leadingNumber(last, 6);
        RouteExtent elements;
        elements.first = pin.leadingNumber(1, 13);
        elements.last = end;
        if (elements.first < elements.last)
            return elements;
    }
    return std::nullopt;
}

} // namespace

std::optional<RouteExtent> routeExtent(const RouteTables& tables)
{
    std::optional<RouteExtent> extent = extentOf(tables);
    if (extent && !tables.dl.empty()) {
        extent->firstShown = tables.dl.notation(extent->first);
        extent->lastShown = tables.dl.notation(extent->last);
    }
    return extent;
}

QString extrapolatedNote()
{
    return QStringLiteral("结果是把线路两端的直线和纵坡延长算出的，请核对。");
}

QString outsideRouteNote(const RouteTables& tables, double station)
{
    const std::optional<RouteExtent> extent = routeExtent(tables);
    if (!extent || extent->contains(station))
        return QString();
    return QStringLiteral("桩号%1在线路范围%2以外，").arg(tables.dl.notation(station), extent->text()) + extrapolatedNote();
}

} // namespace quarvane
