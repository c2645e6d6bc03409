#include "editors/table_editor.h"

#include "check/route_check.h"

#include "route/app_paths.h"
#include "route/route_tables.h"
#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace quarvane {

TableEditor::TableEditor(TableKind kind, QStringList lines)
    : List1(std::move(lines)), Text1(tableInfo(kind).fieldCount), kind_(kind)
{
}

TableEditor TableEditor::open(const QString& FilePosition, const QString& XLming, TableKind kind)
{
    const QString path = routeTableFile(FilePosition, XLming, kind);
    // The equations table is optional: a route made before it existed has
    // none, and its editor starts from the template's caption line (our
    // own when the template is gone too); 保存 then creates the file.
    if (kind == TableKind::Dl && !QFileInfo::exists(path)) {
        const QString templ = tempFile(FilePosition, tableInfo(kind).templateName);
        QStringList caption;
        if (QFileInfo::exists(templ))
            caption = readGbkLines(templ).mid(0, 1);
        if (caption.isEmpty())
            caption = QStringList{recordLine(tableInfo(kind).captions)};
        return TableEditor(kind, caption);
    }
    QStringList lines = readGbkLines(path);
    // Without its caption line the first record would be taken for it and
    // written back as line 0, out of reach of every button.
    if (lines.isEmpty())
        throw UserError(QStringLiteral("文件“%1”没有标题行，不是线路参数文件。").arg(shownPath(path)));
    return TableEditor(kind, std::move(lines));
}

