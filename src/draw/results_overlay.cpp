#include "draw/results_overlay.h"

#include "stakeout/report.h"
#include "text/number_text.h"
#include "text/user_error.h"

namespace quarvane {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double numberOr(const QString& text, double otherwise)
{
    const std::optional<double> n = fullNumber(text);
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

void readStakes(const ResultsTable& jieguo, const StationEquations& dl, ResultsOverlay& o)
{
    for (int g = 1; g + 2 <= kResultRows && !jieguo(g, 1).isEmpty(); g += 3) {
        const double station = stationOf(jieguo(g, 1), dl);
        for (int r = g; r < g + 3; ++r) {
            const std::optional<double> X = fullNumber(jieguo(r, 4)), Y = fullNumber(jieguo(r, 5));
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
            o.points.push_back(std::move(p));
        }
    }
}

void readMeasured(const ResultsTable& jieguo, const StationEquations& dl, ResultsOverlay& o)
{
    o.points.reserve(std::size_t(jieguo.usedRows()));
    for (int r = 1; r <= kResultRows && !jieguo(r, 1).isEmpty(); ++r) {
        const std::optional<double> X = fullNumber(jieguo(r, 2)), Y = fullNumber(jieguo(r, 3));
        if (!X || !Y)
            continue;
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
        o.points.push_back(std::move(p));
    }
}

void readStructures(const ResultsTable& jieguo, ResultsOverlay& o)
{
    for (int n = 1; n + 7 <= kResultRows && !jieguo(n, 1).isEmpty(); n += 8) {
        StructureOutline s;
        s.row = n;
        s.station = jieguo(n + 1, 1);
        std::pair<double, double> at[7];
        bool whole = true;
        for (int j = 1; j <= 7; ++j) {
            const int r = n + j;
            const std::optional<double> X = fullNumber(jieguo(r, 4)), Y = fullNumber(jieguo(r, 5));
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
            o.points.push_back(std::move(p));
        }
        if (!whole)
            continue;
        // Rows: centre, left axis end, left back, left front, right axis
        // end, right back, right front.
        s.centreX = at[0].first, s.centreY = at[0].second;
        s.leftX = at[1].first, s.leftY = at[1].second;
        s.rightX = at[4].first, s.rightY = at[4].second;
        s.corners = {at[2], at[3], at[6], at[5]};
        o.structures.push_back(std::move(s));
    }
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
    ResultsOverlay o;
    o.layout = layoutOf(jieguo);
    switch (o.layout) {
    case ResultsLayout::Stakes: readStakes(jieguo, dl, o); break;
    case ResultsLayout::Measured: readMeasured(jieguo, dl, o); break;
    case ResultsLayout::Structures: readStructures(jieguo, o); break;
    case ResultsLayout::None: break;
    }
    return o;
}

} // namespace quarvane
