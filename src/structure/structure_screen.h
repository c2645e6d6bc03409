#pragma once

// The structure screen: the six inputs `Text11` (station, skew, axis
// lengths, widths), the grid `Text12` of the seven computed points, each
// recorded structure a block of eight rows of `jieguo` and eight report
// lines (the last one empty).
//
// `Text12`, 8 rows of 5 cells: header 0..4 "桩 号" "点 位" "结构尺寸"
// "X 坐标" "Y 坐标"; point row r (0..6) is cells 5+5r..9+5r: station (the
// centre's only), point caption, dimension, X, Y.

#include "stakeout/forward_screen.h"
#include "stakeout/result_saving.h"

#include <array>
#include <optional>

namespace quarvane {

using StructureInputs = std::array<QString, 12>;
using StructureGrid = std::array<QString, 40>;

StructureInputs emptyStructureInputs();
StructureGrid emptyStructureGrid();

QString structureReportHeader();

class StructureScreen {
public:
    StructureInputs Text11 = emptyStructureInputs();
    StructureGrid Text12 = emptyStructureGrid();
    // What the last 计 算 has to tell beyond the grid: a station outside
    // the route, computed from the end tangents extended.
    QString notice;

    // 计 算: the seven points into the grid; empty skew, lengths and widths
    // become "0". Throws UserError (nothing changed) when no route is
    // loaded, for an input that is not a number, and for a station the
    // horizontal computation refuses.
    void jiegoucomp(Workspace& w);

    // 确 定: records the grid as the next block and its report lines, then
    // empties the inputs and results. A grid that is not what 计 算 left for
    // the inputs shown now (a cell typed into since, or nothing computed) is
    // computed first, so the record always belongs to the inputs on the
    // screen. A structure at station 0 is recorded as K00+000.000. Throws
    // UserError (nothing recorded, the cells as they were) without a
    // station, when the computation fails or when `jieguo` is full.
    void jiegouok(Workspace& w);

    // Forgets what 计 算 computed, so the next 确 定 computes again: the
    // tables it was computed from were replaced.
    void forgetComputation() { computed_.reset(); }

private:
    // What the last 计 算 left: its inputs, its grid and the station of
    // the grid's points (whose cell is empty for station 0).
    struct Computed {
        StructureInputs Text11;
        StructureGrid Text12;
        double station;
    };
    std::optional<Computed> computed_;
};

// The structure layout of the text export (points numbered without the
// header rows) and of the workbook (the blocks as they stand in `jieguo`).
QStringList structureTextExport(const ResultsTable& jieguo);
XlsWorkbook structureWorkbook(const ResultsTable& jieguo);
// 保 存 of the structure screen (template temp/jjj.xls).
void saveStructureResults(const QString& FilePosition, const ResultsTable& jieguo, const SaveChoice& choice);

} // namespace quarvane
