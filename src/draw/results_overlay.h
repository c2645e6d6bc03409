#pragma once

// The current results as the drawings show them: whatever the computing
// screen left in `jieguo`, read back from its cells. The layout is told by
// the cells themselves (a stake group starts with "中  桩" in column 2, a
// structure block with its "点 位" header row, a measured point with its
// number in column 1), so the drawings follow the table whichever screen
// filled it and whether or not that screen is still open.

#include "route/station_equations.h"
#include "stakeout/results_table.h"

#include <QString>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace quarvane {

enum class ResultsLayout { None, Stakes, Measured, Structures };

// Bands of the setting-out deviation (|offset| minus the design distance of
// the slope stake, metres): negative nearer the centre line, positive beyond.
enum class DeviationBand { Within, NearerSmall, NearerLarge, BeyondSmall, BeyondLarge, Unknown };
inline constexpr int kDeviationBands = 6;
// A stake is within tolerance at |deviation| <= 0.05 m; up to 0.5 m it is
// off by a little, beyond that by a lot.
inline constexpr double kDeviationTolerance = 0.05;
inline constexpr double kDeviationLarge = 0.5;
DeviationBand deviationBand(double deviation);
// The legend's caption of a band: "偏差 ±0.05 m 以内", ...
QString deviationBandCaption(DeviationBand band);

enum class ResultKind { CentreStake, SideStake, Measured, StructurePoint };

struct ResultPoint {
    double X = 0, Y = 0;     // north, east, metres
    ResultKind kind = ResultKind::Measured;
    int row = 0;             // row of `jieguo`
    QString name;            // point number, caption or station as recorded
    // Along the route, for the profile: the continuous station and the
    // elevations (NaN when the row has none).
    double station = std::numeric_limits<double>::quiet_NaN();
    double elevation = std::numeric_limits<double>::quiet_NaN();
    double designElevation = std::numeric_limits<double>::quiet_NaN();
    double deviation = std::numeric_limits<double>::quiet_NaN();
    DeviationBand band = DeviationBand::Unknown;
};

// A recorded structure: its centre, the ends of its axis and its corners in
// the order that walks the outline (left back, left front, right front,
// right back).
struct StructureOutline {
    int row = 0;             // header row of its block
    QString station;         // as recorded
    double centreX = 0, centreY = 0;
    double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    std::vector<std::pair<double, double>> corners;
};

struct ResultsOverlay {
    ResultsLayout layout = ResultsLayout::None;
    std::vector<ResultPoint> points;
    std::vector<StructureOutline> structures;
    bool empty() const { return points.empty(); }
};

// Reads `jieguo` again and again for a window that follows it: a group of
// rows (a stake group, a measured point, a structure block) whose cells are
// the very texts of the last reading is not read again, so following a
// table of 60000 points costs a comparison per cell until it changes.
class ResultsReader {
public:
    const ResultsOverlay& read(const ResultsTable& jieguo, const StationEquations& dl);
    // Whether the last reading found anything changed since the one before.
    bool changed() const { return changed_; }

private:
    bool changed_ = true;
    std::vector<QString> cells_;          // the cells each group was read from, one stride a group
    std::vector<std::size_t> pointEnds_;  // group k's points end at overlay_.points[pointEnds_[k]]
    std::vector<std::optional<StructureOutline>> outlines_;
    QString equations_;
    ResultsOverlay overlay_;
};

// Reads the recorded rows of `jieguo`. Rows whose coordinates are not
// numbers (a side stake at offset 0 keeps only its caption) are passed
// over. Stations are read back through the station equations.
ResultsOverlay resultsOverlay(const ResultsTable& jieguo, const StationEquations& dl);

// The report line of a recorded row: its fields as the report list lays
// them out (14 characters each), for the point a user clicks.
QString resultReportLine(const ResultsTable& jieguo, ResultsLayout layout, int row);

} // namespace quarvane
