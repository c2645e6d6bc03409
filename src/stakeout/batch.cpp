#include "stakeout/batch.h"

#include "geometry/key_stations.h"
#include "geometry/zcx.h"
#include "stakeout/report.h"
#include "route/route_extent.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarvane {

std::vector<QString> Batch::runStations(double A1, double A2, double A3, int limit)
{
    std::vector<QString> stations;
    if (!(A1 < A2))
        return stations;
    if (!(A3 > 0))
        throw UserError(QStringLiteral("间距必须大于0（起点桩号小于终点桩号时）。"));
    const double estimate = std::ceil((A2 - A1) / A3);
    if (estimate > limit)
        throw UserError(QStringLiteral("这次计算约有%1个桩，超过%2个的上限，未计算。请加大间距或缩短范围。")
                            .arg(plainNumber(estimate))
                            .arg(limit));
    double P = A1;
    double previous = 0;
    while (P < A2) {
        const QString text = plainNumber(P);
        const double shown = fullNumber(text).value_or(P);
        if (!stations.empty() && !(shown > previous))
            throw UserError(QStringLiteral("间距%1相对桩号%2太小，桩号无法前进。").arg(plainNumber(A3), text));
        if (int(stations.size()) == limit)
            throw UserError(QStringLiteral("这次计算超过%1个桩的上限，未计算。请加大间距或缩短范围。").arg(limit));
        stations.push_back(text);
        previous = shown;
        P = shown + A3;
    }
    return stations;
}

