#pragma once

// The longitudinal profile of a route: the design grade line as `SQX`
// gives it, its VIPs with their vertical curves, the grades between them,
// and the elevations of the current results against the design.

#include "draw/results_overlay.h"
#include "route/route_tables.h"

#include <QString>

#include <optional>
#include <vector>

namespace quarvane {

struct ProfilePoint {
    double station = 0;     // continuous, m
    double elevation = 0;   // m
};

struct ProfileVip {
    double station = 0, elevation = 0;
    double R = 0, T = 0;            // vertical curve radius and tangent length; 0 without a curve
    double gradeIn = 0, gradeOut = 0;   // %
    double curveElevation = 0;      // the grade line's elevation at the VIP (on the curve)
    QString stationText;            // station notation
    int row = 0;
};

struct ProfileGrade {
    double from = 0, to = 0;  // continuous stations of the two VIPs
    double percent = 0;
};

struct ProfileDrawing {
    double first = 0, last = 0;
    std::vector<ProfilePoint> gradeLine;
    std::vector<ProfileVip> vips;
    std::vector<ProfileGrade> grades;
    ResultsOverlay results;   // points with a station and an elevation are drawn
    StationEquations dl;      // for the station labels

    bool hasProfile() const { return !gradeLine.empty(); }
    // Lowest and highest elevation drawn (grade line and points).
    std::pair<double, double> elevationRange() const;
    // The grade line's elevation at a station, between its drawn points.
    double gradeElevation(double station) const;
};

// Builds the profile between two continuous stations (the route's own when
// not given); empty without a vertical table. Throws UserError for a table
// the engine cannot read.
ProfileDrawing profileDrawing(const RouteTables& tables,
                              std::optional<std::pair<double, double>> stations = std::nullopt);

} // namespace quarvane
