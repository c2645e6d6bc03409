#include "xls/cell_number.h"

#include <bit>

namespace quarvane {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};


} // namespace

// A negative number takes the format's second section, which writes the
// minus sign as a literal "-": with one section some readers (Gnumeric)
// show their typographic minus sign (U+2212), not the hyphen of the text.
QString xlsFormatText(int code)
{
    if (code == kXlsPlaceholderFormat)
        return QStringLiteral("000");
    const QString zeros = code == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(code, u'0');
    return zeros + QStringLiteral(";-") + zeros;
}

bool parseXlsNumber(QStringView text, XlsParsedNumber& out)
{
    const qsizetype n = text.size();
    if (n == 3 && text == u"000") {
        out = {0.0, 0, kXlsPlaceholderFormat};
        return true;
    }
    qsizetype i = 0;
    const bool negative = n > 0 && text[0] == u'-';
    if (negative)
        i = 1;
    const qsizetype integerStart = i;
    qint64 digits = 0;
    int count = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits = digits * 10 + (text[i].unicode() - u'0');
        if (++count > kXlsMaxNumberDigits + 1)
            return false;
    }
    const qsizetype integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == u'0'))
        return false;
    if (integerDigits == 1 && text[integerStart] == u'0')
        count = 0; // a lone integer 0 is not a significant digit
    int decimals = 0;
    if (i < n) {
        if (text[i] != u'.')
            return false;
        for (++i; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            digits = digits * 10 + (text[i].unicode() - u'0');
            ++decimals;
            if (++count > kXlsMaxNumberDigits)
                return false;
        }
        if (decimals == 0 || i != n)
            return false;
    }
    if (count > kXlsMaxNumberDigits || (negative && digits == 0))
        return false;
    const double magnitude = double(digits) / kPowersOfTen[decimals];
    out = {negative ? -magnitude : magnitude, negative ? -digits : digits, decimals};
    return true;
}

bool xlsRkOf(const XlsParsedNumber& number, quint32& rk)
{
    constexpr qint64 limit = qint64(1) << 29;
    const int decimals = number.format == kXlsPlaceholderFormat ? 0 : number.format;
    if (decimals == 0 && number.digits >= -limit && number.digits < limit) {
        rk = (quint32(qint32(number.digits)) << 2) | 0x2;
        return true;
    }
    if (decimals <= 2) {
        const qint64 hundredths = number.digits * (decimals == 0 ? 100 : decimals == 1 ? 10 : 1);
        if (hundredths >= -limit && hundredths < limit && double(hundredths) / 100 == number.value) {
            rk = (quint32(qint32(hundredths)) << 2) | 0x3;
            return true;
        }
    }
    const quint64 bits = std::bit_cast<quint64>(number.value);
    if ((bits & 0x3FFFFFFFFull) == 0) {
        rk = quint32(bits >> 32);
        return true;
    }
    return false;
}


std::optional<XlsNumber> xlsNumberOf(QStringView text)
{
    XlsParsedNumber number;
    if (!parseXlsNumber(text, number))
        return std::nullopt;
    return XlsNumber{number.value, xlsFormatText(number.format)};
}

} // namespace quarvane
