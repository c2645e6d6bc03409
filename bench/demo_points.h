#pragma once

// The benchmarks' file of 60000 measured points on the demo route: every
// 0.11 m from station 50, offsets stepping from 30 m left to 30 m right,
// as the lines of a points file (name,X,Y,elevation).
#include "geometry/zcx.h"
#include "route/route_tables.h"

#include <QFile>
#include <QStringList>

namespace quarvane::bench {

inline constexpr int kDemoPoints = 60000;

// Line k of the file, k from 0.
inline QString demoPointLine(RouteTables& tables, int k)
{
    const double station = 50 + k * 0.11;
    const double offset = (k % 9 - 4) * 7.5;
    const ZcxResult z = ZCX(station, offset < 0 ? -offset : 0, offset > 0 ? offset : 0, tables.yaosup);
    const double x = offset < 0 ? z.Xz : z.Xy, y = offset < 0 ? z.Yz : z.Yy;
    return QStringLiteral("CD%1,%2,%3,%4").arg(k).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(240.0 + k % 7, 0, 'f', 3);
}

inline QStringList demoPointLines(RouteTables& tables)
{
    QStringList lines;
    lines.reserve(kDemoPoints);
    for (int k = 0; k < kDemoPoints; ++k)
        lines.append(demoPointLine(tables, k));
    return lines;
}

// Writes the file line by line (CR LF; the lines are ASCII, so GBK alike),
// never holding it whole.
inline bool writeDemoPointFile(RouteTables& tables, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (int k = 0; k < kDemoPoints; ++k)
        file.write(demoPointLine(tables, k).toLatin1() + "\r\n");
    return file.flush();
}

} // namespace quarvane::bench
