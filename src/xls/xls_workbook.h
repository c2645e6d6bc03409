#pragma once

// An Excel 97-2003 workbook (.xls: BIFF8 records in a compound file) with
// one worksheet, "Sheet1". It is what the results table is saved as for
// surveyors who open it in a spreadsheet program, and every cell shows
// exactly the text the screen shows: a text that is a plain decimal number
// ("3426354.694", "12", "000") goes in as a number with a number format
// that shows those very characters, so it can be summed and charted; any
// other text ("K01+234.500", "Z5.000", "007") goes in as text.
//
// The columns are as wide as their longest text and the first row (the
// captions) is frozen, so the sheet reads at once.
//
// No maintained library in Debian writes this format, so the writer is our
// own and small: it writes the records the format requires and nothing else.

#include "xls/cell_number.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <deque>
#include <vector>

namespace quarvane {

// The limits of a BIFF8 worksheet and of the text in one of its cells.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;
inline constexpr int kXlsMaxCellText = 32767;

class XlsWorkbook {
public:
    // Sets the text of the cell at 1-based `row` (1..65536) and `column`
    // (1..256). A later call for the same cell replaces the text; an empty
    // text leaves the cell blank. Throws UserError naming the cell when it
    // lies outside the sheet or the text is longer than 32767 characters.
    void setText(int row, int column, const QString& text);

    // The whole .xls file.
    QByteArray bytes() const;

    // Writes bytes() through a temporary file renamed into place, so a
    // failure leaves any earlier file whole. Throws UserError naming the
    // file and the reason.
    void save(const QString& path) const;

private:
    // A cell as it goes into the file, decided when it is set: a number
    // keeps its value (or its RK form) and its format, a text its place in
    // texts_. 16 bytes a cell, so that 600000 cells stay small.
    enum class Kind : quint8 { Text, Number, Rk, Blank };
    struct Cell {
        quint32 key; // row * 256 + column, both 0-based: the order of the sheet
        Kind kind;
        quint8 format; // the number format's code
        quint16 width; // the text's display columns, at most 65535
        union {
            double value;
            quint32 rk;
            quint32 text;
        };
    };
    // In the order set; bytes() sorts them and keeps the last one per cell.
    // A deque grows without moving what it holds.
    std::deque<Cell> cells_;
    std::vector<QString> texts_;
};

} // namespace quarvane
