#include "text/sexagesimal.h"

#include "text/number_text.h"

#include <cmath>
#include <string>

namespace quarvane {
namespace {

// Decodes the digits "ddd.mmssfff" of a non-negative plain decimal text.
double decodeDigits(const std::string& text)
{
    const auto point = text.find('.');
    const std::string degrees = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (fraction.size() < 4)
        fraction.append(4 - fraction.size(), '0');
    const std::string minutes = fraction.substr(0, 2);
    const std::string seconds = fraction.substr(2, 2) + "." + fraction.substr(4) + "0";
    return std::strtod(degrees.empty() ? "0" : degrees.c_str(), nullptr)
        + std::strtod(minutes.c_str(), nullptr) / 60.0
        + std::strtod(seconds.c_str(), nullptr) / 3600.0;
}

} // namespace

double sexagesimalDegrees(double packed)
{
    if (!std::isfinite(packed))
        return packed;
    const double degrees = decodeDigits(shortestDecimal(std::fabs(packed)));
    return packed < 0 ? -degrees : degrees;
}

double sexagesimalDegrees(QStringView packed)
{
    const auto value = fullNumber(packed);
    if (!value)
        return 0.0;
    // A text in exponent form or with superfluous digits is read through
    // its value; the ordinary text "12.3045" gives the same digits back.
    return sexagesimalDegrees(*value);
}

} // namespace quarvane

namespace quarvane {
namespace {

struct Dms {
    bool negative;
    qint64 d, m;
    qint64 fraction;   // seconds times 10^decimals
};

Dms splitDegrees(double degrees, int secondDecimals)
{
    const double scale = std::pow(10.0, secondDecimals);
    const qint64 total = qint64(std::llround(std::fabs(degrees) * 3600.0 * scale));
    const qint64 perMinute = qint64(60 * scale);
    const qint64 perDegree = 60 * perMinute;
    return {degrees < 0 && total != 0, total / perDegree, (total % perDegree) / perMinute, total % perMinute};
}

QString secondsDigits(qint64 fraction, int secondDecimals)
{
    return QStringLiteral("%1").arg(fraction, 2 + secondDecimals, 10, QChar(u'0'));
}

} // namespace

QString packedText(double degrees, int secondDecimals)
{
    const Dms a = splitDegrees(degrees, secondDecimals);
    QString text = QStringLiteral("%1.%2%3")
                       .arg(a.d)
                       .arg(a.m, 2, 10, QChar(u'0'))
                       .arg(secondsDigits(a.fraction, secondDecimals));
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return a.negative ? u'-' + text : text;
}

QString degreeText(double degrees)
{
    const int decimals = 2;
    const Dms a = splitDegrees(degrees, decimals);
    QString seconds = secondsDigits(a.fraction, decimals);
    seconds.insert(2, u'.');
    return QStringLiteral("%1%2°%3′%4″")
        .arg(a.negative ? QStringLiteral("-") : QString())
        .arg(a.d)
        .arg(a.m, 2, 10, QChar(u'0'))
        .arg(seconds);
}

} // namespace quarvane
