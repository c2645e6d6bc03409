#include "draw/svg_reading.h"

#include <QStringList>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace quarvane::test {
namespace {

struct Group {
    QString stroke, fill;
    QTransform transform;
};

QTransform transformOf(const QString& text)
{
    // matrix(a,b,c,d,e,f), the only form QSvgGenerator writes.
    const int open = text.indexOf(u'('), close = text.indexOf(u')');
    if (!text.startsWith(QStringLiteral("matrix")) || open < 0 || close < open)
        return {};
    const QStringList v = text.mid(open + 1, close - open - 1).split(u',');
    if (v.size() != 6)
        return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

} // namespace

SvgContent readSvg(const QByteArray& svg)
{
    SvgContent content;
    QXmlStreamReader xml(svg);
    std::vector<Group> groups{Group{}};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QStringLiteral("g")) {
            groups.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QStringLiteral("g")) {
            Group g = groups.back();
            if (a.hasAttribute(QStringLiteral("stroke")))
                g.stroke = a.value(QStringLiteral("stroke")).toString();
            if (a.hasAttribute(QStringLiteral("fill")))
                g.fill = a.value(QStringLiteral("fill")).toString();
            if (a.hasAttribute(QStringLiteral("transform")))
                g.transform = transformOf(a.value(QStringLiteral("transform")).toString()) * g.transform;
            groups.push_back(g);
        } else if (xml.name() == QStringLiteral("polyline")) {
            SvgPolyline line;
            line.stroke = QColor(groups.back().stroke);
            const QStringList pairs = a.value(QStringLiteral("points")).toString().split(u' ', Qt::SkipEmptyParts);
            for (const QString& pair : pairs) {
                const QStringList xy = pair.split(u',');
                if (xy.size() == 2)
                    line.points.push_back(groups.back().transform.map(QPointF(xy[0].toDouble(), xy[1].toDouble())));
            }
            content.polylines.push_back(std::move(line));
        } else if (xml.name() == QStringLiteral("rect")) {
            const QRectF r(a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble(),
                           a.value(QStringLiteral("width")).toDouble(), a.value(QStringLiteral("height")).toDouble());
            content.rects.push_back({QColor(groups.back().fill), groups.back().transform.mapRect(r)});
        } else if (xml.name() == QStringLiteral("text")) {
            content.texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    if (xml.hasError())
        content.error = xml.errorString();
    return content;
}

double distanceToPolyline(QPointF p, const std::vector<QPointF>& line)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const QPointF a = line[i], b = line[i + 1], ab = b - a, ap = p - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = ap - ab * t;
        best = std::min(best, std::hypot(d.x(), d.y()));
    }
    if (line.size() == 1)
        best = std::hypot(p.x() - line[0].x(), p.y() - line[0].y());
    return best;
}

} // namespace quarvane::test
