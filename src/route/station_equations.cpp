#include "route/station_equations.h"

#include "route/design_table.h"
#include "text/fields.h"
#include "text/number_text.h"
#include "text/station.h"
#include "text/user_error.h"


#include <algorithm>
#include <cmath>

namespace quarvane {

QString equationExtension() { return tableInfo(TableKind::Dl).extension; }
QString equationTemplateName() { return tableInfo(TableKind::Dl).templateName; }
QString equationTableTitle() { return tableInfo(TableKind::Dl).title; }
const QStringList& equationCaptions() { return tableInfo(TableKind::Dl).captions; }

namespace {

// The largest magnitude a station may have, as for the other tables.
constexpr double kLargestStation = 1e10;

bool isMark(QChar c)
{
    return c == QChar(kRepeatMark) || c == QChar(u'’') || c == QChar(u'′');
}

// The millimetre a station is shown with (station notation's own rounding).
double shownMillimetre(double station)
{
    return roundDecimals(station, 3, HalfRule::AwayFromZero);
}

QString cellName(int row, int field)
{
    return QStringLiteral("%1第%2行“%3”").arg(equationTableTitle()).arg(row).arg(equationCaptions()[field - 1]);
}

} // namespace

std::optional<DisplayedStation> readDisplayedStation(QStringView text)
{
    QStringView t = text.trimmed();
    DisplayedStation result;
    if (!t.isEmpty() && isMark(t.back())) {
        result.repeated = true;
        t.chop(1);
        t = t.trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    if (t.front() == u'K' || t.front() == u'k') {
        // K<km>+<metres>: the kilometres whole digits (negative before the
        // origin), the metres digits with an optional decimal part.
        const qsizetype plus = t.indexOf(u'+');
        if (plus < 0)
            return std::nullopt;
        const QStringView kmText = t.sliced(1, plus - 1), metresText = t.sliced(plus + 1);
        auto digitsAt = [](QStringView d) {
            return !d.isEmpty() && std::all_of(d.begin(), d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        };
        const qsizetype point = metresText.indexOf(u'.');
        if (!digitsAt(kmText.startsWith(u'-') ? kmText.sliced(1) : kmText)
            || !digitsAt(point < 0 ? metresText : metresText.first(point))
            || (point >= 0 && !metresText.sliced(point + 1).isEmpty() && !digitsAt(metresText.sliced(point + 1))))
            return std::nullopt;
        const std::optional<double> km = fullNumber(kmText);
        const std::optional<double> metres = fullNumber(metresText);
        if (!km || !metres)
            return std::nullopt;
        result.station = *km * 1000.0 + *metres;
    } else {
        const std::optional<double> number = fullNumber(t);
        if (!number)
            return std::nullopt;
        result.station = *number;
    }
    if (!std::isfinite(result.station))
        return std::nullopt;
    return result;
}

QString displayedNotation(const DisplayedStation& station)
{
    QString text = stationNotation(station.station);
    if (station.repeated)
        text += QChar(kRepeatMark);
    return text;
}

QString displayedCellText(const DisplayedStation& station)
{
    QString text = plainNumber(station.station);
    if (station.repeated)
        text += QChar(kRepeatMark);
    return text;
}

QString StationEquation::text() const
{
    return stationNotation(back) + u'=' + stationNotation(ahead);
}

StationEquations StationEquations::fromEquations(std::vector<StationEquation> equations)
{
    for (std::size_t i = 0; i < equations.size(); ++i) {
        const StationEquation& e = equations[i];
        if (e.back == e.ahead)
            throw UserError(QStringLiteral("%1第%2行的断链前桩号与断链后桩号相同（%3），不是断链：请删除这一行或改正桩号。")
                                .arg(equationTableTitle())
                                .arg(e.row)
                                .arg(stationNotation(e.back)));
        if (i == 0)
            continue;
        const StationEquation& before = equations[i - 1];
        // The stretch between two breaks must have a length: the back
        // station lies after the ahead station of the equation before.
        if (!(e.back > before.ahead))
            throw UserError(QStringLiteral("%1（%2）不在第%3行的断链后桩号（%4）之后：断链须按桩号从小到大排列，"
                                           "两处断链之间的路段长度须大于0。")
                                .arg(cellName(e.row, 2), stationNotation(e.back))
                                .arg(before.row)
                                .arg(stationNotation(before.ahead)));
        const double lowest = std::min(e.back, e.ahead);
        const double highest = std::max(before.back, before.ahead);
        if (lowest < highest)
            throw UserError(QStringLiteral("%1第%2行的断链%3与第%4行的断链%5重叠：长链的重复段和短链的空缺段"
                                           "不能与前一处断链的桩号交叠。")
                                .arg(equationTableTitle())
                                .arg(e.row)
                                .arg(e.text())
                                .arg(before.row)
                                .arg(before.text()));
    }
    StationEquations result;
    double offset = 0;
    for (const StationEquation& e : equations) {
        result.breaks_.push_back(e.back + offset);
        offset += e.back - e.ahead;
        result.offsets_.push_back(offset);
    }
    result.equations_ = std::move(equations);
    return result;
}

StationEquations StationEquations::fromTableLines(const QStringList& lines, const QString& shownName)
{
    const int records = tableRecordCount(lines, shownName, QStringLiteral("断链表文件"), QStringLiteral("断链表"));
    std::vector<StationEquation> equations;
    for (int row = 1; row <= records; ++row) {
        const QStringList fields = recordFields(lines[row], kEquationFieldCount);
        auto station = [&](int field) {
            const QString text = fields[field - 1].trimmed();
            if (text.isEmpty())
                throw UserError(QStringLiteral("%1是空的：每处断链须写明断链前桩号和断链后桩号。").arg(cellName(row, field)));
            const std::optional<DisplayedStation> s = readDisplayedStation(text);
            if (!s)
                throw UserError(QStringLiteral("%1“%2”不是桩号：应写作K3+150.000或3150。")
                                    .arg(cellName(row, field), shownText(text)));
            if (s->repeated)
                throw UserError(QStringLiteral("%1“%2”带有重复段标记“'”：断链表中的桩号不带标记。")
                                    .arg(cellName(row, field), shownText(text)));
            if (std::fabs(s->station) > kLargestStation)
                throw UserError(QStringLiteral("%1的数值“%2”过大：绝对值不能超过%3。")
                                    .arg(cellName(row, field), shownText(text), plainNumber(kLargestStation)));
            return s->station;
        };
        StationEquation e;
        e.row = row;
        e.back = station(2);
        e.ahead = station(3);
        e.remark = fields[3].trimmed();
        equations.push_back(std::move(e));
    }
    return fromEquations(std::move(equations));
}

double StationEquations::continuous(const DisplayedStation& station) const
{
    const double d = station.station;
    const std::size_t n = equations_.size();
    if (station.repeated) {
        for (std::size_t i = 0; i < n; ++i) {
            const StationEquation& e = equations_[i];
            // The end is taken at the shown millimetre, as displayed()
            // sets the prime: K3+150.000' shown for 3150.0004 reads back.
            if (e.isLong() && e.ahead <= d && shownMillimetre(d) <= shownMillimetre(e.back))
                return d + offsets_[i];
        }
        if (std::none_of(equations_.begin(), equations_.end(), [](const StationEquation& e) { return e.isLong(); }))
            throw UserError(QStringLiteral("桩号%1带有重复段标记“'”，但这条线路没有长链：请去掉“'”。")
                                .arg(displayedNotation(station)));
        throw UserError(QStringLiteral("桩号%1带有重复段标记“'”，但不在任何长链的重复段中：只有长链重复的桩号才带“'”。")
                            .arg(displayedNotation(station)));
    }
    // Stretch j runs from A_j to B_(j+1), both ends included; the first
    // stretch that holds the station is its first occurrence.
    for (std::size_t j = 0; j <= n; ++j) {
        const bool afterStart = j == 0 || equations_[j - 1].ahead <= d;
        const bool beforeEnd = j == n || d <= equations_[j].back;
        if (afterStart && beforeEnd)
            return j == 0 ? d : d + offsets_[j - 1];
    }
    for (const StationEquation& e : equations_)
        if (e.back < d && d < e.ahead)
            throw UserError(QStringLiteral("桩号%1在断链%2的短链之中，不存在。")
                                .arg(stationNotation(d), e.text()));
    // Not reached: the rules of fromEquations leave no other gap.
    throw UserError(QStringLiteral("桩号%1不在线路的任何路段上。").arg(stationNotation(d)));
}

DisplayedStation StationEquations::displayed(double continuous) const
{
    // Stretch j holds the continuous distances after break j up to break
    // j+1 included: a break point belongs to the stretch before it.
    const std::size_t j = std::size_t(std::lower_bound(breaks_.begin(), breaks_.end(), continuous) - breaks_.begin());
    if (j == 0)
        return {continuous, false};
    const double d = continuous - offsets_[j - 1];
    const StationEquation& e = equations_[j - 1];
    return {d, e.isLong() && shownMillimetre(d) <= shownMillimetre(e.back)};
}

QString StationEquations::notation(double continuous) const
{
    return displayedNotation(displayed(continuous));
}

double StationEquations::continuousOf(QStringView typed, const QString& cell) const
{
    const std::optional<DisplayedStation> s = readDisplayedStation(typed);
    if (!s)
        throw UserError(QStringLiteral("%1“%2”不是桩号：应写作K3+120.000、3120，长链重复段的第二次出现写作K3+120.000'。")
                            .arg(cell, shownText(typed.toString())));
    try {
        return continuous(*s);
    } catch (const UserError& e) {
        // A station in a gap or a misplaced mark: say where it was typed.
        throw UserError(QStringLiteral("%1“%2”：%3").arg(cell, shownText(typed.trimmed().toString()), e.message()));
    }
}

} // namespace quarvane
