#pragma once

// What an exported SVG draws, read back with QXmlStreamReader: its
// polylines with their stroke colour and its rectangles with their fill,
// in the drawing's device coordinates (the transforms of the groups
// applied).

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace quarvane::test {

struct SvgPolyline {
    QColor stroke;
    std::vector<QPointF> points;
};

struct SvgRect {
    QColor fill;
    QRectF rect;
};

struct SvgContent {
    std::vector<SvgPolyline> polylines;
    std::vector<SvgRect> rects;
    QStringList texts;
    QString error;   // the reader's complaint, empty for a well-formed file
};

SvgContent readSvg(const QByteArray& svg);

// Distance from a point to a polyline, in the polyline's units.
double distanceToPolyline(QPointF p, const std::vector<QPointF>& line);

} // namespace quarvane::test
