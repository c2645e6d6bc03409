#include "geometry/key_stations.h"

#include <algorithm>

namespace quarvane {

std::vector<KeyStation> curveKeyStations(const DesignTable& yaosup, int k)
{
    const double Z = yaosup.number(k, 13), Ls1 = yaosup.number(k, 3), q = yaosup.number(k, 11),
                 Ls2 = yaosup.number(k, 6);
    std::vector<KeyStation> keys;
    keys.push_back({Ls1 > 0 ? QStringLiteral("ZH") : QStringLiteral("ZY"), Z});
    if (Ls1 > 0)
        keys.push_back({QStringLiteral("HY"), Z + Ls1});
    keys.push_back({QStringLiteral("QZ"), Z + Ls1 + q / 2});
    if (Ls2 > 0)
        keys.push_back({QStringLiteral("YH"), Z + Ls1 + q});
    keys.push_back({Ls2 > 0 ? QStringLiteral("HZ") : QStringLiteral("YZ"), Z + Ls1 + q + Ls2});
    return keys;
}

std::vector<double> keyStations(const DesignTable& yaosup)
{
    std::vector<double> stations;
    for (int k = 1; k <= yaosup.records(); ++k)
        for (const KeyStation& key : curveKeyStations(yaosup, k))
            stations.push_back(key.station);
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return stations;
}

} // namespace quarvane
