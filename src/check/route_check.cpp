#include "check/route_check.h"

#include "check/curve_elements.h"
#include "geometry/angles.h"
#include "geometry/key_stations.h"
#include "text/station.h"
#include "route/route_extent.h"
#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/user_error.h"

#include <algorithm>
#include <cmath>

namespace quarvane {
namespace {

// Columns of a horizontal record.
enum PinColumn {
    cC = 2, cLs1 = 3, cR1Ls1 = 4, cR2Ls1 = 5, cLs2 = 6, cR1Ls2 = 7, cR2Ls2 = 8,
    cT1 = 9, cT2 = 10, cQ = 11, cR = 12, cZ = 13, cO = 14, cE = 15, cF = 16,
};

QString lengthText(double metres) { return plainNumber(roundDecimals(metres, 6, HalfRule::ToEven)); }

QString millimetres(double metres)
{
    return QStringLiteral("%1 mm").arg(fixedText(std::fabs(metres) * 1000, 1));
}

QString arcSeconds(double degrees)
{
    return QStringLiteral("%1″").arg(fixedText(std::fabs(degrees) * 3600, 1));
}

class Findings {
public:
    Findings(std::vector<Finding>& out, const DesignTable& table, const StationEquations& dl)
        : out_(out), table_(table), dl_(dl), stations_(stationColumns(table.kind()))
    {
    }

    void add(int row, int column, QString typed, QString agreeing, QString what,
             Finding::Severity severity = Finding::Severity::Error)
    {
        out_.push_back({severity, table_.kind(), row, column, std::move(typed), std::move(agreeing), std::move(what)});
    }

    // A cell as the surveyor typed it. A station cell holds continuous
    // distance once the route has equations: it is shown as the documents
    // print it, as it was typed.
    QString typed(int row, int column) const
    {
        if (isStation(column))
            return dl_.notation(table_.kind() == TableKind::Lbp ? table_.leadingNumber(row, column)
                                                                : table_.number(row, column));
        return table_(row, column).trimmed();
    }

    // A length or station off by more than 1 mm.
    void length(int row, int column, double agreeing, const QString& from)
    {
        const double typedValue = table_.number(row, column);
        const double d = typedValue - agreeing;
        if (std::fabs(d) > kLengthTolerance + 1e-9)
            add(row, column, typed(row, column), isStation(column) ? dl_.notation(agreeing) : lengthText(agreeing),
                QStringLiteral("%1（相差 %2）").arg(from, millimetres(d)));
    }

    // An angle off by more than 1 second, whole turns aside.
    void angle(int row, int column, double agreeingDegrees, const QString& from)
    {
        const double d = reducedDegrees(table_.packedDegrees(row, column) - agreeingDegrees);
        if (std::fabs(d) > kAngleTolerance + 1e-9)
            add(row, column, typed(row, column), packedText(agreeingDegrees),
                QStringLiteral("%1（相差 %2）").arg(from, arcSeconds(d)));
    }

private:
    bool isStation(int column) const
    {
        return !dl_.empty() && std::find(stations_.begin(), stations_.end(), column) != stations_.end();
    }

