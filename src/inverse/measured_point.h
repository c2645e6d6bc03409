#pragma once

// The measured-point screen: the measured X, Y and elevation of one point
// typed into the grid `Text10`, compared with the design, recorded as the
// next row of `jieguo` (columns 1..10) and the next report line.
//
// Grid cells: captions 0 "实测X坐标", 1 "实测Y坐标", 8 "实测高程", 2 "计算桩号",
// 3 "偏距", 9 "设计高程", 10 "填挖高度", 17 "路基设计宽", 11 "放样偏差";
// inputs 4 (X), 5 (Y), 12 (elevation); results 6 (station), 7 (offset),
// 13 (design elevation), 14 (fill/cut), 16 (subgrade width), 15 (deviation).

#include "inverse/station_offset.h"
#include "stakeout/forward_screen.h"
#include "stakeout/result_saving.h"

#include <array>
#include <functional>
#include <optional>

namespace quarvane {

using MeasuredGrid = std::array<QString, 18>;
MeasuredGrid emptyMeasuredGrid();

// The header of the measured-point report.
QString measuredReportHeader();

class MeasuredPoint {
public:
    MeasuredGrid Text10 = emptyMeasuredGrid();
    // What the last computation has to tell beyond the grid: that the
    // point's foot lies outside the route (empty when it does not).
    QString notice;

    // 计 算: the comparison of the typed point; an empty X or Y becomes "0".
    // Records nothing. Throws UserError (nothing changed) when no route is
    // loaded, for X or Y that is not a number, and for a point the
    // computation cannot put on the route.
    void zhuangcomp(Workspace& w, InverseState& state);

    // 确 定: records what the cells show as the next row and report line,
    // then empties the inputs and results. Cells that are not what 计 算
    // left for the measured values shown now (a cell typed into since, or
    // nothing computed) are computed first, so the record always belongs
    // to the point on the screen. Throws UserError (nothing recorded, the
    // cells as they were) without measured X and Y, when the computation
    // fails or when `jieguo` is full.
    void zhuangok(Workspace& w, InverseState& state);

    // Forgets what 计 算 computed, so the next 确 定 computes again: the
    // tables it was computed from were replaced.
    void forgetComputation()
    {
        computed_.reset();
        values_.reset();
    }

    // The computation alone, into the result cells.
    void compute(RouteTables& tables, InverseState& state);
    // The recording alone into row n, without emptying the cells: what the
    // last compute() computed, under the measured cells it read.
    void record(Workspace& w, int n) const;

    // Shows a point computed elsewhere (the file run): the measured texts
    // and the results, as compute() would have left them.
    void show(const QString& X, const QString& Y, const QString& H, const StationOffsetValues& values,
              const RouteTables& tables);

private:
    // The cells as the last 计 算 left them.
    std::optional<MeasuredGrid> computed_;
    // The numbers behind the result cells, as the last compute() left them.
    std::optional<StationOffsetValues> values_;
};

// Records a measured point as row n of `jieguo` (columns 1..10) and line n
// of the report (its header into line 0), from the measured texts as typed
// and what was computed from them: each number is formatted once, into the
// row's cell and the line's field alike. Throws UserError, recording
// nothing, when n is past the last row or a field is too wide for the
// report.
void recordMeasured(Workspace& w, int n, QStringView X, QStringView Y, QStringView H,
                    const StationOffsetValues& values);

// The first row of `jieguo` whose first column is empty (60001 when full).
int firstFreeRow(const ResultsTable& jieguo);

// The measured-point layout of the text export: a caption line, then one
// line per recorded row.
QStringList measuredTextExport(const ResultsTable& jieguo);
// The same lines one after the other, each given to `line` and not kept.
void measuredTextLines(const ResultsTable& jieguo, const std::function<void(const QString&)>& line);
// The measured-point workbook: its titles, then every recorded row.
XlsWorkbook measuredWorkbook(const ResultsTable& jieguo);
// 保 存 of the measured-point screen (template temp/ppp.xls).
void saveMeasuredResults(const QString& FilePosition, const ResultsTable& jieguo, const SaveChoice& choice);

} // namespace quarvane
