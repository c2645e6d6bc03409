#include "text/station.h"

#include "text/number_text.h"

#include <cmath>

namespace quarvane {

QString stationNotation(double station)
{
    const double kilometres = std::floor(station / 1000.0);
    const double metres = station - 1000.0 * kilometres;
    const QString km = fixedText(kilometres, 0, 2);
    const QString m = fixedText(metres, 3, 3);
    QString text;
    text.reserve(2 + km.size() + m.size());
    text += u'K';
    text += km;
    text += u'+';
    text += m;
    return text;
}

} // namespace quarvane
