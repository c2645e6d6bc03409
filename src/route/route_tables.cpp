#include "route/route_tables.h"

#include "route/app_paths.h"
#include "route/route_catalogue.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quarvane {

DesignTable& RouteTables::table(TableKind kind)
{
    switch (kind) {
    case TableKind::Pin: return yaosup;
    case TableKind::Shu: return yaosus;
    case TableKind::Cho: return yaosuc;
    case TableKind::Lbp: return yaosul;
    case TableKind::Dl: break;   // held as `dl`, never asked for here
    }
    return yaosup;
}

void RouteTables::clear()
{
    for (TableKind kind : kAllKinds) {
        table(kind).clear();
        table(kind).setEquations(nullptr);
    }
    dl = StationEquations();
}

RouteNames RouteNames::of(const QString& name)
{
    return RouteNames{name,
                      name + tableInfo(TableKind::Pin).extension,
                      name + tableInfo(TableKind::Shu).extension,
                      name + tableInfo(TableKind::Cho).extension,
                      name + tableInfo(TableKind::Lbp).extension};
}

QString routeFile(const QString& FilePosition, const QString& name, const QString& extension)
{
    // A catalogue line edited by hand ("../../x") must not lead any reading
    // or writing out of 线路参数: only a name a route can have makes a path.
    try {
        checkRouteName(name);
    } catch (const UserError& e) {
        throw UserError(QStringLiteral("“%1”不是有效的线路名称：%2没有读写任何文件。").arg(shownText(name), e.message()));
    }
    return routeDir(FilePosition) + u'/' + name + extension;
}

namespace {

// The path, when it exists, must be a regular file; a link may lead only to
// a file inside 线路参数.
QString checkedRouteFile(const QString& FilePosition, const QString& path)
{
    const QFileInfo info(path);
    auto refuse = [&](const QString& what) {
        throw UserError(QStringLiteral("文件“%1”%2，不能作为线路参数读写。").arg(shownPath(path), what));
    };
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();   // empty when the link leads nowhere
        const QString folder = QFileInfo(routeDir(FilePosition)).canonicalFilePath();
        if (target.isEmpty())
            refuse(QStringLiteral("是指向不存在的文件的链接"));
        if (folder.isEmpty() || !target.startsWith(folder + u'/'))
            refuse(QStringLiteral("是指向线路参数文件夹以外的链接"));
    }
    if (info.exists() && !info.isFile())
        refuse(QStringLiteral("不是普通文件（而是文件夹、设备或管道）"));
    return path;
}

} // namespace

QString tableFile(const QString& FilePosition, const QString& name, TableKind kind)
{
    return routeFile(FilePosition, name, tableInfo(kind).extension);
}

QString routeTableFile(const QString& FilePosition, const QString& name, TableKind kind)
{
    return checkedRouteFile(FilePosition, tableFile(FilePosition, name, kind));
}

QString equationTableFile(const QString& FilePosition, const QString& name)
{
    return checkedRouteFile(FilePosition, routeFile(FilePosition, name, equationExtension()));
}

StationEquations readEquationFile(const QString& path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    return StationEquations::fromTableLines(readGbkLines(path), shownPath(path));
}

DesignTable readTableFile(const QString& path, TableKind kind, const StationEquations& dl)
{
    return parseTableLines(readGbkLines(path), kind, shownPath(path), dl);
}

