#pragma once

// The foot of the perpendicular from a measured point to the route's centre
// line: the first step of the inverse computation.
//
// The station is that of the foot to 0.1 mm: from a station P, ZCX gives
// the centre point and the azimuth K, the point's component along the
// tangent V moves P by V / (1 - kappa W), kappa the curvature at P and W
// the offset (positive to the right), until |V| <= 1e-6 m. Where several
// feet exist (a point near the centre of a tight curve, between the legs of
// a hairpin) the nearest wins. The search starts from the curve start of
// the row whose IP lies nearest the point. The formula, its signs and the
// passes it needs are set out in foot_search.cpp.

#include "route/design_table.h"

namespace quarvane {

// Passes of one search for a foot; a point that has a foot needs far fewer
// (at most about 15 near the centre of a 10 m curve, 2 to 5 on a highway).
inline constexpr int kMaxProjectionPasses = 60;

struct FootOfPerpendicular {
    double P = 0;     // station of the foot, m
    double W = 0;     // offset of the point there, m, negative left
    int row = 0;      // element row of yaosup the foot lies in
    int passes = 0;   // projection passes of the search that found it
};

// The nearest foot of the point (Xm north, Ym east, metres). The line runs
// on along the first and the last tangent, so a point before the route's
// start or after its end has its foot there. ZCX writes "0" into the empty
// cells of the rows the search uses.
//
// Throws UserError for a table cell ZCX cannot read on the way, and for a
// point without a foot: one facing a place where the line jumps (two
// element rows that do not join; the message names them and the station),
// or one so far off that a double cannot place its foot.
FootOfPerpendicular footOfPerpendicular(double Xm, double Ym, DesignTable& yaosup);

} // namespace quarvane
