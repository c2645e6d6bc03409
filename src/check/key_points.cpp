#include "check/key_points.h"

#include "check/curve_elements.h"
#include "interchange/cass_points.h"
#include "geometry/key_stations.h"
#include "geometry/zcx.h"
#include "text/gbk_file.h"
#include "text/number_text.h"
#include "text/sexagesimal.h"
#include "text/station.h"
#include "xls/xls_workbook.h"

#include <algorithm>
#include <cmath>

namespace quarvane {

KeyPointTable keyPointTable(const DesignTable& yaosup, const StationEquations& dl)
{
    DesignTable t = yaosup;
    KeyPointTable out;
    const int n = t.records();
    for (int k = 1; k <= n; ++k) {
        KeyPointRecord r;
        r.row = k;
        r.number = t(k, 1).trimmed();
        r.X = t.number(k, 15);
        r.Y = t.number(k, 16);
        r.deflectionDegrees = t.packedDegrees(k, 2);
        r.Ls1 = t.number(k, 3);
        r.Ls2 = t.number(k, 6);
        r.T1 = t.number(k, 9);
        r.T2 = t.number(k, 10);
        // The arc's radius as the engine takes it: after a partial entry
        // spiral, that spiral's radius at its arc end.
        r.R = t.number(k, 4) == 0 ? t.number(k, 12) : t.number(k, 5);
        const double q = t.number(k, 11), Z = t.number(k, 13);
        r.L = r.Ls1 + q + r.Ls2;
        r.ipStation = Z + r.T1;
        r.ipShown = dl.notation(r.ipStation);

        for (const KeyStation& key : curveKeyStations(t, k)) {
            const ZcxResult z = ZCX(key.station, 0, 0, t);
            r.points.push_back({key.name, key.station, z.X, z.Y, dl.notation(key.station)});
        }
        const KeyPoint& qz = r.points[r.Ls1 > 0 ? 2 : 1];
        r.E = std::hypot(qz.X - r.X, qz.Y - r.Y);

        if (k < n) {
            const double x2 = t.number(k + 1, 15), y2 = t.number(k + 1, 16);
            r.ipDistance = std::hypot(x2 - r.X, y2 - r.Y);
            r.azimuthDegrees = azimuthDegrees(r.X, r.Y, x2, y2);
            r.straight = *r.ipDistance - r.T2 - t.number(k + 1, 9);
        }
        out.push_back(std::move(r));
    }
    return out;
}

QStringList keyPointCaptions()
{
    return {QStringLiteral("交点号"), QStringLiteral("X"),       QStringLiteral("Y"),       QStringLiteral("交点桩号"),
            QStringLiteral("转角"),   QStringLiteral("R"),       QStringLiteral("Ls1"),     QStringLiteral("Ls2"),
            QStringLiteral("T1"),     QStringLiteral("T2"),      QStringLiteral("L"),       QStringLiteral("E"),
            QStringLiteral("ZH"),     QStringLiteral("HY"),      QStringLiteral("QZ"),      QStringLiteral("YH"),
            QStringLiteral("HZ"),     QStringLiteral("直线长"),  QStringLiteral("方位角")};
}

QList<QStringList> keyPointRows(const KeyPointTable& table)
{
    QList<QStringList> rows;
    for (const KeyPointRecord& r : table) {
        QString deflection = degreeText(std::fabs(r.deflectionDegrees));
        if (r.deflectionDegrees != 0)
            deflection += r.deflectionDegrees > 0 ? QStringLiteral("(右)") : QStringLiteral("(左)");
        QStringList row = {r.number,
                           displayNumber(r.X),
                           displayNumber(r.Y),
                           r.ipShown,
                           deflection,
                           plainNumber(r.R),
                           plainNumber(r.Ls1),
                           plainNumber(r.Ls2),
                           displayNumber(r.T1),
                           displayNumber(r.T2),
                           displayNumber(r.L),
                           displayNumber(r.E)};
        // ZH (or ZY), HY, QZ, YH, HZ (or YZ): an absent point leaves its
        // column empty.
        QStringList stations(5);
        for (const KeyPoint& p : r.points) {
            const int column = p.name == QLatin1String("ZH") || p.name == QLatin1String("ZY") ? 0
                : p.name == QLatin1String("HY")                                             ? 1
                : p.name == QLatin1String("QZ")                                             ? 2
                : p.name == QLatin1String("YH")                                             ? 3
                                                                                             : 4;
            stations[column] = (column == 0 || column == 4) && (p.name == QLatin1String("ZY") || p.name == QLatin1String("YZ"))
                ? p.name + u' ' + p.shown
                : p.shown;
        }
        row += stations;
        row << (r.straight ? displayNumber(*r.straight) : QString())
            << (r.azimuthDegrees ? degreeText(*r.azimuthDegrees) : QString());
        rows.append(row);
    }
    return rows;
}

QStringList keyCoordinateCaptions()
{
    return {QStringLiteral("交点号"), QStringLiteral("主点"), QStringLiteral("桩号"), QStringLiteral("X 坐标"),
            QStringLiteral("Y 坐标")};
}

QList<QStringList> keyCoordinateRows(const KeyPointTable& table)
{
    QList<QStringList> rows;
    for (const KeyPointRecord& r : table)
        for (const KeyPoint& p : r.points)
            rows.append({r.number, p.name, p.shown, displayNumber(p.X), displayNumber(p.Y)});
    return rows;
}

QStringList keyPointTextLines(const KeyPointTable& table, const QStringList& before)
{
    QStringList lines;
    if (!before.isEmpty())
        lines << before << QString();
    lines.append(keyPointCaptions().join(u','));
    for (const QStringList& row : keyPointRows(table))
        lines.append(row.join(u','));
    lines.append(QString());
    lines.append(keyCoordinateCaptions().join(u','));
    for (const QStringList& row : keyCoordinateRows(table))
        lines.append(row.join(u','));
    return lines;
}

XlsWorkbook keyPointWorkbook(const KeyPointTable& table, const QStringList& before)
{
    XlsWorkbook book;
    int sheetRow = 1;
    auto put = [&](const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c)
            book.setText(sheetRow, c + 1, cells[c]);
        ++sheetRow;
    };
    for (const QString& line : before)
        put({line});
    if (!before.isEmpty())
        ++sheetRow;
    put(keyPointCaptions());
    for (const QStringList& row : keyPointRows(table))
        put(row);
    ++sheetRow;
    put(keyCoordinateCaptions());
    for (const QStringList& row : keyCoordinateRows(table))
        put(row);
    return book;
}

void saveKeyPoints(const KeyPointTable& table, const SaveChoice& choice, const QStringList& before)
{
    if (choice.fileName.isEmpty())
        return;
    if (saveOutputOfFilter(choice.filterIndex) == SaveOutput::Points) {
        // The main points, named by station, their kind (ZH, HY ...) as code.
        std::vector<CassPoint> points;
        for (const KeyPointRecord& r : table)
            for (const KeyPoint& p : r.points)
                points.push_back({readableStation(p.shown), p.name, displayNumber(p.X),
                                  displayNumber(p.Y), QString()});
        writeCassPoints(choice.fileName, points);
    } else if (saveOutputOfFilter(choice.filterIndex) == SaveOutput::Workbook)
        keyPointWorkbook(table, before).save(choice.fileName);
    else
        writeGbkLines(choice.fileName, keyPointTextLines(table, before));
}

} // namespace quarvane
