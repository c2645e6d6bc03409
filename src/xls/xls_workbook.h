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

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <deque>
#include <optional>
#include <vector>

namespace quarvane {

// The limits of a BIFF8 worksheet and of the text in one of its cells.
inline constexpr int kXlsMaxRows = 65536;
inline constexpr int kXlsMaxColumns = 256;
inline constexpr int kXlsMaxCellText = 32767;

// A cell text that goes in as a number: its value and the number format
// that shows the value as that very text.
struct XlsNumber {
    double value = 0;
    QString format; // "0;-0", "0.000;-0.000", "000", ...
};

// The number a cell text is written as, or nothing when it stays text. A
// number is an optional minus sign, an integer part without leading zeros
// ("0" alone allowed), and optionally a point and one or more decimals, at
// most 15 digits in all besides a lone integer 0, so that the value and its
// format give back every character. Not numbers: "-0", "-0.000" (a value
// cannot keep its minus sign at zero), "+5", "007", ".5", "5.", "1e3",
// blanks, grouping. The one exception is "000", the placeholder the text
// export writes for a missing elevation: 0 shown with the format "000".
std::optional<XlsNumber> xlsNumberOf(QStringView text);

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
