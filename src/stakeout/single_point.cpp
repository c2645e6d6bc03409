#include "stakeout/single_point.h"

#include "stakeout/report.h"
#include "route/route_extent.h"
#include "text/user_error.h"

namespace quarvane {


void SinglePoint::comp1(Workspace& w)
{
    requireRouteTables(w.tables);
    const StakeInputs in = readStakeInputs(Text1[6], Text1[14], Text1[20], w.Text13, w.tables.dl);
    StakeGrid grid = Text1;
    for (std::size_t cell : {6u, 14u, 20u})
        if (grid[cell].isEmpty())
            grid[cell] = QStringLiteral("0");
    computeStakes(grid, in, w.tables);
    if (in.Dz == 0)
        for (std::size_t cell : {14u, 15u, 16u, 17u})
            grid[cell].clear();
    if (in.Dy == 0)
        for (std::size_t cell : {20u, 21u, 22u, 23u})
            grid[cell].clear();
    Text1 = grid;
    computed_ = Computed{Text1, w.Text13};
    notice = outsideRouteNote(w.tables, in.P);
}

void SinglePoint::ok11(Workspace& w)
{
    // A result is recorded only under the inputs it was computed from. When
    // the grid is not what 计 算 left for the inputs shown now, 确 定
    // computes first rather than refusing: the surveyor who types the next
    // station and presses 确 定 means that station, and recording it with
    // its own coordinates is what they expect. A grid left as 计 算 made it
    // is recorded as it stands. An empty station cell is still refused:
    // there is no station to compute.
    SinglePoint next = *this;
    if (!next.computed_ || next.computed_->grid != Text1 || next.computed_->Text13 != w.Text13) {
        if (Text1[6].trimmed().isEmpty())
            throw UserError(QStringLiteral("桩号为空：请先输入桩号并计算。"));
        next.comp1(w);
    }
    const QString Khao = stationCellNotation(next.Text1[6].trimmed(), w.tables.dl);
    recordStation(w, next.Text1, next.Text1, Khao);
    *this = next;
    clearCells();
}

void SinglePoint::clearCells()
{
    for (std::size_t cell : {6u, 9u, 10u, 11u, 12u, 14u, 15u, 16u, 17u, 18u, 20u, 21u, 22u, 23u})
        Text1[cell].clear();
    computed_.reset();
}

} // namespace quarvane
