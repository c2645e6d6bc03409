// Walks the records of a written workbook against the grammar of the BIFF8
// Workbook stream: which records each substream must hold and in what
// order, and the places and counts records give of each other (BoundSheet8
// and the sheet's BOF, Index and DefColWidth and the DBCell records, DBCell
// and its Row and cell records, SST and the LabelSst cells, ExtSST and the
// strings). The stream is taken out of the compound file by its directory
// and FAT, as a reader would.
#include "xls/xls_workbook.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quarvane {
namespace {

quint16 u16At(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32At(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// The content of the stream called Workbook: its directory entry gives the
// first sector and the size, the FAT the chain of sectors.
QByteArray workbookStream(const QByteArray& file)
{
    constexpr qsizetype sector = 512;
    auto at = [&](quint32 s) { return sector * (1 + qsizetype(s)); };
    std::vector<quint32> fat;
    for (quint32 i = 0; i < u32At(file, 44) && i < 109; ++i)
        for (qsizetype e = 0; e < sector / 4; ++e)
            fat.push_back(u32At(file, at(u32At(file, 76 + 4 * i)) + 4 * e));
    quint32 difat = u32At(file, 68);
    for (quint32 i = 109; i < u32At(file, 44); difat = u32At(file, at(difat) + 508)) {
        for (qsizetype e = 0; e < 127 && i < u32At(file, 44); ++e, ++i)
            for (qsizetype f = 0; f < sector / 4; ++f)
                fat.push_back(u32At(file, at(u32At(file, at(difat) + 4 * e)) + 4 * f));
    }
    const qsizetype directory = at(u32At(file, 48));
    for (qsizetype entry = directory; entry < directory + sector; entry += 128) {
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(file.constData() + entry),
                                                u16At(file, entry + 64) / 2 - 1);
        if (name != QStringLiteral("Workbook"))
            continue;
        QByteArray stream;
        const quint32 size = u32At(file, entry + 120);
        for (quint32 s = u32At(file, entry + 116); s < 0xFFFFFFFC && stream.size() < size; s = fat.at(s))
            stream.append(file.mid(at(s), sector));
        return stream.left(size);
    }
    return {};
}

struct Record {
    qsizetype at; // stream position of the header
    quint16 id;
    QByteArray data;
};

// The records of a substream, BOF to EOF.
std::vector<Record> substreamAt(const QByteArray& stream, qsizetype at)
{
    std::vector<Record> records;
    while (at + 4 <= stream.size()) {
        const quint16 id = u16At(stream, at), size = u16At(stream, at + 2);
        records.push_back({at, id, stream.mid(at + 4, size)});
        at += 4 + size;
        if (id == 0x000A)
            break;
    }
    return records;
}

// One item of a production: a record, or one of several, between a least
// and a most number of times.
struct Item {
    std::set<quint16> ids;
    int least = 1;
    int most = 1;
};

// Matches the records against the items in order; each item takes as many
// records as it may. Returns the first problem, or an empty text.
std::string walk(const std::vector<Record>& records, const std::vector<Item>& grammar)
{
    size_t r = 0;
    for (size_t i = 0; i < grammar.size(); ++i) {
        int taken = 0;
        while (r < records.size() && taken < grammar[i].most && grammar[i].ids.contains(records[r].id)) {
            ++r;
            ++taken;
        }
        if (taken < grammar[i].least) {
            char id[8];
            std::snprintf(id, sizeof id, "%04X", r < records.size() ? records[r].id : 0);
            return "item " + std::to_string(i) + " of the grammar is missing at record " + std::to_string(r) +
                   " (0x" + id + ")";
        }
    }
    if (r != records.size())
        return "records left after the grammar: " + std::to_string(records.size() - r);
    return {};
}

constexpr int kMany = 1 << 30;

// The globals substream as [MS-XLS] lists it, less the optional records we
// never write.
const std::vector<Item> kGlobals = {
    {{0x0809}},                                      // BOF
    {{0x00E1}}, {{0x00C1}, 0, 1}, {{0x00E2}},        // INTERFACE
    {{0x005C}},                                      // WriteAccess
    {{0x0042}},                                      // CodePage
    {{0x0161}},                                      // DSF
    {{0x013D}},                                      // RRTabId
    {{0x009C}, 0, 1},                                // FnGroupCount
    {{0x0019}}, {{0x0012}}, {{0x0013}}, {{0x01AF}}, {{0x01BC}}, // PROTECTION
    {{0x003D}, 1, kMany},                            // Window1
    {{0x0040}}, {{0x008D}}, {{0x0022}}, {{0x000E}}, {{0x01B7}}, {{0x00DA}},
    {{0x0031}, 1, 510},                              // Font
    {{0x041E}, 8, 218},                              // Format
    {{0x00E0}, 16, 4050},                            // XF
    {{0x0293}, 1, kMany},                            // Style
    {{0x0160}},                                      // UsesELFs
    {{0x0085}, 1, kMany},                            // BoundSheet8
    {{0x008C}},                                      // Country
    {{0x00FC}, 0, 1}, {{0x003C}, 0, kMany},          // SST and its Continue records
    {{0x00FF}},                                      // ExtSST
    {{0x000A}},                                      // EOF
};

// The worksheet substream; the cell table is walked on its own.
const std::set<quint16> kCellTable = {0x0208, 0x00FD, 0x0203, 0x027E, 0x00D7};
const std::vector<Item> kWorksheet = {
    {{0x0809}}, // BOF
    {{0x020B}}, // Index
    // GLOBALS
    {{0x000D}}, {{0x000C}}, {{0x000F}}, {{0x0011}}, {{0x0010}}, {{0x005F}},
    {{0x002A}}, {{0x002B}}, {{0x0082}}, {{0x0080}}, {{0x0225}}, {{0x0081}},
    // PAGESETUP
    {{0x0014}}, {{0x0015}}, {{0x0083}}, {{0x0084}}, {{0x00A1}},
    // COLUMNS
    {{0x0055}}, {{0x007D}, 0, 255},
    {{0x0200}},                  // Dimensions
    {kCellTable, 0, kMany},      // CELLTABLE
    {{0x023E}}, {{0x0041}, 0, 1}, {{0x001D}, 0, 4}, // WINDOW
    {{0x000A}},                  // EOF
};

XlsWorkbook sampleWorkbook()
{
    // Rows in three bands of 32 and a lone far row, numbers of both record
    // kinds, texts, a repeated text, and texts long enough to fill several
    // Continue records.
    XlsWorkbook book;
    const char16_t* captions[] = {u"序号", u"实测X坐标", u"实测Y坐标", u"计算桩号"};
    for (int c = 1; c <= 4; ++c)
        book.setText(1, c, QString::fromUtf16(captions[c - 1]));
    for (int r = 2; r <= 80; ++r) {
        book.setText(r, 1, QString::number(r - 1));
        book.setText(r, 2, QString::number(3426354.694 + r, 'f', 3));
        if (r % 5 != 0)
            book.setText(r, 3, QString::number(509836.5 + r, 'f', 2));
        book.setText(r, 4 + r % 3, QStringLiteral("K00+%1.000").arg(r, 3, 10, QChar(u'0')));
    }
    book.setText(40, 9, QStringLiteral("K00+040.000"));
    book.setText(81, 2, QString(9000, QChar(u'线')));
    book.setText(82, 2, QString(9000, QChar(u'a')));
    book.setText(300, 7, QStringLiteral("末"));
    return book;
}

TEST(XlsRecords, StreamFollowsTheGrammarAndItsRecordsAgree)
{
    const QByteArray stream = workbookStream(sampleWorkbook().bytes());
    ASSERT_FALSE(stream.isEmpty());
    const std::vector<Record> globals = substreamAt(stream, 0);
    EXPECT_EQ(walk(globals, kGlobals), "");

    std::map<quint16, std::vector<const Record*>> byId;
    for (const Record& r : globals)
        byId[r.id].push_back(&r);
    const qsizetype sheetAt = u32At(byId[0x0085].front()->data, 0);
    const std::vector<Record> sheet = substreamAt(stream, sheetAt);
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.front().id, 0x0809) << "BoundSheet8 points at the sheet's BOF";
    EXPECT_EQ(u16At(sheet.front().data, 2), 0x0010) << "a worksheet";
    EXPECT_EQ(walk(sheet, kWorksheet), "");
    for (const Record& r : sheet)
        byId[r.id].push_back(&r);

    // Index: the rows with cells, where DefColWidth stands, where each
    // DBCell stands.
    const QByteArray& index = byId[0x020B].front()->data;
    EXPECT_EQ(u32At(index, 4), 0u) << "first row";
    EXPECT_EQ(u32At(index, 8), 300u) << "last row + 1";
    EXPECT_EQ(u32At(index, 12), quint32(byId[0x0055].front()->at)) << "DefColWidth";
    const std::vector<const Record*>& dbCells = byId[0x00D7];
    ASSERT_EQ(index.size(), 16 + 4 * qsizetype(dbCells.size()));
    EXPECT_EQ(dbCells.size(), 4u) << "row blocks: rows 1-32, 33-64, 65-82, 300";
    for (size_t b = 0; b < dbCells.size(); ++b)
        EXPECT_EQ(u32At(index, 16 + 4 * qsizetype(b)), quint32(dbCells[b]->at)) << "DBCell " << b;

    // Each row block: Row records of up to 32 rows of one band, then their
    // cells row by row in column order, then DBCell with the offsets of the
    // first Row record and of each row's first cell.
    size_t r = 0;
    while (sheet[r].id != 0x0200)
        ++r;
    ++r;
    quint32 labelCells = 0;
    std::optional<quint32> previousCell;
    for (const Record* dbCell : dbCells) {
        std::vector<const Record*> rows;
        for (; sheet[r].id == 0x0208; ++r)
            rows.push_back(&sheet[r]);
        ASSERT_FALSE(rows.empty());
        ASSERT_LE(rows.size(), 32u);
        std::vector<qsizetype> firstCells;
        size_t row = 0;
        for (; sheet[r].id != 0x00D7; ++r) {
            const Record& cell = sheet[r];
            ASSERT_TRUE(kCellTable.contains(cell.id) && cell.id != 0x0208) << "a cell record, at " << cell.at;
            const quint16 cellRow = u16At(cell.data, 0), column = u16At(cell.data, 2);
            while (row < rows.size() && u16At(rows[row]->data, 0) < cellRow)
                ++row;
            ASSERT_LT(row, rows.size()) << "a Row record for row " << cellRow;
            const QByteArray& rowData = rows[row]->data;
            ASSERT_EQ(u16At(rowData, 0), cellRow);
            EXPECT_GE(column, u16At(rowData, 2)) << "Row colMic";
            EXPECT_LT(column, u16At(rowData, 4)) << "Row colMac";
            if (firstCells.size() == row)
                firstCells.push_back(cell.at);
            EXPECT_EQ(u16At(rowData, 0) / 32, u16At(rows.front()->data, 0) / 32) << "one band of 32 rows";
            const quint32 key = quint32(cellRow) << 16 | column;
            if (previousCell) {
                EXPECT_LT(*previousCell, key) << "cells in sheet order";
            }
            previousCell = key;
            labelCells += cell.id == 0x00FD;
        }
        ASSERT_EQ(&sheet[r], dbCell);
        ++r;
        EXPECT_EQ(firstCells.size(), rows.size()) << "every Row record has cells";
        EXPECT_EQ(u32At(dbCell->data, 0), quint32(dbCell->at - rows.front()->at));
        ASSERT_EQ(dbCell->data.size(), 4 + 2 * qsizetype(rows.size()));
        qsizetype from = rows.front()->at + 4 + rows.front()->data.size();
        for (size_t k = 0; k < firstCells.size(); ++k) {
            EXPECT_EQ(u16At(dbCell->data, 4 + 2 * qsizetype(k)), quint16(firstCells[k] - from)) << "rgdb " << k;
            from = firstCells[k];
        }
    }

    // SST: every LabelSst cell counted, every string once; ExtSST marks the
    // first string of every bucket by its stream position and its offset in
    // its record.
    const Record& sst = *byId[0x00FC].front();
    EXPECT_EQ(u32At(sst.data, 0), labelCells);
    const quint32 unique = u32At(sst.data, 4);
    EXPECT_EQ(unique, 86u) << "4 captions, 79 stations (one used twice), two long texts, 末";
    const Record& extSst = *byId[0x00FF].front();
    const quint16 perBucket = u16At(extSst.data, 0);
    EXPECT_GE(perBucket, 8);
    EXPECT_EQ(extSst.data.size(), 2 + 8 * qsizetype((unique + perBucket - 1) / perBucket));
    // The strings' starts, walking SST and its Continue records.
    std::vector<std::pair<qsizetype, qsizetype>> starts; // stream position, offset in record
    {
        std::vector<const Record*> parts{&sst};
        for (const Record* c : byId[0x003C])
            parts.push_back(c);
        size_t part = 0;
        qsizetype offset = 8;
        for (quint32 s = 0; s < unique; ++s) {
            if (offset == parts[part]->data.size()) {
                ++part;
                offset = 0;
            }
            starts.emplace_back(parts[part]->at + 4 + offset, 4 + offset);
            qsizetype left = u16At(parts[part]->data, offset);
            bool wide = parts[part]->data[offset + 2] & 1;
            offset += 3;
            for (;;) {
                const qsizetype fits = std::min(left, (parts[part]->data.size() - offset) / (wide ? 2 : 1));
                left -= fits;
                offset += fits * (wide ? 2 : 1);
                if (left == 0)
                    break;
                ++part;
                ASSERT_LT(part, parts.size());
                wide = parts[part]->data[0] & 1;
                offset = 1;
            }
        }
        EXPECT_EQ(part, parts.size() - 1);
        EXPECT_EQ(offset, parts.back()->data.size());
    }
    for (quint32 b = 0; b * perBucket < unique; ++b) {
        EXPECT_EQ(u32At(extSst.data, 2 + 8 * b), quint32(starts[b * perBucket].first)) << "bucket " << b;
        EXPECT_EQ(u16At(extSst.data, 6 + 8 * b), quint16(starts[b * perBucket].second)) << "bucket " << b;
    }

    // Widths: a ColInfo for each column with cells, none for the empty
    // column 8 between them.
    std::set<int> fitted;
    for (const Record* info : byId[0x007D])
        for (int c = u16At(info->data, 0); c <= u16At(info->data, 2); ++c)
            fitted.insert(c);
    EXPECT_EQ(fitted, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 8}));

    // Dimensions and the number formats: every XF a cell uses exists, and a
    // number format of our own has its Format record.
    const QByteArray& dimensions = byId[0x0200].front()->data;
    EXPECT_EQ(u32At(dimensions, 0), 0u);
    EXPECT_EQ(u32At(dimensions, 4), 300u);
    EXPECT_EQ(u16At(dimensions, 8), 0);
    EXPECT_EQ(u16At(dimensions, 10), 9);
    std::map<quint16, QString> formats;
    for (const Record* f : byId[0x041E]) {
        const QByteArray& d = f->data;
        formats[u16At(d, 0)] = d[4] & 1 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(d.constData() + 5), u16At(d, 2))
                                       : QString::fromLatin1(d.constData() + 5, u16At(d, 2));
    }
    std::set<QString> numberFormats;
    for (const Record& cell : sheet)
        if (cell.id == 0x0203 || cell.id == 0x027E) {
            const quint16 xf = u16At(cell.data, 4);
            ASSERT_LT(xf, byId[0x00E0].size());
            const quint16 format = u16At(byId[0x00E0][xf]->data, 2);
            numberFormats.insert(formats.at(format));
        }
    EXPECT_EQ(numberFormats, (std::set<QString>{QStringLiteral("0;-0"), QStringLiteral("0.00;-0.00"),
                                                QStringLiteral("0.000;-0.000")}));
}

TEST(XlsRecords, EmptyWorkbookFollowsTheGrammarToo)
{
    const QByteArray stream = workbookStream(XlsWorkbook().bytes());
    const std::vector<Record> globals = substreamAt(stream, 0);
    EXPECT_EQ(walk(globals, kGlobals), "");
    const auto boundSheet = std::find_if(globals.begin(), globals.end(), [](const Record& r) { return r.id == 0x0085; });
    ASSERT_NE(boundSheet, globals.end());
    const std::vector<Record> sheet = substreamAt(stream, u32At(boundSheet->data, 0));
    EXPECT_EQ(walk(sheet, kWorksheet), "");
}

} // namespace
} // namespace quarvane
