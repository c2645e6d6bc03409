#include "inverse/coordinate_file.h"

#include "route/design_table.h"
#include "route/route_extent.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/user_error.h"


#include <cmath>
#include <optional>

namespace quarvane {

PointLine splitPointLine(const QString& line)
{
    PointLine p;
    const qsizetype first = line.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
    if (second < 0) {
        p.problem = QStringLiteral("分不出X和Y（至少要有“点名,X,Y”三项）");
        return p;
    }
    p.name = line.left(first);
    p.X = line.mid(first + 1, second - first - 1);
    const QStringView rest = QStringView(line).mid(second + 1);
    const qsizetype third = rest.indexOf(u',');
    if (third < 0) {
        p.Y = rest.toString();
        p.H = QStringLiteral("000");
    } else {
        p.Y = rest.left(third).toString();
        const QStringView after = rest.mid(third + 1);
        const qsizetype fourth = after.indexOf(u',');
        p.H = (fourth < 0 ? after : after.left(fourth)).toString();
    }
    if (!(p.x = fullNumber(p.X)))
        p.problem = QStringLiteral("X坐标“%1”不是数字").arg(p.X.trimmed());
    else if (!(p.y = fullNumber(p.Y)))
        p.problem = QStringLiteral("Y坐标“%1”不是数字").arg(p.Y.trimmed());
    else if (!(p.h = fullNumber(p.H)))
        p.problem = QStringLiteral("高程“%1”不是数字").arg(p.H.trimmed());
    else if (!p.H.isEmpty() && p.H[0].isSpace() && p.H[0] != u' ' && p.H[0] != u'\t')
        p.h = lenientNumber(p.H);   // the computation skips only blanks: this leading space ends its number
    return p;
}

QString CoordinateRun::summary(int maxListed) const
{
    QString text = QStringLiteral("读入%1个点。").arg(read);
    if (swappedFar > 0)
        text += QStringLiteral("\n%1个点离线路很远；若把X、Y对调，它们都在线路附近：文件的坐标顺序可能弄反了"
                               "（本程序的测点文件为 点名,X,Y,高程；CASS .dat 为 点名,编码,Y,X,H）。")
                    .arg(swappedFar);
    if (notRecorded > 0)
        text += QStringLiteral("\n结果表最多%1个点，其后的%2个点未记录。").arg(kResultRows).arg(notRecorded);
    if (!outside.empty()) {
        // The first few name the others well enough: a file far from the
        // route has them all outside.
        constexpr std::size_t kOutsideListed = 30;
        QStringList numbers;
        for (std::size_t k = 0; k < outside.size() && k < kOutsideListed; ++k)
            numbers.append(QStringLiteral("第%1点").arg(outside[k]));
        if (outside.size() > kOutsideListed)
            numbers.last() += QStringLiteral("等");
        text += QStringLiteral("\n其中%1个点的垂足在线路范围%2以外：%3。").arg(outside.size()).arg(extent, numbers.join(u'、'))
            + extrapolatedNote();
    }
    if (!skipped.empty()) {
        text += QStringLiteral("\n跳过%1行：").arg(skipped.size());
        int listed = 0;
        for (const SkippedLine& s : skipped) {
            if (listed++ == maxListed) {
                text += QStringLiteral("\n……另有%1行").arg(int(skipped.size()) - maxListed);
                break;
            }
            text += QStringLiteral("\n第%1行：%2").arg(s.lineNumber).arg(s.reason);
        }
    }
    return text;
}

QStringList readPointFile(const QString& path)
{
    return decodePointLines(readFileWhole(path), shownPath(path));
}


QStringList decodePointLines(const QByteArray& bytes, const QString& shownName)
{
    return decodeMarkedOrGbkLines(bytes, shownName);
}

namespace {

// True when the point (X north, Y east) lies near the route: its foot on
// the centre line inside the route, its offset below kNearOffset.
bool nearRoute(double X, double Y, RouteTables& tables, const std::optional<RouteExtent>& extent,
               InverseState& state)
{
    try {
        const StationOffsetValues r = stationAndOffsetValues(X, Y, 0, tables, state);
        return std::abs(r.W) < kNearOffset && (!extent || extent->contains(r.P));
    } catch (const UserError&) {
        return false;
    }
}

// The point a line gave, its results and the line's texts, kept to show
// the last point recorded.
struct ShownPoint {
    QString X, Y, H;
    StationOffsetValues values;
};

} // namespace

CoordinateRun runCoordinateLines(const QStringList& lines, MeasuredPoint& screen, Workspace& w,
                                 InverseState& state, PointSplitter split)
{
    CoordinateRun run;
    run.lines = int(lines.size());
    if (!tableLoaded(w.tables.yaosup))
        throw UserError(QStringLiteral("没有载入平曲线参数：请先在“选择线路”中选中线路并按“确定”。"));
    // The route's extent does not change while its points are computed:
    // it is worked out once, not for every point.
    const std::optional<RouteExtent> extent = routeExtent(w.tables);
    if (extent)
        run.extent = extent->text();
    int n = firstFreeRow(w.jieguo);
    w.list.List1.reserve(qsizetype(n) + lines.size());
    std::optional<ShownPoint> last;
    int farPoints = 0;
    bool swappedNear = true;
    InverseState swappedState;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        const PointLine p = split(line);
        if (!p.problem.isEmpty()) {
            run.skipped.push_back({int(i + 1), p.problem});
            continue;
        }
        if (n > kResultRows) {
            ++run.notRecorded;
            continue;
        }
        double X = 0, Y = 0;
        bool read = false;   // X and Y are numbers
        // A far point is tried again with X and Y swapped, in a state of its
        // own so the section row the file's points carry over stays theirs;
        // one far point that is no nearer swapped ends the trying.
        auto far = [&] {
            ++farPoints;
            if (swappedNear)
                swappedNear = read && nearRoute(Y, X, w.tables, extent, swappedState);
        };
        StationOffsetValues values;
        try {
            // What 计 算 and 确 定 do with the point typed into the grid.
            X = p.x ? *p.x : measuredCoordinate(p.X, "X");
            Y = p.y ? *p.y : measuredCoordinate(p.Y, "Y");
            read = true;
            values = stationAndOffsetValues(X, Y, p.h ? *p.h : lenientNumber(p.H), w.tables, state);
            recordMeasured(w, n, p.X, p.Y, p.H, values);
        } catch (const UserError& e) {
            run.skipped.push_back({int(i + 1), e.message()});
            far();   // among them the points without a foot on the route
            continue;
        }
        w.jieguo(n, 0) = p.name;
        if (std::abs(values.offset.shown) > kFarOffset)
            far();
        if (extent && !extent->contains(values.P))
            run.outside.push_back(n);
        last = ShownPoint{p.X, p.Y, p.H, values};
        ++n;
        ++run.read;
    }
    // The grid shows the last point recorded.
    if (last)
        screen.show(last->X, last->Y, last->H, last->values, w.tables);
    if (farPoints > 0 && swappedNear)
        run.swappedFar = farPoints;
    return run;
}

} // namespace quarvane