std::vector<QString> Batch::withKeyStations(std::vector<QString> stations, double A1, double A2,
                                            const std::vector<double>& keys, int limit)
{
    if (!(A1 < A2))
        return stations;
    std::vector<std::pair<double, QString>> all;
    for (const QString& text : stations)
        all.emplace_back(fullNumber(text).value_or(0.0), text);
    std::vector<double> extra;
    for (double key : keys)
        if (key > A1 && key < A2)
            extra.push_back(key);
    extra.push_back(A2);
    for (double key : extra) {
        const QString text = plainNumber(roundDecimals(key, 6, HalfRule::ToEven));
        bool known = false;
        for (const auto& [value, shown] : all)
            known = known || std::fabs(value - key) < 1e-4;
        if (!known)
            all.emplace_back(fullNumber(text).value_or(key), text);
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (int(all.size()) > limit)
        throw UserError(QStringLiteral("这次计算含主点共%1个桩，超过%2个的上限，未计算。请加大间距或缩短范围。")
                            .arg(all.size())
                            .arg(limit));
    stations.clear();
    for (const auto& entry : all)
        stations.push_back(entry.second);
    return stations;
}

// A run across station equations follows the stations of the design
// documents, which is how the stakes are named on the ground:
//
// - The interval grid is the start station plus whole multiples of the
//   interval, counted in displayed stations and kept across every break.
//   It does not restart at a break: from a start on a whole multiple
//   (K0+000, interval 20) the stakes stay on whole multiples on both sides
//   (..., K5+000 | K5+120, ...), as the stakes of the documents' stake
//   tables do, and no odd station is made up after a break.
// - Each break inside the run is staked, under both of its names: the back
//   station that ends the stretch before (K5+020) and then the ahead
//   station that begins the stretch after (K5+100, or K3+100' after a long
//   chain), at one point; that is the break stake, marked with the
//   equation on the ground. A grid station within 0.1 mm of a break is
//   that stake.
// - After a short chain the run goes on from the ahead station: the gap's
//   stations do not exist and none is staked.
// - A long chain's repeated stretch is run through twice: its grid
//   stations before the break, then again after it with the prime
//   (K3+120, ... K3+150 = K3+100', K3+120', ...).
//
// Positions along the road are continuous distance; the texts are the
// displayed stations (rounded to 6 decimals, as key stations are), which
// read back through the equations to the same point.
std::vector<QString> Batch::displayedRunStations(const StationEquations& dl, double start, double c1, double c2,
                                                 double A3, const std::vector<double>& keys, bool withKeys,
                                                 int limit)
{
    std::vector<QString> stations;
    if (!(c1 < c2))
        return stations;
    if (!(A3 > 0))
        throw UserError(QStringLiteral("间距必须大于0（起点桩号小于终点桩号时）。"));
    const double estimate = std::ceil((c2 - c1) / A3);
    if (estimate > limit)
        throw UserError(QStringLiteral("这次计算约有%1个桩，超过%2个的上限，未计算。请加大间距或缩短范围。")
                            .arg(plainNumber(estimate))
                            .arg(limit));
    constexpr double kSamePoint = 1e-4;   // metres: one stake
    auto text = [](DisplayedStation s) {
        s.station = roundDecimals(s.station, 6, HalfRule::ToEven);
        return displayedCellText(s);
    };
    std::vector<std::pair<double, QString>> all;
    auto add = [&](double continuous, const QString& shown) {
        if (int(all.size()) == limit)
            throw UserError(QStringLiteral("这次计算超过%1个桩的上限，未计算。请加大间距或缩短范围。").arg(limit));
        all.emplace_back(continuous, shown);
    };
    // Stretch j runs from break j-1 to break j (continuous), its displayed
    // station being continuous - offset[j].
    const std::vector<StationEquation>& equations = dl.equations();
    std::vector<double> breaks;
    std::vector<double> offsets{0.0};
    for (const StationEquation& e : equations) {
        breaks.push_back(e.back + offsets.back());
        offsets.push_back(offsets.back() + e.back - e.ahead);
    }
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j <= equations.size(); ++j) {
        const double from = j == 0 ? -inf : breaks[j - 1];
        const double to = j == equations.size() ? inf : breaks[j];
        if (to < c1 || from >= c2)
            continue;
        const double lowest = std::max(from, c1) - offsets[j];
        for (double k = std::ceil((lowest - start) / A3 - 1e-9);; ++k) {
            const double station = roundDecimals(start + k * A3, 6, HalfRule::ToEven);
            const double continuous = station + offsets[j];
            if (continuous >= c2 || continuous > to - kSamePoint)
                break;
            if (continuous < c1 || continuous < from + kSamePoint)
                continue;
            add(continuous, text(dl.displayed(continuous)));
        }
        if (j < equations.size() && c1 <= to && to < c2) {
            const StationEquation& e = equations[j];
            add(to, text({e.back, false}));
            add(to, text({e.ahead, e.isLong()}));
        }
    }
    if (withKeys) {
        std::vector<std::pair<double, QString>> extra;
        for (double key : keys)
            if (key > c1 && key < c2)
                extra.emplace_back(key, text(dl.displayed(key)));
        extra.emplace_back(c2, text(dl.displayed(c2)));
        for (const auto& [key, shown] : extra) {
            bool known = false;
            for (const auto& entry : all)
                known = known || std::fabs(entry.first - key) < kSamePoint;
            if (!known)
                all.emplace_back(key, shown);
        }
        std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (int(all.size()) > limit)
            throw UserError(QStringLiteral("这次计算含主点共%1个桩，超过%2个的上限，未计算。请加大间距或缩短范围。")
                                .arg(all.size())
                                .arg(limit));
    }
    for (const auto& entry : all)
        stations.push_back(entry.second);
    return stations;
}

