#pragma once

// A file of measured points: one point a line, "name,X,Y[,elevation][,...]",
// GBK text with CR LF (or CR, or LF) line ends, no header. Every point is
// compared with the design and recorded as the 确 定 of the measured-point
// screen would; lines that cannot be used are skipped and reported.

#include "inverse/measured_point.h"

#include <QString>
#include <optional>
#include <vector>

namespace quarvane {

// The X, Y and elevation texts of a point line, or why there are none.
struct PointLine {
    QString name;      // the point's name as the file gives it
    QString X, Y, H;   // H is "000" when the line ends after Y
    QString problem;   // empty when the line can be used
    // The numbers the computation reads from X, Y and H (H's leading
    // number), when the splitter has read them already; otherwise the run
    // reads them from the texts.
    std::optional<double> x, y, h;
};

// Splits a line: the name up to the first comma is passed over, then X and
// Y; the elevation is the fourth field, "000" when there is none; further
// fields are ignored. X and Y must be numbers, and so must the elevation
// when it is given (blanks around a number are allowed).
PointLine splitPointLine(const QString& line);

// How a file's lines are split into points: splitPointLine for our own
// "name,X,Y[,H]" files; other layouts bring their own.
using PointSplitter = PointLine (*)(const QString& line);

struct SkippedLine {
    int lineNumber;    // 1-based, counting every line of the file
    QString reason;
};

struct CoordinateRun {
    int read = 0;                       // points recorded
    std::vector<SkippedLine> skipped;
    int notRecorded = 0;                // good points past the 60000th
    std::vector<int> outside;           // numbers of the points whose foot lies outside the route
    QString extent;                     // the route's extent, as its two stations
    // Points lying far from the route that would lie near it with X and Y
    // swapped; set only when every far point would (see kFarOffset).
    int swappedFar = 0;
    int lines = 0;

    // What the surveyor is told at the end.
    QString summary(int maxListed = 30) const;
};

// The lines of a points file; UserError when it cannot be read or is not
// GBK text.
QStringList readPointFile(const QString& path);

// The lines of a points file already in memory, by the rules of
// readPointFile; `shownName` is the file name its messages give.
QStringList decodePointLines(const QByteArray& bytes, const QString& shownName);

// A point is far from the route when its offset passes kFarOffset or it
// has no foot on the centre line at all; near when its offset is below
// kNearOffset and its foot lies inside the route (metres). A points file
// whose X and Y were swapped puts every point hundreds of kilometres away,
// while real stakes lie within a few hundred metres of the centre line.
inline constexpr double kFarOffset = 1000;
inline constexpr double kNearOffset = 200;

// Computes and records every point of the lines into the screen's rows and
// report, from the first free row on. The grid is left showing the last
// point recorded. The point's name goes into column 0 of its row, which
// the saved tables never show, so a points export can name it again.
CoordinateRun runCoordinateLines(const QStringList& lines, MeasuredPoint& screen, Workspace& w,
                                 InverseState& state, PointSplitter split = splitPointLine);

} // namespace quarvane
