#include "stakeout/result_saving.h"

#include "route/app_paths.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/user_error.h"
#include "xls/xls_workbook.h"

#include <charconv>
#include <initializer_list>

namespace quarvane {

QStringList saveFilters()
{
    return {QStringLiteral("EXCEL(*.xls)"), QStringLiteral("WPS(*.et)"), QStringLiteral("TEXT(*.txt)"),
            QStringLiteral("CSV(*.csv)"), QStringLiteral("CASS(*.dat)")};
}

SaveOutput saveOutputOfFilter(int filterIndex)
{
    if (filterIndex == 5)
        return SaveOutput::Points;
    return filterIndex == 3 || filterIndex == 4 ? SaveOutput::Text : SaveOutput::Workbook;
}

void TextExport::applyTo(ResultsTable& jieguo) const
{
    for (const auto& [row, column] : zeroCells)
        jieguo(row, column) = QStringLiteral("000");
}

QString lineNumberField(int i)
{
    char digits[16];
    const auto end = std::to_chars(digits + 1, digits + sizeof digits - 1, i).ptr;
    digits[0] = ' ';
    *end = ' ';
    return QString::fromLatin1(digits, end + 1 - digits);
}

namespace {

// The pieces as one text, made in one allocation.
QString joined(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    QString text;
    text.reserve(size);
    for (QStringView piece : pieces)
        text += piece;
    return text;
}

} // namespace

TextExport forwardTextExport(const ResultsTable& jieguo)
{
    // The cells are read in place: nothing writes the table meanwhile.
    TextExport out;
    auto cell = [&](int row, int column) { return jieguo.view(row, column); };
    auto elevation = [&](int row) {
        if (!cell(row, 6).isEmpty())
            return cell(row, 6);
        out.zeroCells.emplace_back(row, 6);
        return QStringView(u"000");
    };
    int i = 0;
    int e = 1;
    for (; e <= kResultRows && !cell(e, 1).isEmpty(); e += 3) {
        ++i;
        out.lines.append(joined({lineNumberField(i), u",", cell(e, 4), u",", cell(e, 5), u",", elevation(e), u",",
                                 cell(e, 1)}));
    }
    // The side passes number one line a group, written or not; the number
    // of the free group's row after the last is counted and given back. The
    // free group is counted even when the table is full and it lies past
    // the last row: its rows are never read.
    const std::pair<int, const char16_t*> passes[] = {{2, u"  Z"}, {3, u"  Y"}};
    for (const auto& [first, mark] : passes) {
        for (int h = first; h <= e + first - 1; h += 3) {
            ++i;
            if (h >= e)
                continue;   // the free group: nothing recorded there
            const QStringView z = elevation(h);
            if (cell(h, 3).isEmpty())
                continue;
            out.lines.append(joined({lineNumberField(i), u",", cell(h, 4), u",", cell(h, 5), u",", z, u",",
                                     cell(h - first + 1, 1), mark,
                                     format000(lenientNumber(cell(h, 3).trimmed()))}));
        }
        if (first == 2)
            --i;
    }
    return out;
}

XlsWorkbook forwardWorkbook(const ResultsTable& jieguo)
{
    XlsWorkbook book;
    const char16_t* captions[] = {u"桩号", u"桩位", u"边距", u"X 坐标", u"Y 坐标", u"高程"};
    for (int c = 1; c <= 6; ++c)
        book.setText(1, c, QString::fromUtf16(captions[c - 1]));
    for (int g = 1; g <= kResultRows && !jieguo.view(g, 1).isEmpty(); g += 3)
        for (int row = g; row <= g + 2; ++row)
            for (int c = 1; c <= 6; ++c)
                book.setText(row + 1, c, jieguo(row, c));
    return book;
}

void saveTextFile(const QString& FilePosition, const QString& target, const QStringList& lines)
{
    writeGbkLines(tempFile(FilePosition, QStringLiteral("aaa.txt")), lines);
    writeGbkLines(target, lines);
}

void saveWorkbookFile(const QString& FilePosition, const QString& templateName, const QString& target,
                      const XlsWorkbook& workbook)
{
    // Built once: the template and the target get the same bytes.
    const QByteArray bytes = workbook.bytes();
    writeFileWhole(tempFile(FilePosition, templateName), bytes);
    writeFileWhole(target, bytes);
}

void saveForwardResults(const QString& FilePosition, ResultsTable& jieguo, const SaveChoice& choice)
{
    if (choice.fileName.isEmpty())
        return;
    if (saveOutputOfFilter(choice.filterIndex) == SaveOutput::Workbook) {
        saveWorkbookFile(FilePosition, QStringLiteral("aaa.xls"), choice.fileName, forwardWorkbook(jieguo));
        return;
    }
    const TextExport text = forwardTextExport(jieguo);
    saveTextFile(FilePosition, choice.fileName, text.lines);
    text.applyTo(jieguo);
}

} // namespace quarvane
