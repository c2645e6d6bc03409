// The table-file reader: the bytes of a file read as each of the four
// kinds of table, and every cell read as the engine reads it; and read as a
// station equations table, whose mapping must carry every point near each
// break there and back.
#include "fuzz_support.h"

#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/user_error.h"

#include <algorithm>
#include <cmath>

using namespace quarvane;

namespace {

void readEveryCell(const DesignTable& table)
{
    for (int row = 1; row <= table.records(); ++row) {
        for (int j = 1; j <= table.fieldCount(); ++j) {
            if (table.kind() == TableKind::Lbp) {
                table.leadingNumber(row, j);
                continue;
            }
            try {
                // A cell the engine reads is a finite number or refused.
                if (!std::isfinite(table.number(row, j)) || !std::isfinite(table.packedDegrees(row, j)))
                    fuzz::broken(QStringLiteral("%1 reads as a number that is not finite").arg(table.cellName(row, j)));
            } catch (const UserError& e) {
                if (!e.message().contains(table.cellName(row, j)))
                    fuzz::broken(QStringLiteral("a cell's message does not name it: ") + e.message());
            }
        }
    }
}

void checkEquations(const QStringList& lines, const QString& name)
{
    StationEquations equations;
    try {
        equations = StationEquations::fromTableLines(lines, name);
    } catch (const UserError& e) {
        if (!e.message().contains(name) && !e.message().startsWith(equationTableTitle() + QStringLiteral("第")))
            fuzz::broken(QStringLiteral("a refused equations table is not named: ") + e.message());
        return;
    }
    double offset = 0;
    for (const StationEquation& e : equations.equations()) {
        const double at = e.back + offset;
        offset += e.back - e.ahead;
        for (double c : {at - 0.5, at, at + 0.5, at + std::fabs(e.back - e.ahead)}) {
            try {
                const double back = equations.continuous(equations.displayed(c));
                if (!(std::fabs(back - c) <= 1e-6 * std::max(1.0, std::fabs(c))))
                    fuzz::broken(QStringLiteral("continuous %1 shown and read back is %2").arg(c).arg(back));
            } catch (const UserError& error) {
                fuzz::broken(QStringLiteral("a shown station is refused: ") + error.message());
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = QStringLiteral("线路参数/路线.pin");
    QStringList lines;
    try {
        lines = decodeGbkLines(fuzz::bytesOf(data, size), name);
    } catch (const UserError& e) {
        if (!e.message().contains(name))
            fuzz::broken(QStringLiteral("a refused file is not named: ") + e.message());
        return 0;
    }
    checkEquations(lines, name);
    for (TableKind kind : kAllKinds) {
        try {
            const DesignTable table = parseTableLines(lines, kind, name);
            // Empty lines after the last record are no records.
            qsizetype records = lines.size() - 1;
            while (records > 0 && lines[records].trimmed().isEmpty())
                --records;
            if (table.records() != records)
                fuzz::broken(QStringLiteral("records do not follow the lines"));
            for (int row = 1; row <= table.records(); ++row)
                for (int j = 1; j <= table.fieldCount(); ++j)
                    if (table(row, j) != recordField(lines[row], j))
                        fuzz::broken(QStringLiteral("cell (%1, %2) is not its field").arg(row).arg(j));
            readEveryCell(table);
        } catch (const UserError& e) {
            // A refused file is named by its file name, a refused value or
            // record by its table, row and field.
            if (!e.message().contains(name) && !e.message().startsWith(tableInfo(kind).title + QStringLiteral("第")))
                fuzz::broken(QStringLiteral("a refused table is not named: ") + e.message());
        }
    }
    return 0;
}