    std::vector<Finding>& out_;
    const DesignTable& table_;
    const StationEquations& dl_;
    std::vector<int> stations_;
};

// What the derivation of the horizontal table gives, as numbers.
struct PinDerivation {
    struct Record {
        std::optional<double> C, O, Z;          // degrees, degrees, metres
        std::optional<CurveElements> elements;
        double R = 0;                           // the arc radius the engine uses
        std::optional<double> tangentAfter;     // straight from this curve's end to the next curve's start
    };
    std::vector<Record> records;   // index 0 is row 1
};

PinDerivation derivePin(const DesignTable& t)
{
    const int n = t.records();
    PinDerivation out;
    out.records.resize(std::size_t(n));
    auto rec = [&](int row) -> PinDerivation::Record& { return out.records[std::size_t(row - 1)]; };

    // Azimuth and length of the line from each IP to the next.
    std::vector<std::optional<double>> az(std::size_t(n + 1));
    std::vector<double> D(std::size_t(n + 1), 0.0);
    for (int k = 1; k < n; ++k) {
        const double dx = t.number(k + 1, cE) - t.number(k, cE), dy = t.number(k + 1, cF) - t.number(k, cF);
        D[std::size_t(k)] = std::hypot(dx, dy);
        if (D[std::size_t(k)] > 0)
            az[std::size_t(k)] = azimuthDegrees(t.number(k, cE), t.number(k, cF), t.number(k + 1, cE), t.number(k + 1, cF));
    }
    for (int k = 1; k <= n; ++k) {
        PinDerivation::Record& r = rec(k);
        r.O = k == 1 ? std::optional<double>(t.packedDegrees(1, cO)) : az[std::size_t(k - 1)];
        if (k == n)
            r.C = t.packedDegrees(k, cC);
        else if (r.O && az[std::size_t(k)])
            r.C = reducedDegrees(*az[std::size_t(k)] - *r.O);
        CurveShape shape;
        shape.R1Ls1 = t.number(k, cR1Ls1);
        shape.R = shape.R1Ls1 == 0 ? t.number(k, cR) : t.number(k, cR2Ls1);
        shape.Ls1 = t.number(k, cLs1);
        shape.Ls2 = t.number(k, cLs2);
        shape.R1Ls2 = t.number(k, cR1Ls2);
        shape.R2Ls2 = t.number(k, cR2Ls2);
        r.R = shape.R;
        if (r.C) {
            shape.deflectionDegrees = *r.C;
            r.elements = curveElements(shape);
        }
    }
    // Stations: from the first record's on, each curve's end plus the
    // straight to the next curve's start.
    for (int k = 1; k <= n; ++k) {
        PinDerivation::Record& r = rec(k);
        if (k == 1)
            r.Z = t.number(1, cZ);
        if (k == n)
            break;
        PinDerivation::Record& next = rec(k + 1);
        if (r.elements && next.elements && az[std::size_t(k)]) {
            r.tangentAfter = D[std::size_t(k)] - r.elements->T2 - next.elements->T1;
            if (r.Z)
                next.Z = *r.Z + r.elements->length + *r.tangentAfter;
        }
    }
    return out;
}

void checkPin(const DesignTable& t, const StationEquations& dl, std::vector<Finding>& out)
{
    Findings f(out, t, dl);
    const PinDerivation d = derivePin(t);
    const QString fromCoordinates = QStringLiteral("由交点坐标推算");
    const QString fromShape = QStringLiteral("由转角、半径和缓和曲线推算");
    for (int k = 1; k <= t.records(); ++k) {
        const PinDerivation::Record& r = d.records[std::size_t(k - 1)];
        if (k < t.records() && t.number(k, cE) == t.number(k + 1, cE) && t.number(k, cF) == t.number(k + 1, cF))
            f.add(k + 1, cE, f.typed(k + 1, cE), QString(),
                  QStringLiteral("交点与第%1行的交点重合，两交点之间没有方向。").arg(k));
        if (k < t.records() && r.C)
            f.angle(k, cC, *r.C, fromCoordinates);
        if (k > 1 && r.O)
            f.angle(k, cO, *r.O, QStringLiteral("由前后交点坐标推算"));

        // Spirals meet the arc at its radius.
        const bool partialEntry = t.number(k, cR1Ls1) != 0;
        if (t.number(k, cLs1) > 0 && std::fabs(t.number(k, cR2Ls1) - t.number(k, cR)) > kLengthTolerance) {
            if (partialEntry)
                f.length(k, cR, t.number(k, cR2Ls1),
                         QStringLiteral("不完整的第一缓和曲线在圆曲线端的半径即圆曲线半径，计算用“第一缓曲终点半径”"));
            else
                f.length(k, cR2Ls1, t.number(k, cR), QStringLiteral("完整的第一缓和曲线终点半径应等于圆曲线半径"));
        }
        if (t.number(k, cLs2) > 0 && r.R > 0)
            f.length(k, cR1Ls2, r.R, QStringLiteral("第二缓和曲线起点半径应等于圆曲线半径"));

        if (!r.C)
            continue;
        if (!r.elements) {
            f.add(k, cC, f.typed(k, cC), QString(),
                  QStringLiteral("转角、半径和缓和曲线不能组成曲线（半径为0、不完整缓和曲线无长度或两端半径不合），"
                                 "无法推算切线长和圆曲线长。"));
            continue;
        }
        const CurveElements& e = *r.elements;
        if (e.q < -kLengthTolerance) {
            f.add(k, cQ, f.typed(k, cQ), lengthText(e.q),
                  QStringLiteral("两段缓和曲线的转角之和（%1）大于曲线转角：缓和曲线过长或转角有误。")
                      .arg(degreeText((e.beta1 + e.beta2) / AA)));
        } else {
            f.length(k, cQ, e.q, fromShape);
        }
        f.length(k, cT1, e.T1, fromShape);
        f.length(k, cT2, e.T2, fromShape);
        if (k > 1 && r.Z)
            f.length(k, cZ, *r.Z, QStringLiteral("由上一曲线终点桩号加两曲线间直线长推算"));
        if (r.tangentAfter && *r.tangentAfter < -kLengthTolerance)
            f.add(k + 1, cT1, f.typed(k + 1, cT1), QString(),
                  QStringLiteral("与第%1行的曲线重叠：两交点间距小于第%1行的第二切线长与本行的第一切线长之和，"
                                 "两曲线之间的直线长为 %2 m。")
                      .arg(k)
                      .arg(fixedText(*r.tangentAfter, 3)));
    }
}

void checkShu(const DesignTable& t, const StationEquations& dl, std::vector<Finding>& out)
{
    Findings f(out, t, dl);
    const int n = t.records();
    std::vector<std::optional<double>> grade(std::size_t(n + 1));   // from VIP k to VIP k+1, %
    for (int k = 1; k < n; ++k) {
        const double run = t.number(k + 1, 2) - t.number(k, 2);
        if (run <= 0) {
            f.add(k + 1, 2, f.typed(k + 1, 2), QString(),
                  QStringLiteral("变坡点桩号与第%1行相同：变坡点须按桩号递增。").arg(k));
            continue;
        }
        grade[std::size_t(k)] = (t.number(k + 1, 3) - t.number(k, 3)) / run * 100;
    }
    const QString fromElevations = QStringLiteral("由前后变坡点的桩号和高程推算");
    for (int k = 1; k <= n; ++k) {
        // A grade is off when it misses the next VIP's elevation by more
        // than 1 mm over its run.
        auto checkGrade = [&](int column, int other) {
            const auto& g = grade[std::size_t(column == 8 ? k : k - 1)];
            if (!g)
                return;
            const double run = std::fabs(t.number(other, 2) - t.number(k, 2));
            const double miss = (t.number(k, column) - *g) / 100 * run;
            if (std::fabs(miss) > kLengthTolerance + 1e-9)
                f.add(k, column, f.typed(k, column), plainNumber(roundDecimals(*g, 6, HalfRule::ToEven)),
                      QStringLiteral("%1（按此坡度，第%2行变坡点高程相差 %3）").arg(fromElevations).arg(other).arg(millimetres(miss)));
        };
        if (k > 1)
            checkGrade(7, k - 1);
        if (k < n)
            checkGrade(8, k + 1);

        const double r = t.number(k, 4), T1 = t.number(k, 5);
        const double i1 = k > 1 && grade[std::size_t(k - 1)] ? *grade[std::size_t(k - 1)] : t.number(k, 7);
        const double i2 = k < n && grade[std::size_t(k)] ? *grade[std::size_t(k)] : t.number(k, 8);
        const double agreeingT = r * std::fabs(i1 - i2) / 200;
        f.length(k, 5, agreeingT, QStringLiteral("由半径和前后坡度推算 T = R·|i1 − i2|/200"));
        if (std::fabs(t.number(k, 6) - T1) > kLengthTolerance)
            f.add(k, 6, f.typed(k, 6), f.typed(k, 5),
                  QStringLiteral("切线长T2与T1不同：计算在变坡点两侧都用T1。"), Finding::Severity::Note);
        if (k > 1) {
            const double gap = (t.number(k, 2) - T1) - (t.number(k - 1, 2) + t.number(k - 1, 5));
            if (gap < -kLengthTolerance)
                f.add(k, 5, f.typed(k, 5), QString(),
                      QStringLiteral("竖曲线与第%1行的竖曲线重叠 %2 m。").arg(k - 1).arg(fixedText(-gap, 3)));
        }
    }
}

void checkCho(const DesignTable& t, const StationEquations& dl, std::vector<Finding>& out)
{
    Findings f(out, t, dl);
    if (t.records() == 0)
        return;
    for (int start : {2, 6}) {
        // A carriageway ends at its first row after row 1 whose start
        // station, start slope and end station add up to 0.
        int last = 1;
        while (last < t.records()
               && t.number(last + 1, start) + t.number(last + 1, start + 1) + t.number(last + 1, start + 2) != 0)
            ++last;
        const QString side = start == 2 ? QStringLiteral("左幅") : QStringLiteral("右幅");
        for (int k = 1; k <= last; ++k) {
            const double s = t.number(k, start), e = t.number(k, start + 2);
            if (e <= s && !(k == 1 && s == 0 && e == 0 && t.number(k, start + 1) == 0))
                f.add(k, start + 2, f.typed(k, start + 2), QString(),
                      QStringLiteral("%1变坡段的终点桩号不大于起点桩号（%2）。").arg(side, f.typed(k, start)));
            if (k > 1 && s < t.number(k - 1, start + 2) - kLengthTolerance)
                f.add(k, start, f.typed(k, start), f.typed(k - 1, start + 2),
                      QStringLiteral("%1变坡段与第%2行重叠：起点桩号应不小于第%2行的终点桩号。").arg(side).arg(k - 1));
        }
    }
}

void checkLbp(const DesignTable& t, const StationEquations& dl, std::vector<Finding>& out)
{
    Findings f(out, t, dl);
    for (int k = 1; k <= t.records(); ++k) {
        const double s = t.leadingNumber(k, 2), e = t.leadingNumber(k, 3);
        if (e <= s)
            f.add(k, 3, f.typed(k, 3), QString(), QStringLiteral("段落终点桩号不大于起点桩号（%1）。").arg(f.typed(k, 2)));
        if (k > 1) {
            const double before = t.leadingNumber(k - 1, 3);
            if (std::fabs(s - before) > kLengthTolerance)
                f.add(k, 2, f.typed(k, 2), f.typed(k - 1, 3),
                      s > before ? QStringLiteral("与第%1行之间有 %2 m 的空当：起点桩号应等于上一段的终点桩号。")
                                       .arg(k - 1)
                                       .arg(fixedText(s - before, 3))
                                 : QStringLiteral("与第%1行重叠 %2 m：起点桩号应等于上一段的终点桩号。")
                                       .arg(k - 1)
                                       .arg(fixedText(before - s, 3)));
        }
        for (int column : {14, 15}) {
            const double v = t.leadingNumber(k, column);
            if (!(v >= 1 && v <= 5 && v == std::floor(v)))
                f.add(k, column, f.typed(k, column), QStringLiteral("1～5"), QStringLiteral("边坡级数只能是1到5的整数。"));
        }
        for (int column : {16, 17}) {
            const double v = t.leadingNumber(k, column);
            if (v != 1 && v != 2)
                f.add(k, column, f.typed(k, column), QStringLiteral("1或2"),
                      QStringLiteral("加宽方式只能是1（线性）或2（高次）。"));
        }
    }
}

// The station equations against the horizontal curves and the route's
// ends. The loader already refuses equations out of order or overlapping;
// what is left is where each break lies. Designers keep breaks out of
// transition curves, where the curvature changes along the stakes: a break
// there is noted, since the documents may still put it there, and so is a
// break outside the stretch the tables describe, which no stake reaches.
void checkEquations(const RouteTables& tables, std::vector<Finding>& out)
{
    const StationEquations& dl = tables.dl;
    if (dl.empty())
        return;
    constexpr int cBack = 2;
    const std::optional<RouteExtent> extent = routeExtent(tables);
    for (const StationEquation& e : dl.equations()) {
        const double at = dl.continuous({e.back, false});
        const QString typed = stationNotation(e.back);
        auto note = [&](const QString& what) {
            out.push_back({Finding::Severity::Note, TableKind::Dl, e.row, cBack, typed, QString(), what});
        };
        for (int k = 1; k <= tables.yaosup.records(); ++k) {
            const std::vector<KeyStation> keys = curveKeyStations(tables.yaosup, k);
            for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
                const bool spiral = keys[i].name == QLatin1String("ZH") || keys[i + 1].name == QLatin1String("HZ");
                if (spiral && at > keys[i].station + kLengthTolerance && at < keys[i + 1].station - kLengthTolerance)
                    note(QStringLiteral("断链 %1 位于第%2交点的缓和曲线内（%3 %4～%5 %6），请核对设计文件。")
                             .arg(e.text())
                             .arg(tables.yaosup(k, 1).trimmed().isEmpty() ? QString::number(k)
                                                                          : tables.yaosup(k, 1).trimmed())
                             .arg(keys[i].name, dl.notation(keys[i].station), keys[i + 1].name,
                                  dl.notation(keys[i + 1].station)));
            }
        }
        if (extent && !extent->contains(at))
            note(QStringLiteral("断链 %1 在线路范围（%2～%3）之外，不影响任何桩。")
                     .arg(e.text(), dl.notation(extent->first), dl.notation(extent->last)));
    }
}

} // namespace

