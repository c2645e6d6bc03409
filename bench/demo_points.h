#pragma once

// The benchmarks' file of 60000 measured points on the demo route: every
// 0.11 m from station 50, offsets stepping from 30 m left to 30 m right,
// as the lines of a points file (name,X,Y,elevation).
#include "geometry/zcx.h"
#include "route/route_tables.h"

#include <QStringList>

namespace quarvane::bench {

inline QStringList demoPointLines(RouteTables& tables)
{
    QStringList lines;
    lines.reserve(60000);
    for (int k = 0; k < 60000; ++k) {
        const double station = 50 + k * 0.11;
        const double offset = (k % 9 - 4) * 7.5;
        const ZcxResult z = ZCX(station, offset < 0 ? -offset : 0, offset > 0 ? offset : 0, tables.yaosup);
        const double x = offset < 0 ? z.Xz : z.Xy, y = offset < 0 ? z.Yz : z.Yy;
        lines.append(QStringLiteral("CD%1,%2,%3,%4").arg(k).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(240.0 + k % 7, 0, 'f', 3));
    }
    return lines;
}

} // namespace quarvane::bench
