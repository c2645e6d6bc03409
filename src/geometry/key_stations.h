#pragma once

// The key stations of the horizontal curves, as the horizontal table gives
// them: the curve start (ZH, or ZY without an entry spiral), the end of the
// entry spiral (HY), the middle of the arc (QZ), the start of the exit
// spiral (YH) and the curve end (HZ, or YZ without an exit spiral). With
// Z the start station (column 13), Ls1 and Ls2 the spiral lengths (columns
// 3 and 6) and q the arc length (column 11), in metres along the route:
//   ZH = Z, HY = Z + Ls1, QZ = Z + Ls1 + q/2, YH = Z + Ls1 + q,
//   HZ = Z + Ls1 + q + Ls2.

#include "route/design_table.h"

#include <QString>
#include <vector>

namespace quarvane {

struct KeyStation {
    QString name;      // ZH, HY, QZ, YH, HZ (ZY, YZ where a spiral is missing)
    double station;    // metres along the route
};

// The key stations of row k of `yaosup`, in station order.
std::vector<KeyStation> curveKeyStations(const DesignTable& yaosup, int k);

// Every row's key stations, ascending, each once.
std::vector<double> keyStations(const DesignTable& yaosup);

} // namespace quarvane
