#pragma once

// Which cell texts a workbook stores as numbers, and how. A text that is a
// plain decimal number goes in as its value with a number format that
// shows exactly that text again; every other text stays text.

#include <QString>
#include <QStringView>

#include <optional>

namespace quarvane {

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

// The number formats by code: 0..15 decimals, and the placeholder "000".
inline constexpr int kXlsMaxNumberDigits = 15;
inline constexpr int kXlsPlaceholderFormat = kXlsMaxNumberDigits + 1;
inline constexpr int kXlsFormatCodes = kXlsPlaceholderFormat + 1;

// The number format of a code, as its Format record spells it.
QString xlsFormatText(int code);

// A cell text read as a number: its value, the digits without the point as
// an integer, and its format code; false when the text stays text.
//
// The value is digits / 10^decimals: both are exact doubles (below 2^53 and
// 10^15), so the correctly rounded quotient is the double nearest to the
// written decimal, as any reader's own conversion of the text would give.
// With at most 15 digits that double shown with the text's number of
// decimals gives back the text: its error is below 10^-16 of the value,
// far below half a unit of the last decimal.
struct XlsParsedNumber {
    double value;
    qint64 digits; // signed
    int format;
};

bool parseXlsNumber(QStringView text, XlsParsedNumber& out);

// The RK form of a number when it holds the value exactly: a 30-bit
// integer, a 30-bit integer of hundredths, or the upper 30 bits of the
// double when the lower 34 are zero.
bool xlsRkOf(const XlsParsedNumber& number, quint32& rk);

} // namespace quarvane
