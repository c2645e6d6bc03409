#pragma once

// The plan of a route: what the plan view and the exported plan draw, as
// points in the tables' frame (X north, Y east, metres). Every point on the
// centre line is one `ZCX` gives at its station; nothing here re-derives the
// geometry.

#include "draw/results_overlay.h"
#include "route/route_tables.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace quarvane {

// Spacing of the centre line's points on spirals and arcs: a chord of 2 m
// on a 100 m radius stands 5 mm off the arc, far below what a drawing shows.
inline constexpr double kCurveSampleStep = 2.0;
// Station ticks every 20 m, labelled every 100 m (of displayed station).
inline constexpr double kTickStep = 20.0;
inline constexpr double kLabelStep = 100.0;

enum class PlanElement { Tangent, Spiral, Arc };

struct PlanPoint {
    double X = 0, Y = 0;   // north, east
};

// One element of the centre line between two key stations, as a polyline.
struct CentreLinePiece {
    PlanElement element = PlanElement::Tangent;
    double from = 0, to = 0;        // continuous stations
    std::vector<PlanPoint> points;
};

// A point on the centre line with what is written beside it.
struct StationMark {
    PlanPoint at;
    double K = 0;          // azimuth of the centre line there, radians
    double station = 0;    // continuous
    QString label;         // empty for an unlabelled tick
};

struct IpMark {
    PlanPoint at;
    int number = 0;        // row of the horizontal table
    QString label;         // "JD1"
};

struct PlanDrawing {
    double first = 0, last = 0;     // continuous stations drawn
    std::vector<CentreLinePiece> pieces;
    std::vector<PlanPoint> tangentPolygon;  // start, every IP, end
    std::vector<IpMark> ips;
    std::vector<StationMark> keyPoints;     // label "ZH K0+580.945"
    std::vector<StationMark> ticks;         // every 20 m; labelled every 100 m
    std::vector<StationMark> equations;     // label "断链 K3+150.000=K3+100.000"
    ResultsOverlay results;

    bool hasRoute() const { return !pieces.empty(); }
    // Extents in the tables' frame: QRectF(x = Y east, y = X north).
    QRectF routeBounds() const;
    QRectF resultBounds() const;
};

// The stations a route's plan runs over: its extent (route_extent.h), else
// from the first curve start to the last curve end; nothing without a
// horizontal table.
std::optional<std::pair<double, double>> planStations(const RouteTables& tables);

// Builds the plan of the route between two continuous stations (the
// route's own stations when not given). ZCX writes "0" into empty cells of
// the rows it reads, so the tables are taken by reference. Throws UserError
// for a table the engine cannot read.
PlanDrawing planDrawing(RouteTables& tables, std::optional<std::pair<double, double>> stations = std::nullopt);

} // namespace quarvane
