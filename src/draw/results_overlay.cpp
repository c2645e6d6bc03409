#include "draw/results_overlay.h"

#include "stakeout/report.h"
#include "text/number_text.h"
#include "text/user_error.h"


namespace quarvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The number of a cell, as every number is read.
std::optional<double> cellNumber(const QString& text)
{
    return fullNumber(text);
}

double numberOr(const QString& text, double otherwise)
{
    const std::optional<double> n = cellNumber(text);
    return n ? *n : otherwise;
}

// The continuous station of a recorded station text, NaN when it is none.
double stationOf(const QString& text, const StationEquations& dl)
{
    const std::optional<DisplayedStation> shown = readDisplayedStation(text);
    if (!shown)
        return kNaN;
    try {
        return dl.continuous(*shown);
    } catch (const UserError&) {
        return kNaN;
    }
}

QString reportLine(const ResultsTable& jieguo, int row, int lastColumn)
{
    QString line;
    for (int c = 1; c <= lastColumn; ++c)
        line += reportField(jieguo(row, c));
    return line.trimmed();
}

ResultsLayout layoutOf(const ResultsTable& jieguo)
{
    if (jieguo(1, 1).isEmpty())
        return ResultsLayout::None;
    if (jieguo(1, 2) == QStringLiteral("中  桩"))
        return ResultsLayout::Stakes;
    if (jieguo(1, 2) == QStringLiteral("点 位"))
        return ResultsLayout::Structures;
    if (fullNumber(jieguo(1, 1)))
        return ResultsLayout::Measured;
    return ResultsLayout::None;
}

// The rows of one recorded item: a stake group, a measured point, a
// structure block.
int groupRows(ResultsLayout layout)
{
    return layout == ResultsLayout::Stakes ? 3 : layout == ResultsLayout::Structures ? 8 : 1;
}

void readStakes(const ResultsTable& jieguo, int g, const StationEquations& dl, std::vector<ResultPoint>& points)
{
    const double station = stationOf(jieguo(g, 1), dl);
    for (int r = g; r < g + 3; ++r) {
        const std::optional<double> X = cellNumber(jieguo(r, 4)), Y = cellNumber(jieguo(r, 5));
        if (!X || !Y)
            continue;
        ResultPoint p;
        p.X = *X;
        p.Y = *Y;
        p.kind = r == g ? ResultKind::CentreStake : ResultKind::SideStake;
        p.row = r;
        p.name = r == g ? jieguo(g, 1) : jieguo(g, 1) + jieguo(r, 2).simplified().remove(u' ');
        p.station = station;
        const double elevation = numberOr(jieguo(r, 6), kNaN);
        if (r == g && elevation != 0)
            p.designElevation = elevation;
        points.push_back(std::move(p));
    }
}

void readMeasured(const ResultsTable& jieguo, int r, const StationEquations& dl, std::vector<ResultPoint>& points)
{
    const std::optional<double> X = cellNumber(jieguo(r, 2)), Y = cellNumber(jieguo(r, 3));
    if (!X || !Y)
        return;
    ResultPoint p;
    p.X = *X;
    p.Y = *Y;
    p.kind = ResultKind::Measured;
    p.row = r;
    p.name = jieguo(r, 0).isEmpty() ? jieguo(r, 1) : jieguo(r, 0);
    p.station = stationOf(jieguo(r, 5), dl);
    // A point read without an elevation is recorded as 0.000.
    const double h = numberOr(jieguo(r, 4), kNaN);
    p.elevation = h == 0 ? kNaN : h;
    p.designElevation = numberOr(jieguo(r, 7), kNaN);
    p.deviation = numberOr(jieguo(r, 10), kNaN);
    p.band = deviationBand(p.deviation);
    points.push_back(std::move(p));
}

std::optional<StructureOutline> readStructure(const ResultsTable& jieguo, int n, std::vector<ResultPoint>& points)
{
    StructureOutline s;
    s.row = n;
    s.station = jieguo(n + 1, 1);
    std::pair<double, double> at[7];
    bool whole = true;
    for (int j = 1; j <= 7; ++j) {
        const int r = n + j;
        const std::optional<double> X = cellNumber(jieguo(r, 4)), Y = cellNumber(jieguo(r, 5));
        if (!X || !Y) {
            whole = false;
            continue;
        }
        at[j - 1] = {*X, *Y};
        ResultPoint p;
        p.X = *X;
        p.Y = *Y;
        p.kind = ResultKind::StructurePoint;
        p.row = r;
        p.name = jieguo(r, 2);
        points.push_back(std::move(p));
    }
    if (!whole)
        return std::nullopt;
    // Rows: centre, left axis end, left back, left front, right axis end,
    // right back, right front.
    s.centreX = at[0].first, s.centreY = at[0].second;
    s.leftX = at[1].first, s.leftY = at[1].second;
    s.rightX = at[4].first, s.rightY = at[4].second;
    s.corners = {at[2], at[3], at[6], at[5]};
    return s;
}

// The cells of a group the reading depends on, as (row within the group,
// column): a group whose cells are all unchanged reads the same.
const std::vector<std::pair<int, int>>& cellsRead(ResultsLayout layout)
{
    static const std::vector<std::pair<int, int>> none;
    static const std::vector<std::pair<int, int>> measured{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 7}, {0, 10}};
    static const std::vector<std::pair<int, int>> stakes{{0, 1}, {0, 4}, {0, 5}, {0, 6}, {1, 2}, {1, 4},
                                                         {1, 5}, {1, 6}, {2, 2}, {2, 4}, {2, 5}, {2, 6}};
    static const std::vector<std::pair<int, int>> structures = [] {
        std::vector<std::pair<int, int>> cells{{1, 1}};
        for (int j = 1; j <= 7; ++j)
            for (int column : {2, 4, 5})
                cells.emplace_back(j, column);
        return cells;
    }();
    switch (layout) {
    case ResultsLayout::Measured: return measured;
    case ResultsLayout::Stakes: return stakes;
    case ResultsLayout::Structures: return structures;
    case ResultsLayout::None: break;
    }
    return none;
}

