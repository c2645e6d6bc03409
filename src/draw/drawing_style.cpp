#include "draw/drawing_style.h"

#include <QFontMetricsF>

#include <cmath>

namespace quarvane {

QColor elementColour(PlanElement element)
{
    switch (element) {
    case PlanElement::Tangent: return QColor(0x1f, 0x4f, 0xbf);
    case PlanElement::Spiral: return QColor(0xe0, 0x8a, 0x00);
    case PlanElement::Arc: return QColor(0xc8, 0x1e, 0x1e);
    }
    return Qt::black;
}

QColor bandColour(DeviationBand band)
{
    switch (band) {
    case DeviationBand::Within: return QColor(0x1a, 0x9e, 0x3a);
    case DeviationBand::NearerSmall: return QColor(0x9e, 0x7f, 0xd6);
    case DeviationBand::NearerLarge: return QColor(0x5a, 0x2d, 0x91);
    case DeviationBand::BeyondSmall: return QColor(0xf0, 0x8c, 0x6c);
    case DeviationBand::BeyondLarge: return QColor(0xa5, 0x10, 0x28);
    case DeviationBand::Unknown: break;
    }
    return QColor(0x90, 0x90, 0x90);
}

QFont drawingFont(double pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

QRectF textAlong(QPainter& painter, QPointF anchor, QPointF direction, const QString& text, double gap)
{
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text), height = metrics.height();
    const bool flipped = direction.x() < 0;
    const QPointF along = flipped ? -direction : direction;
    const double angle = std::atan2(along.y(), along.x()) * 180 / M_PI;
    painter.save();
    painter.translate(anchor);
    painter.rotate(angle);
    // Along the rotated x axis the text runs away from the anchor: forward
    // when it was not turned, backward (ending at the anchor) when it was.
    const QRectF box = flipped ? QRectF(-gap - width, -height / 2, width, height) : QRectF(gap, -height / 2, width, height);
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
    const QRectF onDevice = painter.transform().mapRect(box);
    painter.restore();
    return onDevice;
}

void paintLegend(QPainter& painter, const QRectF& area, const std::vector<LegendEntry>& entries, const DrawStyle& style)
{
    if (entries.empty())
        return;
    const double u = style.unit;
    painter.save();
    painter.setFont(drawingFont(12 * u));
    const QFontMetricsF metrics(painter.font());
    double width = 0;
    for (const LegendEntry& e : entries)
        width = std::max(width, metrics.horizontalAdvance(e.caption));
    const double row = std::max(metrics.height(), 14 * u) + 2 * u;
    const QRectF box(area.right() - width - 44 * u, area.top() + 10 * u, width + 34 * u, row * double(entries.size()) + 10 * u);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), u));
    painter.setBrush(QColor(255, 255, 255, 225));
    painter.drawRect(box);
    double y = box.top() + 5 * u;
    for (const LegendEntry& e : entries) {
        const QRectF swatch(box.left() + 6 * u, y + row / 2 - 5 * u, 16 * u, 10 * u);
        if (e.line) {
            painter.setPen(QPen(e.colour, 3 * u));
            painter.drawLine(QPointF(swatch.left(), swatch.center().y()), QPointF(swatch.right(), swatch.center().y()));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(e.colour);
            painter.drawRect(QRectF(swatch.center().x() - 4 * u, swatch.top() + u, 8 * u, 8 * u));
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(swatch.right() + 6 * u, y, width + 4 * u, row), Qt::AlignVCenter | Qt::AlignLeft,
                         e.caption);
        y += row;
    }
    painter.restore();
}

double niceLength(double pixels, double scale)
{
    if (!(scale > 0))
        return 1;
    const double metres = pixels / scale;
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * power <= metres)
            return f * power;
    return power;
}

void paintBandSquares(QPainter& painter, const BandSquares& bands)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (int b = 0; b < kDeviationBands; ++b) {
        if (bands[std::size_t(b)].empty())
            continue;
        painter.setBrush(bandColour(DeviationBand(b)));
        painter.drawRects(bands[std::size_t(b)].data(), int(bands[std::size_t(b)].size()));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
}

} // namespace quarvane
