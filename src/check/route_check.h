#pragma once

// The route check: every place where a loaded route's tables disagree with
// themselves. Most fields of a horizontal record follow from others (the
// deflection, tangent lengths, arc length, start station and start azimuth
// from the IP coordinates, the radius and the spirals); a mistyped digit in
// one of them moves stakes by metres without any other sign. The check
// recomputes each such field from the rest and names every one that is off
// by more than 1 mm (lengths, stations, elevations over a grade's run) or
// 1 second (angles).
//
// What the loader already refuses (stations out of order, values that are
// not finite) never reaches the check; the check judges consistency.

#include "route/route_tables.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quarvane {

inline constexpr double kLengthTolerance = 0.001;          // metres
inline constexpr double kAngleTolerance = 1.0 / 3600.0;    // degrees

struct Finding {
    enum class Severity { Error, Note };
    Severity severity = Severity::Error;
    TableKind table = TableKind::Pin;
    int row = 0;
    int column = 0;      // the field; 0 for the record as a whole
    QString typed;       // the field's text as typed (empty when not one value)
    QString agreeing;    // the value that agrees with the rest
    QString what;        // why, in a sentence

    bool isNote() const { return severity == Severity::Note; }
};

// The finding as one line for the surveyor: table, row, field, the typed
// and the agreeing value, and why.
QString findingText(const Finding& finding);

// The fields of one horizontal record that follow from the rest of the
// table, as text to put into the record (absent: not derivable, or an input
// of the record). Lengths with 6 decimals, angles packed ddd.mmss.
struct DerivedPinRecord {
    std::optional<QString> C, T1, T2, q, Z, O;
};

// The derived fields of every record of a horizontal table, rows 1..records.
// The first record's station and azimuth and the last record's deflection
// are inputs; each station follows from the previous curve's end and the
// tangent between the two curves. Throws UserError when a cell it reads is
// not a number.
std::vector<DerivedPinRecord> derivePinRecords(const DesignTable& yaosup);

// Every finding of the four tables, table by table, in row order; notes
// (which do not change a stake) among them.
std::vector<Finding> checkRoute(const RouteTables& tables);

// The number of findings that are errors (notes not counted).
int errorCount(const std::vector<Finding>& findings);

// The findings as report lines, numbered; one line saying there are none
// when the list is empty.
QStringList findingLines(const std::vector<Finding>& findings);

} // namespace quarvane