QString findingText(const Finding& x)
{
    const TableKindInfo& info = tableInfo(x.table);
    QString text = x.column > 0 ? QStringLiteral("%1第%2行“%3”").arg(info.title).arg(x.row).arg(info.captions[x.column - 1])
                                : QStringLiteral("%1第%2行").arg(info.title).arg(x.row);
    text += x.isNote() ? QStringLiteral("（提示）：") : QStringLiteral("：");
    if (!x.agreeing.isEmpty())
        text += QStringLiteral("填写 %1，与其余数据相符的值为 %2。")
                    .arg(x.typed.isEmpty() ? QStringLiteral("（空）") : x.typed, x.agreeing);
    text += x.what;
    if (!text.endsWith(u'。'))
        text += u'。';
    return text;
}

std::vector<DerivedPinRecord> derivePinRecords(const DesignTable& yaosup)
{
    const PinDerivation d = derivePin(yaosup);
    std::vector<DerivedPinRecord> out(d.records.size());
    for (std::size_t i = 0; i < d.records.size(); ++i) {
        const PinDerivation::Record& r = d.records[i];
        DerivedPinRecord& o = out[i];
        const bool last = i + 1 == d.records.size();
        if (r.C && !last)
            o.C = packedText(*r.C);
        if (r.O && i > 0)
            o.O = packedText(*r.O);
        if (r.Z && i > 0)
            o.Z = lengthText(*r.Z);
        if (r.elements) {
            o.T1 = lengthText(r.elements->T1);
            o.T2 = lengthText(r.elements->T2);
            o.q = lengthText(r.elements->q);
        }
    }
    return out;
}

