#include "xls/xls_workbook.h"

#include "text/fields.h"
#include "text/gbk_file.h"
#include "text/user_error.h"
#include "xls/biff_writer.h"
#include "xls/compound_file.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <numeric>

namespace quarvane {

// The Workbook stream holds two substreams, each from BOF to EOF, with the
// records [MS-XLS] requires of them, in its order:
//
// Globals: BOF, InterfaceHdr Mms InterfaceEnd, WriteAccess, CodePage 1200
// (strings are Unicode), DSF, RRTabId, FnGroupCount, the five protection
// records (all off), Window1, Backup HideObj Date1904 CalcPrecision
// RefreshAll BookBool, five Font records (index 4 is skipped by every
// reader, so these are fonts 0-3 and 5), the eight built-in currency Format
// records Excel writes for the locale (Chinese yuan) and one Format record
// for each number format of our own, the 16 built-in XF records (0-14 style
// XFs, 15 the default cell XF that text cells use) and one cell XF for each
// number format in use, the Style record of "Normal", UsesELFs,
// BoundSheet8 pointing at the sheet's BOF, Country (China), SST with its
// Continue records, ExtSST, EOF.
//
// Sheet: BOF, Index, the calculation records (CalcMode ... CalcSaveRecalc),
// PrintRowCol PrintGrid GridSet Guts DefaultRowHeight WsBool, the page
// setup (Header Footer HCenter VCenter Setup: no header, A4), DefColWidth
// and a ColInfo per run of columns of one fitted width, Dimensions, the
// cell table, Window2 with the first row frozen (Pane and a Selection for
// each of the two panes), EOF.
//
// The cell table goes in row blocks of the rows in one band of 32 (rows 0-31,
// 32-63, ...): the block's Row records, then its cells row by row, then a
// DBCell record with the offsets of the block's first Row record and of each
// row's first cell. The Index record lists where every DBCell stands.
//
// Text cells are LabelSst records into the shared string table, the form
// Excel itself writes for text. Number cells are RK records where the value
// fits one exactly (integers below 2^29, values of at most two decimals
// below 2^29 hundredths, doubles whose low 34 bits are zero) and Number
// records otherwise.

namespace {

// Record identifiers.
constexpr quint16 kInterfaceHdr = 0x00E1;
constexpr quint16 kMms = 0x00C1;
constexpr quint16 kInterfaceEnd = 0x00E2;
constexpr quint16 kWriteAccess = 0x005C;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kDsf = 0x0161;
constexpr quint16 kRrTabId = 0x013D;
constexpr quint16 kFnGroupCount = 0x009C;
constexpr quint16 kWinProtect = 0x0019;
constexpr quint16 kProtect = 0x0012;
constexpr quint16 kPassword = 0x0013;
constexpr quint16 kProt4Rev = 0x01AF;
constexpr quint16 kProt4RevPass = 0x01BC;
constexpr quint16 kWindow1 = 0x003D;
constexpr quint16 kBackup = 0x0040;
constexpr quint16 kHideObj = 0x008D;
constexpr quint16 kDate1904 = 0x0022;
constexpr quint16 kCalcPrecision = 0x000E;
constexpr quint16 kRefreshAll = 0x01B7;
constexpr quint16 kBookBool = 0x00DA;
constexpr quint16 kFont = 0x0031;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kStyle = 0x0293;
constexpr quint16 kUsesElfs = 0x0160;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kCountry = 0x008C;
constexpr quint16 kIndex = 0x020B;
constexpr quint16 kCalcMode = 0x000D;
constexpr quint16 kCalcCount = 0x000C;
constexpr quint16 kCalcRefMode = 0x000F;
constexpr quint16 kCalcIter = 0x0011;
constexpr quint16 kCalcDelta = 0x0010;
constexpr quint16 kCalcSaveRecalc = 0x005F;
constexpr quint16 kPrintRowCol = 0x002A;
constexpr quint16 kPrintGrid = 0x002B;
constexpr quint16 kGridSet = 0x0082;
constexpr quint16 kGuts = 0x0080;
constexpr quint16 kDefaultRowHeight = 0x0225;
constexpr quint16 kWsBool = 0x0081;
constexpr quint16 kHeader = 0x0014;
constexpr quint16 kFooter = 0x0015;
constexpr quint16 kHCenter = 0x0083;
constexpr quint16 kVCenter = 0x0084;
constexpr quint16 kSetup = 0x00A1;
constexpr quint16 kDefColWidth = 0x0055;
constexpr quint16 kColInfo = 0x007D;
constexpr quint16 kDimensions = 0x0200;
constexpr quint16 kRow = 0x0208;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kDbCell = 0x00D7;
constexpr quint16 kWindow2 = 0x023E;
constexpr quint16 kPane = 0x0041;
constexpr quint16 kSelection = 0x001D;

constexpr quint16 kBofGlobals = 0x0005;
constexpr quint16 kBofWorksheet = 0x0010;
constexpr quint16 kUtf16CodePage = 1200;
constexpr quint16 kChinaCountry = 86;
constexpr quint16 kTextCellXf = 15;
constexpr int kFontRecords = 5;
constexpr int kStyleXfs = 15;
constexpr int kRowsPerBlock = 32;
constexpr int kMaxColInfos = 255;
constexpr quint16 kFirstCustomFormat = 164;
constexpr int kRowRecordSize = 4 + 16;

// The font of every cell: 宋体 12 pt, the default of Chinese spreadsheets,
// and the row height that goes with it (14.25 pt).
const QString kFontName = QStringLiteral("宋体");
constexpr quint16 kFontHeightTwips = 240;
constexpr quint16 kRowHeightTwips = 285;
constexpr quint8 kGb2312CharSet = 0x86;

// Columns default to 8 characters; a fitted column is its longest text in
// display columns (a Chinese character counting two) and two more for the
// cell margins, in 1/256 of a character.
constexpr quint16 kDefaultColumnWidth = 8;
constexpr int kColumnMargin = 2;
constexpr int kMaxColumnWidth = 255;

const QString kSheetName = QStringLiteral("Sheet1");
const QString kWriterName = QStringLiteral("Quarvane");

// The currency formats Excel writes into every workbook, as a Chinese
// installation has them; the grammar asks for at least eight Format records.
const std::array<std::pair<quint16, const char16_t*>, 8> kBuiltInFormats = {{
    {5, u"\"¥\"#,##0;\"¥\"\\-#,##0"},
    {6, u"\"¥\"#,##0;[Red]\"¥\"\\-#,##0"},
    {7, u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00"},
    {8, u"\"¥\"#,##0.00;[Red]\"¥\"\\-#,##0.00"},
    {42, u"_ \"¥\"* #,##0_ ;_ \"¥\"* \\-#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ "},
    {41, u"_ * #,##0_ ;_ * \\-#,##0_ ;_ * \"-\"_ ;_ @_ "},
    {44, u"_ \"¥\"* #,##0.00_ ;_ \"¥\"* \\-#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "},
    {43, u"_ * #,##0.00_ ;_ * \\-#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
}};

void writeFont(BiffWriter& w)
{
    w.begin(kFont);
    w.u16(kFontHeightTwips);
    w.u16(0);      // not bold, italic, struck out
    w.u16(0x7FFF); // automatic colour
    w.u16(400);    // normal weight
    w.u16(0);      // no super- or subscript
    w.u8(0);       // no underline
    w.u8(0);       // font family not given
    w.u8(kGb2312CharSet);
    w.u8(0);
    w.shortString(kFontName);
    w.end();
}

// An XF record: font 0, bottom-aligned, locked, no borders, automatic
// colours. A style XF has no parent; a cell XF has the style Normal (XF 0)
// as its parent and says which of its attributes differ from it.
void writeXf(BiffWriter& w, bool style, quint16 format, quint8 usedAttributes)
{
    w.begin(kXf);
    w.u16(0);                       // font
    w.u16(format);                  // number format
    w.u16(style ? 0xFFF5 : 0x0001); // locked; style XF without parent, or cell XF of style 0
    w.u8(0x20);                     // bottom-aligned
    w.u8(0);                        // no rotation
    w.u8(0);                        // no indent
    w.u8(usedAttributes);
    w.u32(0); // no borders
    w.u32(0);
    w.u16(0x20C0); // pattern colours: system foreground and background
    w.end();
}

quint16 rowOf(quint32 key) { return quint16(key / kXlsMaxColumns); }
quint16 columnOf(quint32 key) { return quint16(key % kXlsMaxColumns); }

} // namespace

void XlsWorkbook::setText(int row, int column, const QString& text)
{
    if (row < 1 || row > kXlsMaxRows || column < 1 || column > kXlsMaxColumns)
        throw UserError(QStringLiteral("单元格（第 %1 行，第 %2 列）超出工作表范围：工作表最多 %3 行、%4 列。")
                            .arg(row)
                            .arg(column)
                            .arg(kXlsMaxRows)
                            .arg(kXlsMaxColumns));
    if (text.size() > kXlsMaxCellText)
        throw UserError(QStringLiteral("第 %1 行第 %2 列的文字有 %3 个字符，超过单元格的上限 %4 个。")
                            .arg(row)
                            .arg(column)
                            .arg(text.size())
                            .arg(kXlsMaxCellText));
    Cell cell;
    cell.key = quint32(row - 1) * kXlsMaxColumns + quint32(column - 1);
    cell.format = 0;
    cell.width = 0;
    XlsParsedNumber number;
    if (text.isEmpty()) {
        cell.kind = Kind::Blank;
        cell.text = 0;
    } else if (parseXlsNumber(text, number)) {
        cell.format = quint8(number.format);
        cell.width = quint16(text.size());
        quint32 rk;
        if (xlsRkOf(number, rk)) {
            cell.kind = Kind::Rk;
            cell.rk = rk;
        } else {
            cell.kind = Kind::Number;
            cell.value = number.value;
        }
    } else {
        cell.kind = Kind::Text;
        cell.width = quint16(std::min(displayWidth(text), 0xFFFF));
        cell.text = quint32(texts_.size());
        texts_.push_back(text);
    }
    cells_.push_back(cell);
}

QByteArray XlsWorkbook::bytes() const
{
    // The cells in sheet order, the last one set for a place winning, blank
    // cells dropped: `order` lists them by their index in cells_. The
    // builders set the cells in sheet order, each once, so mostly that list
    // is not needed and the cells are taken as they stand.
    bool inOrder = true;
    for (size_t i = 0; i < cells_.size() && inOrder; ++i)
        inOrder = cells_[i].kind != Kind::Blank && (i == 0 || cells_[i - 1].key < cells_[i].key);
    std::vector<quint32> order(inOrder ? 0 : cells_.size());
    std::iota(order.begin(), order.end(), 0u);
    auto before = [this](quint32 a, quint32 b) { return cells_[a].key < cells_[b].key; };
    if (!std::is_sorted(order.begin(), order.end(), before))
        std::stable_sort(order.begin(), order.end(), before);
    if (!inOrder) {
        size_t kept = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const Cell& cell = cells_[order[i]];
            if ((i + 1 < order.size() && cells_[order[i + 1]].key == cell.key) || cell.kind == Kind::Blank)
                continue;
            order[kept++] = order[i];
        }
        order.resize(kept);
    }
    const size_t count = inOrder ? cells_.size() : order.size();
    auto cellAt = [&](size_t i) -> const Cell& { return cells_[inOrder ? i : order[i]]; };

    // A text cell refers to its text in the shared string table, each text
    // once; a number cell to the XF of its number format. Each column is as
    // wide as its widest text. Also an upper bound of the stream's size, so
    // that the whole file is one allocation.
    std::vector<const QString*> strings;
    std::vector<quint32> stringOfText(texts_.size());
    QHash<QStringView, quint32> stringIndex;
    stringIndex.reserve(qsizetype(texts_.size()));
    qsizetype stringBytes = 0;
    std::array<bool, kXlsFormatCodes> formatUsed{};
    std::vector<int> columnWidth(kXlsMaxColumns, 0);
    quint32 textCells = 0;
    qsizetype cellBytes = 0;
    quint32 rows = 0, blocks = 0;
    for (size_t i = 0; i < count; ++i) {
        const Cell& cell = cellAt(i);
        int& width = columnWidth[columnOf(cell.key)];
        width = std::max<int>(width, cell.width);
        if (i == 0 || rowOf(cell.key) != rowOf(cellAt(i - 1).key))
            ++rows;
        if (i == 0 || rowOf(cell.key) / kRowsPerBlock != rowOf(cellAt(i - 1).key) / kRowsPerBlock)
            ++blocks;
        if (cell.kind != Kind::Text) {
            formatUsed[cell.format] = true;
            cellBytes += cell.kind == Kind::Rk ? 14 : 18;
            continue;
        }
        cellBytes += 14;
        ++textCells;
        const QString& text = texts_[cell.text];
        quint32& slot = stringIndex[QStringView(text)]; // 1-based, 0 for a text not seen before
        if (slot == 0) {
            strings.push_back(&text);
            stringBytes += 3 + 2 * text.size();
            slot = quint32(strings.size());
        }
        stringOfText[cell.text] = slot - 1;
    }
    // XF 15 is the text cells'; then one XF per number format in use, in the
    // order of their codes.
    std::array<quint16, kXlsFormatCodes> xfOfFormat{};
    std::vector<int> formatsInUse;
    for (int code = 0; code < kXlsFormatCodes; ++code)
        if (formatUsed[size_t(code)]) {
            formatsInUse.push_back(code);
            xfOfFormat[size_t(code)] = quint16(kTextCellXf + formatsInUse.size());
        }

    // The records around the cells, the strings with their Continue
    // headers and ExtSST, a Row record a row, a DBCell and an Index entry a
    // block, the cells.
    const qsizetype streamBound = 16384 + stringBytes * 8226 / 8224 + 8 * qsizetype(strings.size() / 8 + 1) +
                                  20 * qsizetype(rows) + 2 * qsizetype(rows) + 12 * qsizetype(blocks) + cellBytes;
    BiffWriter w(kCompoundHeaderSize, streamBound + compoundFileOverhead(streamBound));

    // Globals.
    w.bof(kBofGlobals);
    w.record16(kInterfaceHdr, kUtf16CodePage);
    w.record16(kMms, 0);
    w.begin(kInterfaceEnd);
    w.end();
    w.begin(kWriteAccess); // the writer's name, filled with blanks to 112 bytes
    const qsizetype writeAccessStart = w.position();
    w.longString(kWriterName);
    while (w.position() - writeAccessStart < 112)
        w.u8(0x20);
    w.end();
    w.record16(kCodePage, kUtf16CodePage);
    w.record16(kDsf, 0);     // no BIFF5 copy of the workbook
    w.record16(kRrTabId, 1); // the sheet's revision id
    w.record16(kFnGroupCount, 14);
    w.record16(kWinProtect, 0);
    w.record16(kProtect, 0);
    w.record16(kPassword, 0);
    w.record16(kProt4Rev, 0);
    w.record16(kProt4RevPass, 0);

    w.begin(kWindow1);
    w.u16(0);      // window position, twips
    w.u16(0);
    w.u16(0x4000); // window size, twips
    w.u16(0x2000);
    w.u16(0x0038); // scroll bars and sheet tabs shown
    w.u16(0);      // active sheet
    w.u16(0);      // first visible tab
    w.u16(1);      // selected sheets
    w.u16(600);    // tab bar width, per mille
    w.end();

    w.record16(kBackup, 0);
    w.record16(kHideObj, 0);
    w.record16(kDate1904, 0);
    w.record16(kCalcPrecision, 1); // full precision, not as displayed
    w.record16(kRefreshAll, 0);
    w.record16(kBookBool, 0);

    for (int i = 0; i < kFontRecords; ++i)
        writeFont(w);

    for (const auto& [index, text] : kBuiltInFormats) {
        w.begin(kFormat);
        w.u16(index);
        w.longString(QString::fromUtf16(text));
        w.end();
    }
    // Our own formats are numbered in the order their XFs come.
    std::vector<quint16> formatIndex;
    quint16 nextCustom = kFirstCustomFormat;
    for (const int code : formatsInUse) {
        const quint16 index = nextCustom++;
        w.begin(kFormat);
        w.u16(index);
        w.longString(xlsFormatText(code));
        w.end();
        formatIndex.push_back(index);
    }

    // XFs 0-14 are style XFs (0 is Normal; the others set only a font, as
    // the outline styles do), 15 the cell XF of text, then one cell XF per
    // number format in use, in the order of their codes.
    for (int i = 0; i < kStyleXfs; ++i)
        writeXf(w, true, 0, i > 0 ? 0xF4 : 0);
    writeXf(w, false, 0, 0);
    for (const quint16 index : formatIndex)
        writeXf(w, false, index, 0x04); // the number format differs from Normal's

    w.begin(kStyle);
    w.u16(0x8000); // built-in style on XF 0
    w.u8(0);       // Normal
    w.u8(0xFF);
    w.end();
    w.record16(kUsesElfs, 0);

    w.begin(kBoundSheet);
    const qsizetype sheetOffsetAt = w.position();
    w.u32(0); // patched below once the sheet's position is known
    w.u8(0);  // visible
    w.u8(0);  // worksheet
    w.shortString(kSheetName);
    w.end();

    w.begin(kCountry);
    w.u16(kChinaCountry);
    w.u16(kChinaCountry);
    w.end();

    writeSharedStrings(w, strings, textCells);
    w.eof();

    // Sheet.
    w.patchU32(sheetOffsetAt, quint32(w.position()));
    w.bof(kBofWorksheet);

    // Rows and columns used, the last ones exclusive; all zero for an empty sheet.
    quint32 firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    if (count > 0) {
        firstRow = rowOf(cellAt(0).key);
        lastRow = rowOf(cellAt(count - 1).key) + 1u;
        firstColumn = kXlsMaxColumns;
        for (size_t i = 0; i < count; ++i) {
            const Cell& cell = cellAt(i);
            firstColumn = std::min<quint32>(firstColumn, columnOf(cell.key));
            lastColumn = std::max<quint32>(lastColumn, columnOf(cell.key) + 1u);
        }
    }
    // The row blocks: the cells of each band of 32 rows.
    std::vector<size_t> blockStarts;
    for (size_t i = 0; i < count; ++i)
        if (i == 0 || rowOf(cellAt(i).key) / kRowsPerBlock != rowOf(cellAt(i - 1).key) / kRowsPerBlock)
            blockStarts.push_back(i);
    blockStarts.push_back(count);

    w.begin(kIndex);
    w.u32(0);
    w.u32(firstRow);
    w.u32(lastRow);
    const qsizetype defColWidthAt = w.position();
    w.u32(0); // where DefColWidth stands, patched below
    const qsizetype dbCellsAt = w.position();
    for (size_t b = 0; b < blocks; ++b)
        w.u32(0); // where each DBCell stands, patched below
    w.end();

    w.record16(kCalcMode, 1); // automatic
    w.record16(kCalcCount, 100);
    w.record16(kCalcRefMode, 1); // A1 references
    w.record16(kCalcIter, 0);
    w.begin(kCalcDelta);
    w.f64(0.001);
    w.end();
    w.record16(kCalcSaveRecalc, 1);
    w.record16(kPrintRowCol, 0);
    w.record16(kPrintGrid, 0);
    w.record16(kGridSet, 1);
    w.begin(kGuts); // no outline
    w.u64(0);
    w.end();
    w.begin(kDefaultRowHeight);
    w.u16(0);
    w.u16(kRowHeightTwips);
    w.end();
    w.record16(kWsBool, 0x04C1); // page breaks shown, outline summaries below and right

    w.begin(kHeader);
    w.end();
    w.begin(kFooter);
    w.end();
    w.record16(kHCenter, 0);
    w.record16(kVCenter, 0);
    w.begin(kSetup);
    w.u16(9);      // A4
    w.u16(100);    // scale, per cent
    w.u16(1);      // first page number
    w.u16(1);      // fit to one page wide
    w.u16(1);      // and one high (only when fitting is on)
    w.u16(0x0002); // portrait, down then over
    w.u16(600);    // resolution, dots per inch
    w.u16(600);
    w.f64(0.5); // header and footer margins, inches
    w.f64(0.5);
    w.u16(1); // copies
    w.end();

    w.patchU32(defColWidthAt, quint32(w.position()));
    w.record16(kDefColWidth, kDefaultColumnWidth);
    // One ColInfo per run of columns of one width; a column without cells
    // keeps the default width. Past the records the grammar allows, the
    // last run takes in the remaining columns.
    {
        int infos = 0;
        for (quint32 c = firstColumn; c < lastColumn;) {
            if (columnWidth[c] == 0 && infos < kMaxColInfos - 1) {
                ++c;
                continue;
            }
            quint32 last = c;
            int width = columnWidth[c];
            while (last + 1 < lastColumn && (columnWidth[last + 1] == width || infos == kMaxColInfos - 1)) {
                ++last;
                width = std::max(width, columnWidth[last]);
            }
            w.begin(kColInfo);
            w.u16(quint16(c));
            w.u16(quint16(last));
            w.u16(quint16(std::min(width + kColumnMargin, kMaxColumnWidth) * 256));
            w.u16(kTextCellXf);
            w.u16(0x0006); // width set, fitted to the contents
            w.u16(0);
            w.end();
            ++infos;
            c = last + 1;
        }
    }

    w.begin(kDimensions);
    w.u32(firstRow);
    w.u32(lastRow);
    w.u16(quint16(firstColumn));
    w.u16(quint16(lastColumn));
    w.u16(0);
    w.end();

    std::vector<qsizetype> firstCellOfRow;
    firstCellOfRow.reserve(kRowsPerBlock);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t begin = blockStarts[b], end = blockStarts[b + 1];
        const qsizetype firstRowAt = w.position();
        for (size_t i = begin; i < end;) {
            const quint16 row = rowOf(cellAt(i).key);
            size_t next = i;
            while (next < end && rowOf(cellAt(next).key) == row)
                ++next;
            w.begin(kRow);
            w.u16(row);
            w.u16(columnOf(cellAt(i).key));
            w.u16(quint16(columnOf(cellAt(next - 1).key) + 1));
            w.u16(kRowHeightTwips);
            w.u16(0);
            w.u16(0);
            w.u32(0x000F0100); // XF 15, the bit the format asks to be set
            w.end();
            i = next;
        }
        firstCellOfRow.clear();
        quint16 previousRow = 0;
        for (size_t i = begin; i < end; ++i) {
            const Cell& cell = cellAt(i);
            const quint16 row = rowOf(cell.key);
            if (i == begin || row != previousRow)
                firstCellOfRow.push_back(w.position());
            previousRow = row;
            if (cell.kind == Kind::Text)
                w.cell(kLabelSst, row, columnOf(cell.key), kTextCellXf, stringOfText[cell.text]);
            else if (cell.kind == Kind::Rk)
                w.cell(kRk, row, columnOf(cell.key), xfOfFormat[cell.format], cell.rk);
            else
                w.numberCell(row, columnOf(cell.key), xfOfFormat[cell.format], cell.value);
        }
        w.patchU32(dbCellsAt + 4 * qsizetype(b), quint32(w.position()));
        w.begin(kDbCell);
        w.u32(quint32(w.position() - 4 - firstRowAt));
        qsizetype from = firstRowAt + kRowRecordSize;
        for (const qsizetype at : firstCellOfRow) {
            w.u16(quint16(at - from));
            from = at;
        }
        w.end();
    }

