// The table-file reader: the bytes of a file read as each of the four
// kinds of table, and every cell read as the engine reads it.
#include "fuzz_support.h"

#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/user_error.h"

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
