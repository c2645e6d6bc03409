#include "text/number_text.h"

#include "text/fixed_chars.h"
#include "text/user_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace quarvane {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Length of the number that starts at `pos` (sign, digits, point, exponent),
// 0 when no digit is found there.
qsizetype numberLength(QStringView text, qsizetype pos)
{
    qsizetype i = pos;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i - pos;
}

// Digits with at most one point and no exponent, at most 15 of them: the
// digits as an integer m and the count of decimals d. m and 10^d are exact
// doubles, so m / 10^d is the correctly rounded value, the one from_chars
// gives.
std::optional<double> shortDecimal(QStringView number)
{
    static constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13,
                                        1e14, 1e15};
    qsizetype i = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-'))
        negative = number[i++] == u'-';
    long long m = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < number.size(); ++i) {
        const char16_t c = number[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15)
                return std::nullopt;
            m = m * 10 + (c - u'0');
            decimals += point;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    const double value = double(m) / powers[decimals];
    return negative ? -value : value;
}

double parseAscii(QStringView number)
{
    if (const auto value = shortDecimal(number))
        return *value;
    char ascii[64] = {};
    std::size_t n = 0;
    for (QChar c : number) {
        if (c == u'+')
            continue;
        if (n == sizeof ascii) {   // a very long number: the slow road
            std::string all;
            for (QChar d : number)
                if (d != u'+')
                    all.push_back(char(d.unicode()));
            return std::strtod(all.c_str(), nullptr);
        }
        ascii[n++] = char(c.unicode());
    }
    double value = 0;
    const auto result = std::from_chars(ascii, ascii + n, value);
    if (result.ec == std::errc::result_out_of_range)
        return std::strtod(std::string(ascii, n).c_str(), nullptr);
    return value;
}

// The digits of |value| rounded to `decimals` decimals: integer part and a
// fractional part of exactly `decimals` digits.
struct RoundedDigits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

RoundedDigits roundedDigits(double value, int decimals, HalfRule rule)
{
    RoundedDigits r;
    r.negative = std::signbit(value);
    const std::string text = shortestDecimal(std::fabs(value));
    const auto point = text.find('.');
    r.integer = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (int(fraction.size()) <= decimals) {
        fraction.append(decimals - fraction.size(), '0');
        r.fraction = fraction;
    } else {
        r.fraction = fraction.substr(0, decimals);
        const std::string rest = fraction.substr(decimals);
        bool up;
        if (rest[0] > '5') {
            up = true;
        } else if (rest[0] < '5') {
            up = false;
        } else if (rest.find_first_not_of('0', 1) != std::string::npos) {
            up = true;
        } else if (rule == HalfRule::AwayFromZero) {
            up = true;
        } else {
            const char last = decimals > 0 ? r.fraction.back() : r.integer.back();
            up = (last - '0') % 2 == 1;
        }
        if (up) {
            std::string all = r.integer + r.fraction;
            int i = int(all.size()) - 1;
            while (i >= 0 && all[i] == '9')
                all[i--] = '0';
            if (i >= 0)
                ++all[i];
            else
                all.insert(all.begin(), '1');
            r.integer = all.substr(0, all.size() - decimals);
            r.fraction = all.substr(all.size() - decimals);
        }
    }
    if (r.integer.find_first_not_of('0') == std::string::npos
        && r.fraction.find_first_not_of('0') == std::string::npos)
        r.negative = false;
    return r;
}

// Every way a number becomes text passes here first: "inf" or "nan" must
// never reach a grid, the report, a file or standard output. A value that
// overflowed stops the work that produced it, which shows the message.
void requireFinite(double value)
{
    if (!std::isfinite(value))
        throw UserError(QStringLiteral("计算结果不是有限的数（数值溢出），无法写出。"
                                       "请检查线路参数和输入中过大或过小的数值。"));
}

} // namespace