void Batch::comp2(Workspace& w)
{
    requireRouteTables(w.tables);
    std::array<QString, 10> inputs = Text4;
    for (int k = 5; k <= 9; ++k)
        if (inputs[std::size_t(k)].isEmpty())
            inputs[std::size_t(k)] = QStringLiteral("0");
    const StationEquations& dl = w.tables.dl;
    const double A1 = typedStation(inputs[5], QStringLiteral("起点桩号"), dl);
    const double A2 = typedStation(inputs[6], QStringLiteral("终点桩号"), dl);
    const double A3 = engineNumber(inputs[7], QStringLiteral("间距"));
    engineNumber(inputs[8], QStringLiteral("左边距"));
    engineNumber(inputs[9], QStringLiteral("右边距"));
    readStakeInputs(QString(), QString(), QString(), w.Text13, dl);

    std::vector<QString> stations;
    if (dl.empty()) {
        stations = runStations(A1, A2, A3, kMaxStations);
        if (withKeyPoints && !stations.empty())
            stations = withKeyStations(std::move(stations), A1, A2, keyStations(w.tables.yaosup),
                                       kMaxStations);
    } else {
        const double start = readDisplayedStation(inputs[5]).value_or(DisplayedStation{}).station;
        stations = displayedRunStations(dl, start, A1, A2, A3,
                                        withKeyPoints ? keyStations(w.tables.yaosup) : std::vector<double>(),
                                        withKeyPoints, kMaxStations);
    }

    // The run is computed into a table of its own and takes the place of
    // `jieguo` only when every station went; column 10, which no run
    // writes, is kept.
    StakeGrid grid = Text5;
    if (grid[6].isEmpty())
        grid[6] = QStringLiteral("0");
    ResultsTable run;
    const std::optional<RouteExtent> extent = routeExtent(w.tables);
    int outside = 0;
    QString firstOutside;
    QStringList lines;
    lines.reserve(qsizetype(stations.size()) * 3);
    int next = firstFreeLine(w.list.List1);
    int r = 1;
    for (const QString& station : stations) {
        grid[6] = station;
        grid[14] = inputs[8];
        grid[20] = inputs[9];
        const StakeInputs in = readStakeInputs(grid[6], grid[14], grid[20], w.Text13, dl);
        computeStakes(grid, in, w.tables);
        if (in.Dz == 0)
            for (std::size_t cell : {14u, 15u, 16u, 17u})
                grid[cell].clear();
        if (in.Dy == 0)
            for (std::size_t cell : {20u, 21u, 22u, 23u})
                grid[cell].clear();
        const QString Khao = stationCellNotation(grid[6].trimmed(), dl);
        const QStringList stationLines = stakeReportLines(grid, Khao, next);
        next += int(stationLines.size());
        if (next > kMaxReportLines)
            throw UserError(QStringLiteral("报表最多%1行，这次计算的%2个桩放不下，未计算。请先保存结果，再重新打开本界面。")
                                .arg(kMaxReportLines - 1)
                                .arg(stations.size()));
        lines += stationLines;
        if (extent && !extent->contains(in.P) && outside++ == 0)
            firstOutside = Khao;
        storeGroup(run, r, grid, Khao);
        r += 3;
    }

    Text4 = inputs;
    if (Text5[6].isEmpty())
        Text5[6] = QStringLiteral("0");
    for (int row = 1; row <= w.jieguo.usedRows(); ++row)
        if (!w.jieguo(row, kResultColumns).isEmpty())
            run(row, kResultColumns) = w.jieguo(row, kResultColumns);
    std::swap(w.jieguo, run);
    notice = outside == 0 ? QString()
                          : QStringLiteral("这次计算的%1个桩号中有%2个在线路范围%3以外（第一个是%4），")
                                    .arg(stations.size())
                                    .arg(outside)
                                    .arg(extent->text(), firstOutside)
            + extrapolatedNote();
    if (stations.empty())
        return;
    putLine(w.list.List1, 0, forwardReportHeader());
    const int first = firstFreeLine(w.list.List1);
    w.list.List1.reserve(first + lines.size());
    for (int k = 0; k < lines.size(); ++k)
        putLine(w.list.List1, first + k, lines[k]);
    w.list.selected = -1;
    fitReport(w.list);
    Text5 = grid;
}

void Batch::insert1(Workspace& w)
{
    requireRouteTables(w.tables);
    StakeGrid grid = Text5;
    for (std::size_t cell : {6u, 14u, 20u})
        if (grid[cell].isEmpty())
            grid[cell] = QStringLiteral("0");
    const StakeInputs in = readStakeInputs(grid[6], grid[14], grid[20], w.Text13, w.tables.dl);
    computeStakes(grid, in, w.tables);
    const QString Khao = stationCellNotation(grid[6].trimmed(), w.tables.dl);
    // The inserted station is stored whole, a side of offset 0 included;
    // the screen and the report then leave the zero sides out.
    StakeGrid shown = grid;
    if (in.Dz == 0)
        for (std::size_t cell : {14u, 15u, 16u})
            shown[cell].clear();
    if (in.Dy == 0)
        for (std::size_t cell : {20u, 21u, 22u})
            shown[cell].clear();
    // The list is fitted here too, so an inserted line past the 19th can
    // be scrolled to.
    recordStation(w, grid, shown, Khao);
    Text5 = shown;
    notice = outsideRouteNote(w.tables, in.P);
}

} // namespace quarvane