std::vector<Finding> checkRoute(const RouteTables& tables)
{
    std::vector<Finding> out;
    auto guarded = [&](const DesignTable& table,
                       void (*check)(const DesignTable&, const StationEquations&, std::vector<Finding>&)) {
        try {
            check(table, tables.dl, out);
        } catch (const UserError& e) {
            // A cell that is not a number stops the check of its table.
            out.push_back({Finding::Severity::Error, table.kind(), 0, 0, QString(), QString(), e.message()});
        }
    };
    guarded(tables.yaosup, checkPin);
    guarded(tables.yaosus, checkShu);
    guarded(tables.yaosuc, checkCho);
    guarded(tables.yaosul, checkLbp);
    try {
        checkEquations(tables, out);
    } catch (const UserError& e) {
        out.push_back({Finding::Severity::Error, TableKind::Pin, 0, 0, QString(), QString(), e.message()});
    }
    return out;
}

int errorCount(const std::vector<Finding>& findings)
{
    int n = 0;
    for (const Finding& x : findings)
        n += x.isNote() ? 0 : 1;
    return n;
}

QStringList findingLines(const std::vector<Finding>& findings)
{
    if (findings.empty())
        return {QStringLiteral("线路检查未发现问题：各参数表前后一致。")};
    QStringList lines;
    int k = 0;
    for (const Finding& x : findings)
        lines.append(QStringLiteral("%1. ").arg(++k) + (x.row == 0 ? x.what : findingText(x)));
    return lines;
}

} // namespace quarvane
