#include "text/station.h"

#include "text/fixed_chars.h"
#include "text/number_text.h"

#include <cmath>

namespace quarvane {

QString stationNotation(double station)
{
    const double kilometres = std::floor(station / 1000.0);
    const double metres = station - 1000.0 * kilometres;
    char text[2 * kFixedCharsSize + 2];
    text[0] = 'K';
    const int km = fixedChars(kilometres, 0, 2, text + 1);
    if (km >= 0) {
        text[1 + km] = '+';
        if (const int m = fixedChars(metres, 3, 3, text + 2 + km); m >= 0)
            return QString::fromLatin1(text, 2 + km + m);
    }
    return QStringLiteral("K") + fixedText(kilometres, 0, 2) + QStringLiteral("+") + fixedText(metres, 3, 3);
}

} // namespace quarvane
