#include "support/chained_route.h"

#include "route/design_table.h"
#include "route/station_equations.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"

#include <cmath>
#include <map>
#include <vector>

namespace quarvane::test {

double chainedContinuous(double displayed, bool primed)
{
    if (displayed <= kLongBack && !primed)
        return displayed;
    if (displayed <= kShortBack)
        return displayed + (kLongBack - kLongAhead);
    return displayed + (kLongBack - kLongAhead) + (kShortBack - kShortAhead);
}

void writeChainedDemoRoute(const AppDir& dir)
{
    const QString base = dir.file(QStringLiteral("线路参数/演示线路"));
    const QStringList dlLines{readGbkLines(dir.file(QStringLiteral("temp/ddd.dat"))).value(0),
                              recordLine({"1", "K3+150", "K3+100", QStringLiteral("长链")}),
                              recordLine({"2", "K5+020", "K5+100", QStringLiteral("短链")})};
    const StationEquations dl = StationEquations::fromTableLines(dlLines, QStringLiteral("演示线路.dl"));
    const std::map<TableKind, std::vector<int>> stationColumns{
        {TableKind::Pin, {13}}, {TableKind::Shu, {2}}, {TableKind::Cho, {2, 4, 6, 8}}, {TableKind::Lbp, {2, 3}}};
    for (const auto& [kind, columns] : stationColumns) {
        const QString path = base + tableInfo(kind).extension;
        QStringList lines = readGbkLines(path);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            QStringList fields = recordFields(lines[i], tableInfo(kind).fieldCount);
            for (int column : columns) {
                const double continuous = lenientNumber(fields[column - 1]);
                if (continuous == 0)
                    continue;
                DisplayedStation shown = dl.displayed(continuous);
                fields[column - 1] = shown.station == std::floor(shown.station) ? displayedNotation(shown)
                                                                                : displayedCellText(shown);
            }
            lines[i] = recordLine(fields);
        }
        writeGbkLines(path, lines);
    }
    writeGbkLines(base + equationExtension(), dlLines);
}

} // namespace quarvane::test