// A cell still holds the text it was read with.
bool sameCell(const QString& a, QStringView b)
{
    return QStringView(a) == b;
}

} // namespace

DeviationBand deviationBand(double d)
{
    if (!std::isfinite(d))
        return DeviationBand::Unknown;
    if (std::abs(d) <= kDeviationTolerance)
        return DeviationBand::Within;
    if (d < 0)
        return d >= -kDeviationLarge ? DeviationBand::NearerSmall : DeviationBand::NearerLarge;
    return d <= kDeviationLarge ? DeviationBand::BeyondSmall : DeviationBand::BeyondLarge;
}

QString deviationBandCaption(DeviationBand band)
{
    switch (band) {
    case DeviationBand::Within: return QStringLiteral("放样偏差 ±0.05 m 以内");
    case DeviationBand::NearerSmall: return QStringLiteral("偏内 0.05～0.5 m");
    case DeviationBand::NearerLarge: return QStringLiteral("偏内 0.5 m 以上");
    case DeviationBand::BeyondSmall: return QStringLiteral("偏外 0.05～0.5 m");
    case DeviationBand::BeyondLarge: return QStringLiteral("偏外 0.5 m 以上");
    case DeviationBand::Unknown: break;
    }
    return QStringLiteral("无偏差值");
}

QString resultReportLine(const ResultsTable& jieguo, ResultsLayout layout, int row)
{
    if (row < 1 || row > kResultRows)
        return {};
    const int lastColumn = layout == ResultsLayout::Measured ? 10 : layout == ResultsLayout::Structures ? 5 : 6;
    return reportLine(jieguo, row, lastColumn);
}

ResultsOverlay resultsOverlay(const ResultsTable& jieguo, const StationEquations& dl)
{
    ResultsReader reader;
    return reader.read(jieguo, dl);
}

const ResultsOverlay& ResultsReader::read(const ResultsTable& jieguo, const StationEquations& dl)
{
    const ResultsLayout layout = layoutOf(jieguo);
    QString equations;
    for (const StationEquation& e : dl.equations())
        equations += e.text() + u';';
    if (layout != overlay_.layout || equations != equations_) {
        cells_.clear();
        pointEnds_.clear();
        outlines_.clear();
        overlay_ = ResultsOverlay();
        overlay_.layout = ResultsLayout(-1);   // nothing read yet
        equations_ = equations;
    }
    const int rows = groupRows(layout);
    const std::vector<std::pair<int, int>>& used = cellsRead(layout);
    const std::size_t stride = used.size();
    // Most readings find nothing changed: a pass of comparisons says so
    // before anything is copied.
    if (layout == overlay_.layout && stride > 0) {
        std::size_t k = 0;
        bool same = true;
        for (int g = 1; same && g + rows - 1 <= kResultRows && !jieguo(g, 1).isEmpty(); g += rows, ++k) {
            same = k < pointEnds_.size();
            for (std::size_t i = 0; same && i < stride; ++i)
                same = sameCell(cells_[k * stride + i], jieguo.view(g + used[i].first, used[i].second));
        }
        if (same && k == pointEnds_.size()) {
            changed_ = false;
            return overlay_;
        }
    }
    changed_ = true;
    ResultsOverlay next;
    next.layout = layout;
    next.points.reserve(overlay_.points.size());
    std::vector<std::size_t> ends;
    std::vector<std::optional<StructureOutline>> outlines;
    std::size_t k = 0;
    for (int g = 1; layout != ResultsLayout::None && g + rows - 1 <= kResultRows && !jieguo(g, 1).isEmpty();
         g += rows, ++k) {
        const std::size_t at = k * stride;
        bool same = k < pointEnds_.size() && at + stride <= cells_.size();
        for (std::size_t i = 0; same && i < stride; ++i)
            same = sameCell(cells_[at + i], jieguo.view(g + used[i].first, used[i].second));
        std::optional<StructureOutline> outline;
        if (same) {
            const std::size_t begin = k == 0 ? 0 : pointEnds_[k - 1];
            next.points.insert(next.points.end(), overlay_.points.begin() + std::ptrdiff_t(begin),
                               overlay_.points.begin() + std::ptrdiff_t(pointEnds_[k]));
            if (k < outlines_.size())
                outline = outlines_[k];
        } else {
            if (at + stride > cells_.size())
                cells_.resize(at + stride);
            for (std::size_t i = 0; i < stride; ++i)
                cells_[at + i] = jieguo(g + used[i].first, used[i].second);
            switch (layout) {
            case ResultsLayout::Stakes: readStakes(jieguo, g, dl, next.points); break;
            case ResultsLayout::Measured: readMeasured(jieguo, g, dl, next.points); break;
            case ResultsLayout::Structures: outline = readStructure(jieguo, g, next.points); break;
            case ResultsLayout::None: break;
            }
        }
        ends.push_back(next.points.size());
        if (layout == ResultsLayout::Structures)
            outlines.push_back(outline);
        if (outline)
            next.structures.push_back(*outline);
    }
    cells_.resize(k * stride);
    pointEnds_ = std::move(ends);
    outlines_ = std::move(outlines);
    overlay_ = std::move(next);
    return overlay_;
}

} // namespace quarvane
