#include "inverse/measured_point.h"

#include "stakeout/report.h"
#include "route/route_extent.h"
#include "text/fields.h"
#include "text/fixed_chars.h"
#include "text/number_text.h"
#include "text/station.h"
#include "text/user_error.h"
#include "xls/xls_workbook.h"

#include <algorithm>
#include <charconv>

namespace quarvane {
namespace {

// A report line of ten fields of 14 display columns; no character takes
// less than a column, so a field has at most 14 characters.
struct ReportLine {
    char16_t characters[10 * kFieldWidth];
    qsizetype size = 0;

    QStringView view() const { return QStringView(characters, size); }
};

// Appends a field of the report line, padded to 14 display columns so
// that a Chinese note stays in its column.
void appendMeasuredField(ReportLine& line, QStringView text)
{
    const QStringView trimmed = text.trimmed();
    const int width = displayWidth(trimmed);
    if (width > kFieldWidth)
        throw UserError(QStringLiteral("报表字段“%1”超过14个字符，无法记录。").arg(shownText(trimmed)));
    char16_t* to = std::copy(trimmed.utf16(), trimmed.utf16() + trimmed.size(), line.characters + line.size);
    to = std::fill_n(to, kFieldWidth - width, u' ');
    line.size = to - line.characters;
}

// The text of a recorded cell, made without a QString where it can be: a
// view of a text that outlives the recording, or characters formatted into
// the cell's own buffer.
class CellText {
public:
    CellText() = default;
    CellText(const CellText&) = delete;
    CellText& operator=(const CellText&) = delete;

    QStringView view() const { return view_; }

    void setText(QStringView text) { view_ = text; }
    void setLatin1(const char* characters, int n)
    {
        std::copy(characters, characters + n, buffer_);
        view_ = QStringView(buffer_, n);
    }
    // format000 of the number.
    void setNumber(double value)
    {
        char out[kFixedCharsSize];
        if (const int n = fixedChars(value, 3, 1, out); n >= 0)
            setLatin1(out, n);
        else
            setOwned(format000(value));
    }
    // format000 of the text: a number is formatted, any other text kept.
    void setFormat000(QStringView text)
    {
        if (inFormat000(text))
            setText(text);
        else if (const std::optional<double> value = fullNumber(text))
            setNumber(*value);
        else
            setText(text);
    }
    // format000 of a result cell's text: its note, or the number the text
    // reads as, formatted.
    void setResult(const ResultValue& value)
    {
        if (value.note.isEmpty())
            setNumber(value.shown);
        else
            setText(value.note);
    }
    // displayedNotation of the station a result cell shows.
    void setStation(const DisplayedStation& shown)
    {
        const DisplayedStation station{plainNumberValue(shown.station), shown.repeated};
        char out[kStationCharsSize + 1];
        int n = stationChars(station.station, out);
        if (n < 0) {
            setOwned(displayedNotation(station));
            return;
        }
        if (station.repeated)
            out[n++] = char(kRepeatMark);
        setLatin1(out, n);
    }

private:
    void setOwned(QString text)
    {
        owned_ = std::move(text);
        view_ = owned_;
    }