namespace {

// The largest magnitude a table value may have. Coordinates with a zone
// prefix stay below 1e8 and no station, length or radius comes near 1e10;
// a larger value (1e308 typed by mistake) would overflow the series and
// products of the engine into infinity.
constexpr double kLargestTableValue = 1e10;

void checkMagnitudes(const DesignTable& table)
{
    for (int row = 1; row <= table.records(); ++row) {
        for (int column = 1; column <= table.fieldCount(); ++column) {
            const QString& text = table(row, column);
            if (text.isEmpty())
                continue;
            const double value = lenientNumber(text);
            if (!std::isfinite(value) || std::fabs(value) > kLargestTableValue)
                throw UserError(QStringLiteral("%1的数值“%2”过大：绝对值不能超过%3。")
                                    .arg(table.cellName(row, column), shownText(text),
                                         plainNumber(kLargestTableValue)));
        }
    }
}

// The station of a record as the engine reads it.
double stationOf(const DesignTable& table, int row, int column)
{
    return table.kind() == TableKind::Lbp ? table.leadingNumber(row, column) : table.number(row, column);
}

// A station of a record as a message names it: as the documents print it
// when the route has equations (its cell holds continuous distance then).
QString stationText(const DesignTable& table, int row, int column, const StationEquations& dl)
{
    const double station = stationOf(table, row, column);
    return dl.empty() ? plainNumber(station) : dl.notation(station);
}

void refuseOrder(const DesignTable& table, int row, int column, const StationEquations& dl)
{
    const bool anyLong = std::any_of(dl.equations().begin(), dl.equations().end(),
                                     [](const StationEquation& e) { return e.isLong(); });
    throw UserError(QStringLiteral("%1（%2）小于第%3行的（%4）：记录须按桩号从小到大排列。")
                        .arg(table.cellName(row, column), stationText(table, row, column, dl))
                        .arg(row - 1)
                        .arg(stationText(table, row - 1, column, dl))
                    + (anyLong ? QStringLiteral("长链重复段中第二次出现的桩号须加“'”，如K3+120.000'。") : QString()));
}

// Records follow in station order: the lookups walk a table from its first
// row and stop at the first station beyond the one sought (a row whose
// station reads 0 ends the horizontal and vertical tables), so a record
// after a larger station is never reached. With equations the order is
// that of continuous distance, which the cells hold by then.
void checkStationOrder(const DesignTable& table, const StationEquations& dl)
{
    auto ascending = [&](int column, int lastRow) {
        for (int row = 2; row <= lastRow; ++row)
            if (stationOf(table, row, column) < stationOf(table, row - 1, column))
                refuseOrder(table, row, column, dl);
    };
    switch (table.kind()) {
    case TableKind::Pin:
        ascending(13, table.records());
        break;
    case TableKind::Shu:
    case TableKind::Lbp:
        ascending(2, table.records());
        break;
    case TableKind::Cho:
        // Each carriageway ends at its first row after row 1 whose start
        // station, start slope and end station add up to 0; the other
        // carriageway may go on.
        for (int start : {2, 6}) {
            int last = 1;
            while (last < table.records()
                   && table.number(last + 1, start) + table.number(last + 1, start + 1)
                              + table.number(last + 1, start + 2) != 0)
                ++last;
            ascending(start, last);
        }
        break;
    case TableKind::Dl:
        break;
    }
}

// Replaces every station cell's displayed station by its continuous
// distance, written so that it reads back as exactly that double. A cell
// may hold station notation and the prime of a long chain's second
// occurrence ("K3+120'"), as the screens accept; a bare station is the
// first occurrence. An empty cell and a station of 0 stay: 0 ends a table.
// A subgrade cell that holds no station is read by its leading number, as
// the engine reads it.
void toContinuous(DesignTable& table, const StationEquations& dl)
{
    for (int column : stationColumns(table.kind())) {
        for (int row = 1; row <= table.records(); ++row) {
            const QString text = table(row, column).trimmed();
            if (text.isEmpty())
                continue;
            std::optional<DisplayedStation> station = readDisplayedStation(text);
            if (!station && table.kind() == TableKind::Lbp)
                station = DisplayedStation{table.leadingNumber(row, column), false};
            if (!station)
                throw UserError(QStringLiteral("%1“%2”不是桩号：应写作K3+120.000或3120，"
                                               "长链重复段的第二次出现写作K3+120.000'。")
                                    .arg(table.cellName(row, column), shownText(text)));
            if (station->station == 0 && !station->repeated)
                continue;
            double continuous = 0;
            try {
                continuous = dl.continuous(*station);
            } catch (const UserError& e) {
                throw UserError(table.cellName(row, column) + QStringLiteral("：") + e.message());
            }
            table(row, column) = QString::fromStdString(shortestDecimal(continuous));
        }
    }
}

} // namespace

std::vector<int> stationColumns(TableKind kind)
{
    switch (kind) {
    case TableKind::Pin: return {13};
    case TableKind::Shu: return {2};
    case TableKind::Cho: return {2, 4, 6, 8};
    case TableKind::Lbp: return {2, 3};
    case TableKind::Dl: break;
    }
    return {};
}

DesignTable parseTableLines(const QStringList& lines, TableKind kind, const QString& shownName)
{
    return parseTableLines(lines, kind, shownName, StationEquations());
}

DesignTable parseTableLines(const QStringList& lines, TableKind kind, const QString& shownName,
                            const StationEquations& dl)
{
    const int records = tableRecordCount(lines, shownName, QStringLiteral("线路参数文件"), QStringLiteral("参数表"));
    DesignTable table(kind);
    const int fields = table.fieldCount();
    for (int row = 1; row <= records; ++row) {
        const QString& line = lines[row];
        for (int j = 1; j <= fields; ++j)
            table(row, j) = recordField(line, j);
    }
    table.setRecords(int(records));
    checkMagnitudes(table);
    if (!dl.empty()) {
        toContinuous(table, dl);
        table.setEquations(std::make_shared<const StationEquations>(dl));
    }
    checkStationOrder(table, dl);
    return table;
}

RouteTables loadRouteTables(const QString& FilePosition, const QString& XLming)
{
    RouteTables tables;
    tables.dl = readEquationFile(equationTableFile(FilePosition, XLming));
    for (TableKind kind : kAllKinds)
        tables.table(kind) = readTableFile(routeTableFile(FilePosition, XLming, kind), kind, tables.dl);
    return tables;
}

RouteTables loadRouteTablesAt(const QString& base)
{
    RouteTables tables;
    tables.dl = readEquationFile(base + equationExtension());
    for (TableKind kind : kAllKinds)
        tables.table(kind) = readTableFile(base + tableInfo(kind).extension, kind, tables.dl);
    return tables;
}

void saveTable(const QString& FilePosition, const QString& XLming, TableKind kind,
               const QStringList& lines)
{
    QStringList written;
    written.reserve(lines.size());
    for (const QString& line : lines)
        if (!line.isEmpty())
            written.append(line);
    writeGbkLines(routeTableFile(FilePosition, XLming, kind), written);
}

} // namespace quarvane
