#pragma once

// The stretch of stations a route's tables describe. The engine computes
// any station: before the first element it carries the incoming tangent
// back, past the last it carries the last tangent and the last grade on,
// without end. Such a result is sound geometry but rarely what the
// surveyor meant (station 99999 of a 7 km route), so the screens compute it
// as ever and say that it lies outside.

#include "route/route_tables.h"

#include <QString>
#include <optional>

namespace quarvane {

struct RouteExtent {
    double first = 0;   // station where the route begins
    double last = 0;    // station where it ends

    // The two ends as the documents print them (set by routeExtent from
    // the route's equations; empty: their station notation).
    QString firstShown, lastShown;

    bool contains(double station) const { return station >= first && station <= last; }
    // "K00+000.000～K06+830.000"
    QString text() const;
};

// The profile runs from the route's start to its end, so with two VIPs or
// more it bounds the route: its first and last VIP stations. Otherwise the
// horizontal elements do: the first curve start to the last curve end,
// when they span some length. Rows are taken as the engine takes them (a
// row after the first whose station reads 0 ends the table). No extent
// without either.
std::optional<RouteExtent> routeExtent(const RouteTables& tables);

// The sentence a screen shows after computing `station` (continuous
// distance; named as the documents print it): empty when it lies within
// the route or nothing bounds the route.
QString outsideRouteNote(const RouteTables& tables, double station);

// What the screens add to say that results outside the route were carried
// on from its ends.
QString extrapolatedNote();

} // namespace quarvane