    char16_t buffer_[kStationCharsSize + 1];
    QString owned_;
    QStringView view_;
};

[[noreturn]] void refuseFullTable()
{
    throw UserError(QStringLiteral("结果表已满：最多记录%1个点。请先保存结果，再重新打开本界面。").arg(kResultRows));
}

} // namespace

MeasuredGrid emptyMeasuredGrid()
{
    MeasuredGrid g;
    g[0] = QStringLiteral("实测X坐标");
    g[1] = QStringLiteral("实测Y坐标");
    g[8] = QStringLiteral("实测高程");
    g[2] = QStringLiteral("计算桩号");
    g[3] = QStringLiteral("偏距");
    g[9] = QStringLiteral("设计高程");
    g[10] = QStringLiteral("填挖高度");
    g[17] = QStringLiteral("路基设计宽");
    g[11] = QStringLiteral("放样偏差");
    return g;
}

QString measuredReportHeader()
{
    // Built once: every recorded point writes it into line 0 again.
    static const QString header = [] {
        QString text;
        for (const char16_t* caption : {u"点序号", u"X坐标", u"Y坐标", u"高程", u"桩号", u"偏距", u"设计高程",
                                         u"高差", u"路基设计宽", u"点位偏差"})
            text += padDisplay(QString::fromUtf16(caption), kFieldWidth);
        return text;
    }();
    return header;
}

void MeasuredPoint::compute(RouteTables& tables, InverseState& state)
{
    if (!tableLoaded(tables.yaosup))
        throw UserError(QStringLiteral("没有载入平曲线参数：请先在“选择线路”中选中线路并按“确定”。"));
    const double X = measuredCoordinate(Text10[4], "X");
    const double Y = measuredCoordinate(Text10[5], "Y");
    const StationOffsetValues values = stationAndOffsetValues(X, Y, lenientNumber(Text10[12]), tables, state);
    show(Text10[4], Text10[5], Text10[12], values, tables);
}

void MeasuredPoint::show(const QString& X, const QString& Y, const QString& H, const StationOffsetValues& values,
                         const RouteTables& tables)
{
    const StationOffset r = resultTexts(values);
    Text10[4] = X;
    Text10[5] = Y;
    Text10[12] = H;
    Text10[6] = r.station;
    Text10[7] = r.offset;
    Text10[13] = r.designElevation;
    Text10[14] = r.fillCut;
    Text10[16] = r.subgradeWidth;
    Text10[15] = r.deviation;
    notice = outsideRouteNote(tables, r.P);
    values_ = values;
}

void MeasuredPoint::zhuangcomp(Workspace& w, InverseState& state)
{
    MeasuredPoint next = *this;
    for (std::size_t cell : {4u, 5u})
        if (next.Text10[cell].isEmpty())
            next.Text10[cell] = QStringLiteral("0");
    next.compute(w.tables, state);
    next.computed_ = next.Text10;
    *this = next;
}

int firstFreeRow(const ResultsTable& jieguo)
{
    int n = 1;
    while (n <= kResultRows && !jieguo.view(n, 1).isEmpty())
        ++n;
    return n;
}

void MeasuredPoint::record(Workspace& w, int n) const
{
    if (n > kResultRows)
        refuseFullTable();
    if (!values_)
        throw UserError(QStringLiteral("没有计算桩号：请先按“计 算”。"));
    recordMeasured(w, n, Text10[4], Text10[5], Text10[12], *values_);
}

void recordMeasured(Workspace& w, int n, QStringView X, QStringView Y, QStringView H,
                    const StationOffsetValues& values)
{
    if (n > kResultRows)
        refuseFullTable();
    // The row as the cells show it read back: each measured text in the
    // "0.000" format when it is a number, the station in notation (with
    // its prime when the route has equations), each result in the "0.000"
    // format of the number its cell shows, or the cell's note.
    std::array<CellText, 11> row;
    char digits[16];
    row[1].setLatin1(digits, int(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
    row[2].setFormat000(X);
    row[3].setFormat000(Y);
    row[4].setFormat000(H);
    row[5].setStation(values.station);
    const ResultValue* results[] = {&values.offset, &values.designElevation, &values.fillCut,
                                    &values.subgradeWidth, &values.deviation};
    for (int k = 0; k < 5; ++k)
        row[std::size_t(6 + k)].setResult(*results[k]);
    ReportLine line;
    for (int c = 1; c <= 10; ++c)
        appendMeasuredField(line, row[std::size_t(c)].view());

    for (int c = 1; c <= 10; ++c)
        w.jieguo.put(n, c, row[std::size_t(c)].view());
    putLine(w.list.List1, 0, measuredReportHeader());
    if (n >= w.list.List1.size() || w.list.List1.lineEmpty(n))
        putLine(w.list.List1, n, line.view());
    w.list.selected = -1;
    fitReport(w.list);
}

void MeasuredPoint::zhuangok(Workspace& w, InverseState& state)
{
    // A result is recorded only under the measured values it was computed
    // from. When the cells are not what 计 算 left for the values shown now,
    // 确 定 computes first rather than refusing: the surveyor who types the
    // next point and presses 确 定 means that point. Cells left as 计 算 made
    // them are recorded as they stand. Without X and Y there is no point.
    MeasuredPoint next = *this;
    if (next.computed_ != Text10) {
        if (Text10[4].trimmed().isEmpty() && Text10[5].trimmed().isEmpty())
            throw UserError(QStringLiteral("没有计算桩号：请先输入实测X、Y坐标并按“计 算”。"));
        next.zhuangcomp(w, state);
    }
    next.record(w, firstFreeRow(w.jieguo));
    *this = next;
    for (std::size_t cell : {4u, 5u, 6u, 7u, 12u, 13u, 14u, 15u, 16u})
        Text10[cell].clear();
    forgetComputation();
}

void measuredTextLines(const ResultsTable& jieguo, const std::function<void(const QString&)>& line)
{
    line(QStringLiteral("序号,X坐标,  Y坐标,         高程,   桩号,       偏距,  设计高程, 高差, 路基宽, 点位偏差"));
    // One buffer for every line: the number field (" n ") is written into
    // it as lineNumberField writes it.
    QString text;
    text.reserve(160);
    for (int n = 1; n <= kResultRows && !jieguo.view(n, 1).isEmpty(); ++n) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        const qsizetype numberSize = end - digits;
        // The line's size first, then its characters copied in place.
        qsizetype size = numberSize + 2;
        for (int c = 2; c <= 10; ++c)
            size += 1 + jieguo.view(n, c).size();
        text.resize(size);
        QChar* to = text.data();
        *to++ = u' ';
        to = std::copy(digits, end, to);
        *to++ = u' ';
        for (int c = 2; c <= 10; ++c) {
            const QStringView cell = jieguo.view(n, c);
            *to++ = u',';
            to = std::copy(cell.begin(), cell.end(), to);
        }
        line(text);
    }
}

QStringList measuredTextExport(const ResultsTable& jieguo)
{
    QStringList lines;
    lines.reserve(jieguo.usedRows() + 1);
    measuredTextLines(jieguo, [&](const QString& line) {
        // A copy of its own size: the line buffer is used again.
        lines.append(QString(line.constData(), line.size()));
    });
    return lines;
}

XlsWorkbook measuredWorkbook(const ResultsTable& jieguo)
{
    XlsWorkbook book;
    const char16_t* titles[] = {u"序号", u"实测X坐标", u"实测Y坐标", u"实测高程", u"计算桩号",
                                u"到中线距离", u"设计高程", u"高差", u"路基设计宽", u"放样偏差"};
    for (int c = 1; c <= 10; ++c)
        book.setText(1, c, QString::fromUtf16(titles[c - 1]));
    for (int n = 1; n <= kResultRows && !jieguo(n, 1).isEmpty(); ++n)
        for (int c = 1; c <= 10; ++c)
            book.setText(n + 1, c, jieguo(n, c));
    return book;
}

void saveMeasuredResults(const QString& FilePosition, const ResultsTable& jieguo, const SaveChoice& choice)
{
    if (choice.fileName.isEmpty())
        return;
    if (saveOutputOfFilter(choice.filterIndex) == SaveOutput::Workbook)
        saveWorkbookFile(FilePosition, QStringLiteral("ppp.xls"), choice.fileName, measuredWorkbook(jieguo));
    else
        saveTextFile(FilePosition, choice.fileName, measuredTextExport(jieguo));
}

} // namespace quarvane
