#include "text/station.h"

#include "text/fixed_chars.h"
#include "text/number_text.h"

#include <cmath>

namespace quarvane {

int stationChars(double station, char* out)
{
    static_assert(kStationCharsSize >= 2 * kFixedCharsSize + 2);
    const double kilometres = std::floor(station / 1000.0);
    const double metres = station - 1000.0 * kilometres;
    out[0] = 'K';
    const int km = fixedChars(kilometres, 0, 2, out + 1);
    if (km < 0)
        return -1;
    out[1 + km] = '+';
    const int m = fixedChars(metres, 3, 3, out + 2 + km);
    return m < 0 ? -1 : 2 + km + m;
}

QString stationNotation(double station)
{
    char text[kStationCharsSize];
    if (const int n = stationChars(station, text); n >= 0)
        return QString::fromLatin1(text, n);
    const double kilometres = std::floor(station / 1000.0);
    const double metres = station - 1000.0 * kilometres;
    return QStringLiteral("K") + fixedText(kilometres, 0, 2) + QStringLiteral("+") + fixedText(metres, 3, 3);
}

} // namespace quarvane
