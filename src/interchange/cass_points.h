#pragma once

// CASS points files (.dat), the form Chinese survey software and field
// controllers exchange points in: one point a line, "点名,编码,Y,X[,H]",
// east before north, the opposite of our own "name,X,Y[,H]" files. The
// code may be empty, the elevation absent or empty. Files are GBK text
// (or UTF-8 and UTF-16 with a byte-order mark when read), CR LF.
//
// A .dat is read into the same points the 坐标读取 run computes from our
// own files; the recorded points of every screen are written as .dat with
// names a surveyor reads on the controller: the station (K1+234.500), with
// the side and its distance for a side stake (K1+234.500Z12.5).

#include "inverse/coordinate_file.h"
#include "stakeout/result_saving.h"
#include "stakeout/results_table.h"

#include <QString>
#include <vector>

namespace quarvane {

// True when the file's extension is .dat (in any case).
bool isCassFile(const QString& path);

// Splits a CASS line "点名,编码,Y,X[,H][,...]" into our point: field 3 is
// the Y (east), field 4 the X (north); an absent or empty elevation is
// "000". Fields after the fifth are ignored.
PointLine splitCassLine(const QString& line);

// One point of a .dat file. H empty: the point has no elevation.
struct CassPoint {
    QString name, code;
    QString X, Y, H;   // X north, Y east, as the results table holds them
};

// The line "点名,编码,Y,X,H".
QString cassLine(const CassPoint& p);

// A station notation as a controller shows it: the kilometres without
// leading zeros (K01+234.500 is K1+234.500, K00+025.000 is K0+025.000).
QString readableStation(const QString& notation);

// The recorded points of the screens, in the order they were recorded.
// Single-point and batch: for each station the centre stake (code 中桩),
// then the left and right side stakes that have a distance (左桩, 右桩),
// named by station, Z or Y and the distance as typed. Measured points:
// the name the points file gave, else the report number; no code.
// Structure points: the structure's station and the point's number 1..7,
// the point's caption (中心点, 左轴线, 左后 ...) as code, no elevation.
enum class RecordedLayout { Forward, Measured, Structure };
std::vector<CassPoint> recordedCassPoints(const ResultsTable& jieguo, RecordedLayout layout);

// Writes the points as a .dat file, atomically. Throws UserError naming
// the file, or a point whose name or code GBK cannot hold.
void writeCassPoints(const QString& path, const std::vector<CassPoint>& points);

// Saves the screen's recorded points when the save dialog's choice is the
// CASS type, and says so: false leaves the choice to the screen's own
// saving. A cancelled dialog writes nothing.
bool saveAsCassPoints(const ResultsTable& jieguo, RecordedLayout layout, const SaveChoice& choice);

} // namespace quarvane
