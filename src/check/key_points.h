#pragma once

// The key-point table of a route (直曲表), as design documents print it:
// per IP its coordinates and station, deflection, radius, spirals, tangent
// lengths, curve length, external distance, the stations of its key points
// and the straight and azimuth to the next IP; then the coordinates of
// every key point. A surveyor compares it line by line with the printed
// table before staking anything.
//
// Key points of a curve: ZH curve start, HY end of the entry spiral, QZ
// mid-arc, YH start of the exit spiral, HZ curve end. A curve without an
// entry spiral starts at ZY, one without an exit spiral ends at YZ, and it
// has no HY or YH then. Their stations come from the table (curve start,
// spiral and arc lengths); their coordinates are what `ZCX` gives there,
// the points the stakes are set out from.

#include "route/design_table.h"
#include "route/station_equations.h"
#include "stakeout/result_saving.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quarvane {

class XlsWorkbook;

struct KeyPoint {
    QString name;      // "ZH", "HY", "QZ", "YH", "HZ", "ZY", "YZ"
    double station = 0;    // continuous distance along the route
    double X = 0, Y = 0;
    QString shown;         // the station as the documents print it
};

struct KeyPointRecord {
    int row = 0;
    QString number;                 // field 1 as typed
    double X = 0, Y = 0;            // the IP
    double ipStation = 0;           // curve start + T1
    QString ipShown;                // ipStation as the documents print it
    double deflectionDegrees = 0;   // signed
    double R = 0, Ls1 = 0, Ls2 = 0, T1 = 0, T2 = 0;
    double L = 0;                   // Ls1 + arc + Ls2
    double E = 0;                   // IP to the mid-arc point
    std::vector<KeyPoint> points;   // in station order
    // To the next IP: the straight between the two curves, the azimuth and
    // the distance of the IPs (absent for the last IP).
    std::optional<double> straight, azimuthDegrees, ipDistance;
};

using KeyPointTable = std::vector<KeyPointRecord>;

// The key-point table of the horizontal table's records. Works on a copy:
// the "0" texts `ZCX` writes into empty cells stay out of the caller's
// table. Stations are shown through the route's station equations `dl`
// (none: as they are). Throws UserError as `ZCX` does.
KeyPointTable keyPointTable(const DesignTable& yaosup, const StationEquations& dl = StationEquations());

// The captions of the 直曲表 and of the key-point coordinates, and the
// rows as texts (stations in station notation, lengths and coordinates
// "0.000", angles 23°59′59.90″).
QStringList keyPointCaptions();
QList<QStringList> keyPointRows(const KeyPointTable& table);
QStringList keyCoordinateCaptions();
QList<QStringList> keyCoordinateRows(const KeyPointTable& table);

// The table as comma-separated lines: the 直曲表 with its captions, an
// empty line, the coordinates with theirs. `before` (the findings of the
// route check, say) comes first, followed by an empty line.
QStringList keyPointTextLines(const KeyPointTable& table, const QStringList& before = {});

// The same as a one-sheet workbook, `before` one line a row in column 1.
XlsWorkbook keyPointWorkbook(const KeyPointTable& table, const QStringList& before = {});

// Saves to the chosen file: a workbook for filter 1 and 2, text for 3 and
// 4, the main points as a CASS .dat for 5 (the save dialog's types). Nothing when no file was chosen. Throws
// UserError naming the file when it cannot be written.
void saveKeyPoints(const KeyPointTable& table, const SaveChoice& choice, const QStringList& before = {});

} // namespace quarvane