int TableEditor::firstBoxNumber() const
{
    const double value = roundDecimals(lenientNumber(Text1.value(0)), 0, HalfRule::ToEven);
    if (std::isnan(value))
        return 0;
    // Anything this large is refused as out of range all the same.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

QString TableEditor::renumbered(const QString& line, int index)
{
    if (line.isEmpty())
        return line;
    return padField(QString::number(index)) + line.mid(kFieldWidth);
}

void TableEditor::add()
{
    int k = 1;
    while (k < List1.size() && !List1[k].isEmpty())
        ++k;
    Text1[0] = QString::number(k);
}

void TableEditor::cha()
{
    const int k = selected > 0 && selected < List1.size() ? selected : 0;
    Text1[0] = QString::number(k);
    if (k == 0)
        return;
    List1.append(QString());
    for (qsizetype i = List1.size() - 2; i >= k; --i)
        List1[i + 1] = renumbered(List1[i], int(i + 1));
    List1[k].clear();
}

void TableEditor::xiu()
{
    const bool any = selected >= 0 && selected < List1.size();
    for (int j = 0; j < fieldCount(); ++j)
        Text1[j] = any ? recordField(List1[selected], j + 1) : QString();
}

bool TableEditor::canDelete() const
{
    return selected >= 1 && selected < List1.size();
}

void TableEditor::sha()
{
    if (!canDelete())
        return;
    for (qsizetype i = selected; i + 1 < List1.size(); ++i)
        List1[i] = renumbered(List1[i + 1], int(i));
    List1.last().clear();
    // A line holding nothing but a number (or less) is no record.
    for (qsizetype i = 1; i < List1.size(); ++i)
        if (List1[i].mid(kFieldWidth).isEmpty())
            List1[i].clear();
}

void TableEditor::ok()
{
    const int k = firstBoxNumber();
    if (k == 0)
        return;
    const QStringList& captions = info().captions;
    const int lines = int(List1.size());
    if (k < 0 || k > lines)
        throw UserError(QStringLiteral("“%1”须在1到%2之间，现为%3。")
                            .arg(captions[0])
                            .arg(lines)
                            .arg(shownText(Text1[0])));
    // The route loader reads no table past its 600th record: a record more
    // would be saved but never used.
    if (k == lines || List1[k].isEmpty()) {
        const qsizetype records = List1.size() - 1 - List1.mid(1).count(QString());
        if (records >= kMaxRecords)
            throw UserError(QStringLiteral("%1已有%2条记录，不能再添加。").arg(info().title).arg(kMaxRecords));
    }
    for (int j = 0; j < fieldCount(); ++j) {
        const QString text = Text1[j].trimmed();
        if (!encodableInGbk(text))
            throw UserError(QStringLiteral("“%1”的内容“%2”含有GBK编码无法保存的字符。")
                                .arg(captions[j], shownText(text)));
        if (!fitsField(text))
            throw UserError(QStringLiteral("“%1”的内容超过%2个字符（现有%3个），无法保存。")
                                .arg(captions[j])
                                .arg(kFieldWidth)
                                .arg(text.size()));
    }
    QString line;
    line.reserve(fieldCount() * kFieldWidth);
    for (QString& box : Text1) {
        box = padField(box);
        line += box;
    }
    if (k == lines)
        List1.append(line);
    else
        List1[k] = line;
}

int TableEditor::boxAtFault() const
{
    for (int j = 0; j < fieldCount(); ++j) {
        const QString text = Text1[j].trimmed();
        if (!encodableInGbk(text) || !fitsField(text))
            return j;
    }
    return 0;
}

QString TableEditor::shownLine(const QString& line, int index)
{
    if (index != 0)
        return line;
    // Field k starts at display column 14k. A caption wider than its field
    // less a blank is cut there: its box's label beside the list shows it
    // whole.
    QString shown;
    for (qsizetype at = 0; at < line.size(); at += kFieldWidth) {
        QString caption = line.mid(at, kFieldWidth).trimmed();
        while (displayWidth(caption) > kFieldWidth - 1)
            caption.chop(1);
        shown += padDisplay(caption, kFieldWidth);
    }
    return shown;
}

void TableEditor::bao(const QString& FilePosition, const QString& XLming) const
{
    saveTable(FilePosition, XLming, kind_, List1);
}

int TableEditor::jsys(const StationEquations& dl)
{
    const int k = firstBoxNumber();
    if (kind_ != TableKind::Pin || k <= 0 || k > List1.size())
        throw UserError(QStringLiteral("“%1”中没有表中的记录号：请先按“增加”或选中一行按“修改”，再按“计算要素”。")
                            .arg(info().captions[0]));
    // The table as it will be once the boxes are confirmed; empty lines
    // hold no record.
    QStringList lines = List1;
    QStringList boxes;
    for (const QString& box : Text1)
        boxes.append(box.trimmed());
    const QString record = recordLine(boxes);
    if (k == lines.size())
        lines.append(record);
    else
        lines[k] = record;
    DesignTable table(kind_);
    int rows = 0, row = 0;
    for (int line = 1; line < lines.size() && rows < kMaxRecords; ++line) {
        if (lines[line].trimmed().isEmpty())
            continue;
        ++rows;
        if (line == k)
            row = rows;
        for (int j = 1; j <= fieldCount(); ++j)
            table(rows, j) = line == k ? boxes[j - 1] : recordField(lines[line], j);
    }
    table.setRecords(rows);
    if (row == 0)
        throw UserError(QStringLiteral("平曲线参数已有%1条记录，不能再增加。").arg(kMaxRecords));

    // The derivation walks the route in continuous distance: each start
    // station is the previous curve's end plus the straight between.
    constexpr int cZ = 13;
    if (!dl.empty())
        for (int r = 1; r <= rows; ++r) {
            const QString text = table(r, cZ).trimmed();
            if (text.isEmpty())
                continue;
            table(r, cZ) = QString::number(dl.continuousOf(text, table.cellName(r, cZ)), 'f', 6);
        }
    DerivedPinRecord derived = derivePinRecords(table)[std::size_t(row - 1)];
    if (derived.Z && !dl.empty()) {
        const DisplayedStation shown = dl.displayed(derived.Z->toDouble());
        derived.Z = plainNumber(roundDecimals(shown.station, 6, HalfRule::ToEven))
                    + (shown.repeated ? QString(QChar(kRepeatMark)) : QString());
    }
    int written = 0;
    auto put = [&](const std::optional<QString>& value, int field) {
        if (!value)
            return;
        Text1[field - 1] = *value;
        ++written;
    };
    put(derived.C, 2);
    put(derived.T1, 9);
    put(derived.T2, 10);
    put(derived.q, 11);
    put(derived.Z, 13);
    put(derived.O, 14);
    return written;
}

} // namespace quarvane