std::string shortestDecimal(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

double lenientNumber(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const qsizetype length = numberLength(text, pos);
    if (length == 0)
        return 0.0;
    return parseAscii(text.mid(pos, length));
}

std::optional<double> fullNumber(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || numberLength(trimmed, 0) != trimmed.size())
        return std::nullopt;
    const double value = parseAscii(trimmed);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumberOrEmpty(QStringView text)
{
    return text.trimmed().isEmpty() || fullNumber(text).has_value();
}

double plainNumberValue(double value)
{
    // The text of such a value is the decimal k/1000, which reads as the
    // double nearest it: value (see plainNumber).
    if (value == 0)
        return 0.0;   // "0"
    if (std::isfinite(value) && std::fabs(value) >= 1e-3 && std::fabs(value) < 1e11
        && double(std::llround(value * 1000)) / 1000 == value)
        return value;
    if (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e14) {
        // The 15 significant digits plainNumber writes in this range, read
        // back as lenientNumber reads them: the double nearest the decimal.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        double read = 0;
        std::from_chars(buffer, end, read);
        return read;
    }
    return lenientNumber(plainNumber(value));
}

QString plainNumber(double value)
{
    requireFinite(value);
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::fabs(value) >= 1e-3 && std::fabs(value) < 1e11) {
        // Most numbers shown are rounded to 3 decimals: when the value is
        // the double nearest k/1000, its 15 significant digits are those of
        // k/1000 (the double is within 1.2e-16 of it, far inside half a
        // unit of the 15th digit), written from the integer k.
        const long long k = std::llround(value * 1000);
        if (double(k) / 1000 == value) {
            const unsigned long long a = k < 0 ? 0ULL - (unsigned long long)(k) : (unsigned long long)(k);
            char buffer[32];
            int n = 0;
            if (k < 0)
                buffer[n++] = '-';
            n = int(std::to_chars(buffer + n, buffer + sizeof buffer, a / 1000).ptr - buffer);
            unsigned fraction = unsigned(a % 1000);
            if (fraction != 0) {
                buffer[n++] = '.';
                char digits[3] = {char('0' + fraction / 100), char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
                int last = 3;
                while (digits[last - 1] == '0')
                    --last;
                for (int i = 0; i < last; ++i)
                    buffer[n++] = digits[i];
            }
            QString text(n, Qt::Uninitialized);
            std::copy(buffer, buffer + n, text.data());
            return text;
        }
    }
    if (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e14) {
        // In this range the general form of 15 significant digits is plain
        // decimal with its trailing zeros removed.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
        return QString::fromLatin1(buffer, end - buffer);
    }
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::scientific, 14).ptr;
    *end = '\0';
    // buffer: d.dddddddddddddde[+-]xx
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent >= 0) {
        const std::size_t integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    if (value < 0)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}

double roundDecimals(double value, int decimals, HalfRule rule)
{
    if (!std::isfinite(value))
        return value;
    // Away from a half the binary value decides as well as its decimal text
    // does: k / 10^d is then the double nearest the rounded decimal.
    if (decimals >= 0 && decimals <= 6) {
        static constexpr double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        const double scale = scales[decimals];
        const double t = value * scale;
        if (std::fabs(t) < 1e15) {
            const double fraction = t - std::floor(t);
            if (std::fabs(fraction - 0.5) > 1e-14 * std::max(1.0, std::fabs(t)))
                return std::round(t) / scale;
        }
        // Near a half, the value's shortest decimal text decides (below).
        // Without writing it: with a = |value|, f = floor(a * 10^d) and
        // D = (f + 1/2) / 10^d, the text is exactly D when a is the double
        // nearest D, which is (2f + 1) / (2 * 10^d) correctly rounded;
        // otherwise D lies outside a's rounding interval, so the text and a
        // lie on the same side of D. Up to 14 digits the result k / 10^d is
        // what the digits below give.
        const double a = std::fabs(value);
        if (a * scale < 1e14) {
            const double f = std::floor(a * scale);
            const double half = (2 * f + 1) / (2 * scale);
            bool up;
            if (a == half)
                up = rule == HalfRule::AwayFromZero || (static_cast<long long>(f) & 1) == 1;
            else
                up = a > half;
            const double k = up ? f + 1 : f;
            if (k == 0)
                return 0.0;
            return std::signbit(value) ? -(k / scale) : k / scale;
        }
    }
    const RoundedDigits r = roundedDigits(value, decimals, rule);
    if (decimals >= 0 && decimals <= 6 && r.integer.size() + r.fraction.size() <= 15) {
        // At most 15 digits: they make an exact integer k, and k / 10^d is
        // the double the decimal text reads as.
        static constexpr double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        long long k = 0;
        for (const char c : r.integer + r.fraction)
            k = k * 10 + (c - '0');
        const double rounded = double(k) / scales[decimals];
        return r.negative ? -rounded : rounded;
    }
    std::string text = (r.negative ? "-" : "") + r.integer;
    if (decimals > 0)
        text += "." + r.fraction;
    return std::strtod(text.c_str(), nullptr);
}

