#pragma once

// Station and offset of a measured point, and its comparison with the
// design: the inverse of the horizontal computation.
//
// The station and offset are those of the foot of the perpendicular
// (foot_search.h).

#include "inverse/foot_search.h"
#include "route/route_tables.h"
#include "route/station_equations.h"

#include <QString>
#include <array>

namespace quarvane {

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
    QString station;          // 计算桩号, displayed ("3120.5'" on a long chain's second occurrence)
    QString offset;           // 偏距, negative left
    QString designElevation;  // 设计高程
    QString fillCut;          // 填挖高度, design minus measured
    QString subgradeWidth;    // 路基设计宽, negative left
    QString deviation;        // 放样偏差

    double P = 0;             // station, unrounded continuous distance
    double W = 0;             // offset, unrounded
    int passes = 0;           // projection passes of the search that found the foot
    bool inSection = true;
};

// A computed output as a number, before it is written: the value rounded
// as its cell shows it, or the note the cell holds instead of a number.
struct ResultValue {
    double number = 0;
    double shown = 0;   // what its text reads as back (plainNumberValue)
    QString note;       // empty for a number

    // The cell's text: plainNumber of the number, or the note.
    QString text() const;
};

// The six outputs as numbers: what StationOffset writes as text.
struct StationOffsetValues {
    DisplayedStation station;   // rounded to the millimetre
    ResultValue offset, designElevation, fillCut, subgradeWidth, deviation;

    double P = 0, W = 0;
    int passes = 0;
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
// without a foot (footOfPerpendicular).
StationOffset stationAndOffset(const QString& Xm, const QString& Ym, const QString& Hm, RouteTables& tables,
                               InverseState& state);

// The same computation from the numbers the texts read as: X and Y as
// above, Hm the elevation's leading number. The texts are what
// stationAndOffset writes from these values (resultTexts). Throws as above,
// and where an output is not a finite number.
StationOffsetValues stationAndOffsetValues(double Xm, double Ym, double Hm, RouteTables& tables,
                                           InverseState& state);

// The texts of the outputs.
StationOffset resultTexts(const StationOffsetValues& values);

// The measured X or Y typed as `text` (an empty text is 0); `axis` is "X"
// or "Y". Throws UserError for a text that is not a number.
double measuredCoordinate(const QString& text, const char* axis);

} // namespace quarvane
