#pragma once

// The single-point screen: one station with a left and a right side stake,
// computed into the grid `Text1`, recorded into `jieguo` and the report.

#include "stakeout/forward_screen.h"

#include <optional>

namespace quarvane {

class SinglePoint {
public:
    StakeGrid Text1 = emptyStakeGrid();
    // What 计 算 has to tell beyond the grid: that the station lies outside
    // the route (empty when it does not).
    QString notice;

    // 计 算: computes the station of cell 6 with the offsets of cells 14 and
    // 20 into the grid; an empty input cell becomes "0", a side of offset 0
    // is emptied. Records nothing. Throws UserError (nothing changed) for an
    // input that is not a number, when no route is loaded, and for what the
    // engine cannot compute.
    void comp1(Workspace& w);

    // 确 定: records the grid as the next group of three rows of `jieguo`
    // and appends one to three report lines. A grid that is not the one
    // 计 算 left for the cells and median half-widths shown now (a cell
    // typed into since, or nothing computed) is computed first, so the
    // record always belongs to the inputs on the screen. Throws UserError
    // (nothing recorded, the grid as it was) without a station, when the
    // computation fails, when `jieguo` or the report is full, or when a
    // field does not fit the report's columns.
    void ok11(Workspace& w);

    // Empties the input and result cells (captions and cell 8 stay).
    void clearCells();

    // Forgets what 计 算 computed, so the next 确 定 computes again: the
    // tables it was computed from were replaced.
    void forgetComputation() { computed_.reset(); }

private:
    // What the last 计 算 left: the grid and the median half-widths it was
    // computed with.
    struct Computed {
        StakeGrid grid;
        MedianGrid Text13;
    };
    std::optional<Computed> computed_;
};

} // namespace quarvane