int fixedChars(double value, int decimals, int integerDigits, char* out)
{
    requireFinite(value);
    // Away from a half the binary value rounds as its decimal text does:
    // the digits of the nearest integer k of value * 10^decimals.
    if (decimals >= 0 && decimals <= 6 && integerDigits <= 16) {
        static constexpr double scales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
        const double t = value * scales[decimals];
        if (std::fabs(t) < 1e15 && std::fabs(t - std::floor(t) - 0.5) > 1e-14 * std::max(1.0, std::fabs(t))) {
            // Away from a half any rounding to the nearest integer agrees
            // with llround: |t| + 0.5 is exact below 2^50, its whole part
            // the nearest integer.
            const long long a = static_cast<long long>(std::fabs(t) + 0.5);
            const long long k = t < 0 ? -a : a;
            char digits[32];
            char* end = std::to_chars(digits, digits + sizeof digits, k < 0 ? -k : k).ptr;
            const int count = int(end - digits);
            const int width = std::max(count, decimals + integerDigits);
            int n = 0;
            if (k < 0)
                out[n++] = '-';
            for (int i = 0; i < width; ++i) {
                if (i == width - decimals)
                    out[n++] = '.';
                const int from = i - (width - count);
                out[n++] = from >= 0 ? digits[from] : '0';
            }
            return n;
        }
    }
    return -1;
}

QString fixedText(double value, int decimals, int integerDigits, HalfRule rule)
{
    char out[kFixedCharsSize];
    if (const int n = fixedChars(value, decimals, integerDigits, out); n >= 0)
        return QString::fromLatin1(out, n);
    RoundedDigits r = roundedDigits(value, decimals, rule);
    if (int(r.integer.size()) < integerDigits)
        r.integer.insert(0, std::size_t(integerDigits) - r.integer.size(), '0');
    std::string text = (r.negative ? "-" : "") + r.integer;
    if (decimals > 0)
        text += "." + r.fraction;
    return QString::fromStdString(text);
}

// True when the text is already what format000 makes of its number: an
// optional "-", an integer part without leading zeros, "." and three
// decimals, at most 15 digits, not a negative zero.
bool inFormat000(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const bool negative = n > 0 && text[0] == u'-';
    i += negative;
    const qsizetype integerStart = i;
    bool nonZero = false;
    while (i < n && isDigit(text[i]))
        nonZero |= text[i++] != u'0';
    const qsizetype integerDigits = i - integerStart;
    if (integerDigits == 0 || integerDigits > 12 || (integerDigits > 1 && text[integerStart] == u'0'))
        return false;
    if (i + 4 != n || text[i] != u'.' || !isDigit(text[i + 1]) || !isDigit(text[i + 2]) || !isDigit(text[i + 3]))
        return false;
    nonZero |= text[i + 1] != u'0' || text[i + 2] != u'0' || text[i + 3] != u'0';
    return !negative || nonZero;
}

QString format000(const QString& text)
{
    // Texts written in the format already (coordinates as measured, most
    // computed values) are kept as they are: shared, not formatted again.
    if (inFormat000(text))
        return text;
    if (const auto value = fullNumber(text))
        return format000(*value);
    return text;
}

} // namespace quarvane