    // The window: grid, headers, zeros, automatic grid colour, outline
    // symbols, selected, shown; with cells, the first row frozen.
    const bool frozen = count > 0;
    w.begin(kWindow2);
    w.u16(frozen ? 0x07BE : 0x06B6);
    w.u16(0);  // top row
    w.u16(0);  // left column
    w.u16(64); // grid colour: system window text
    w.u16(0);
    w.u16(0); // zoom of page break preview and of normal view: default
    w.u16(0);
    w.u32(0);
    w.end();
    if (frozen) {
        w.begin(kPane);
        w.u16(0); // no columns frozen
        w.u16(1); // one row frozen
        w.u16(1); // the lower pane starts at row 2
        w.u16(0);
        w.u8(2); // the active pane: the lower one
        w.u8(0);
        w.end();
    }
    // The cursor: A1 in the upper pane, A2 in the lower, active one.
    const std::pair<quint8, quint16> selections[] = {{3, 0}, {2, 1}};
    for (const auto& [pane, row] : selections) {
        if (!frozen && pane != 3)
            continue;
        w.begin(kSelection);
        w.u8(pane);
        w.u16(row); // active cell
        w.u16(0);
        w.u16(0); // its range is the first
        w.u16(1); // one range: the active cell
        w.u16(row);
        w.u16(row);
        w.u8(0);
        w.u8(0);
        w.end();
    }
    w.eof();

    // A stream this short would belong in the compound file's mini stream;
    // zeros after the last EOF make it long enough to stand in ordinary
    // sectors, and every reader stops at that EOF.
    if (w.position() < kCompoundMiniStreamCutoff) {
        QByteArray file = w.result();
        file.resize(kCompoundHeaderSize + kCompoundMiniStreamCutoff, '\0');
        return compoundFileAroundStream(QStringLiteral("Workbook"), std::move(file));
    }
    return compoundFileAroundStream(QStringLiteral("Workbook"), w.result());
}

void XlsWorkbook::save(const QString& path) const
{
    writeFileWhole(path, bytes());
}

} // namespace quarvane
