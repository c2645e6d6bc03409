#pragma once

// Station and offset of a measured point, and its comparison with the
// design: the inverse of the horizontal computation.
//
// The station is that of the foot of the perpendicular from the point to
// the centre line, to 0.1 mm: from a station P, ZCX gives the centre point
// and the azimuth K, the point's component along the tangent V moves P by
// V / (1 - kappa W), kappa the curvature at P and W the offset (positive to
// the right), until |V| <= 1e-6 m. Where several feet exist (a point near
// the centre of a tight curve, between the legs of a hairpin) the nearest
// wins. The formula, its signs and the passes it needs are set out in
// station_offset.cpp.

#include "route/route_tables.h"

#include <QString>
#include <array>

namespace quarvane {

// Passes of one search for a foot; a point that has a foot needs far fewer
// (at most about 15 near the centre of a 10 m curve, 2 to 5 on a highway).
inline constexpr int kMaxProjectionPasses = 60;

// What the inverse computation keeps between points: the current subgrade
// section row, a copy of columns 1..47 of the section last found.
struct InverseState {
    std::array<QString, 48> section;
    int sectionRow = 0;   // yaosul row it was copied from, 0 before the first
};

// The six output texts, in plain decimal form (at most 15 significant
// digits, no trailing zeros). Where the point's station lies in no subgrade
// section, or its side has no cross slope, the outputs that need them hold
// a short Chinese note instead of a number (see noSection, noCrossSlope).
struct StationOffset {
    QString station;          // 计算桩号
    QString offset;           // 偏距, negative left
    QString designElevation;  // 设计高程
    QString fillCut;          // 填挖高度, design minus measured
    QString subgradeWidth;    // 路基设计宽, negative left
    QString deviation;        // 放样偏差

    double P = 0;             // station, unrounded
    double W = 0;             // offset, unrounded
    int passes = 0;           // projection passes of the search that found the foot
    bool inSection = true;
};

// The notes the outputs hold when a number cannot be given.
QString noSectionNote();
QString noCrossSlopeNote();

// Computes the six outputs for a measured point typed as texts: X and Y
// (an empty text is 0, anything else must be a number) and the elevation
// (its leading number, 0 when none). Throws UserError for X or Y that is
// not a number, for a table cell the computation cannot read, for a
// widening method other than 1 or 2 in the section found, and for a point
// without a foot: one facing a place where the line jumps (two element rows
// that do not join, the message names them and the station), or one so far
// off that the numbers overflow.
StationOffset stationAndOffset(const QString& Xm, const QString& Ym, const QString& Hm, RouteTables& tables,
                               InverseState& state);

} // namespace quarvane
