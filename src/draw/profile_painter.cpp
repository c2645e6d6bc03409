#include "draw/profile_painter.h"

#include "draw/plan_painter.h"
#include "text/number_text.h"

#include <QFontMetricsF>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace quarvane {
namespace {

// The band of a measured elevation against the design at its point.
DeviationBand heightBand(const ResultPoint& p)
{
    if (!std::isfinite(p.elevation) || !std::isfinite(p.designElevation))
        return DeviationBand::Unknown;
    return deviationBand(p.elevation - p.designElevation);
}

QString heightCaption(DeviationBand band)
{
    switch (band) {
    case DeviationBand::Within: return QStringLiteral("实测高程 与设计差 ±0.05 m 以内");
    case DeviationBand::NearerSmall: return QStringLiteral("低于设计 0.05～0.5 m");
    case DeviationBand::NearerLarge: return QStringLiteral("低于设计 0.5 m 以上");
    case DeviationBand::BeyondSmall: return QStringLiteral("高于设计 0.05～0.5 m");
    case DeviationBand::BeyondLarge: return QStringLiteral("高于设计 0.5 m 以上");
    case DeviationBand::Unknown: break;
    }
    return QStringLiteral("实测高程（无设计高程）");
}

QString metres(double value, int decimals)
{
    return fixedText(value, decimals);
}

} // namespace

double profileExaggeration(const ProfileDrawing& drawing, const QRectF& device, double margin)
{
    const auto [lo, hi] = drawing.elevationRange();
    const double span = std::max(hi - lo, 1.0) * 1.2;
    const double sx = std::max(device.width() - 2 * margin, 1.0) / std::max(drawing.last - drawing.first, 1.0);
    const double sy = std::max(device.height() - 2 * margin, 1.0) / span;
    const double wanted = sy / sx;
    // Round down to 1, 2, 5 times a power of ten so the height fits.
    if (wanted <= 1)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    for (double f : {5.0, 2.0, 1.0})
        if (f * power <= wanted)
            return f * power;
    return power;
}

ProfileFrame fitProfileFrame(const ProfileDrawing& drawing, const QRectF& device, double margin)
{
    ProfileFrame f;
    const auto [lo, hi] = drawing.elevationRange();
    f.s0 = (drawing.first + drawing.last) / 2;
    f.h0 = (lo + hi) / 2;
    f.sx = std::max(device.width() - 2 * margin, 1.0) / std::max(drawing.last - drawing.first, 1.0);
    f.sy = f.sx * profileExaggeration(drawing, device, margin);
    f.dx = device.center().x();
    f.dy = device.center().y();
    return f;
}

void paintProfile(QPainter& painter, const ProfileDrawing& drawing, const ProfileFrame& frame, const QRectF& area,
                  const DrawStyle& style)
{
    const double u = style.unit;
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(drawingFont(11 * u));
    const QFontMetricsF metrics(painter.font());

    // Grid: elevations at a nice step, stations at a nice step of whole metres.
    const double hStep = niceLength(90 * u, frame.sy);
    const double sStep = std::max(niceLength(110 * u, frame.sx), 10.0);
    const double hLow = frame.elevationAt(area.bottom()), hHigh = frame.elevationAt(area.top());
    const double sLow = std::max(frame.stationAt(area.left()), drawing.first),
                 sHigh = std::min(frame.stationAt(area.right()), drawing.last);
    painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), u));
    for (double h = std::ceil(hLow / hStep) * hStep; h <= hHigh; h += hStep) {
        const double y = frame.toDevice(0, h).y();
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        // The title band at the top keeps its own room.
        if (y > area.top() + 44 * u)
            painter.drawText(QRectF(area.left() + 4 * u, y - 16 * u, 80 * u, 16 * u), Qt::AlignLeft | Qt::AlignBottom,
                             QString::number(h, 'f', hStep < 1 ? 2 : 0));
        painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), u));
    }
    for (double s = std::ceil(sLow / sStep) * sStep; s <= sHigh; s += sStep) {
        const double x = frame.toDevice(s, 0).x();
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(QColor(0x60, 0x60, 0x60));
        textAlong(painter, QPointF(x, area.bottom() - 4 * u), QPointF(0, -1), drawing.dl.notation(s), 0);
        painter.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), u));
    }

    // Vertical curves: the two tangents to the VIP, dashed, and the labels.
    for (const ProfileVip& v : drawing.vips) {
        const QPointF vip = frame.toDevice(v.station, v.elevation);
        if (vip.x() < area.left() - 400 * u || vip.x() > area.right() + 400 * u)
            continue;
        if (v.T > 0) {
            painter.setPen(QPen(QColor(0x70, 0x70, 0x70), u, Qt::DashLine));
            const QPointF in = frame.toDevice(v.station - v.T, v.elevation - v.T * v.gradeIn / 100);
            const QPointF out = frame.toDevice(v.station + v.T, v.elevation + v.T * v.gradeOut / 100);
            painter.drawPolyline(QPolygonF{in, vip, out});
            painter.setPen(QPen(QColor(0x70, 0x70, 0x70), u));
            for (const QPointF& end : {in, out})
                painter.drawLine(end - QPointF(0, 6 * u), end + QPointF(0, 6 * u));
        }
        painter.setPen(QPen(Qt::black, 1.2 * u));
        painter.setBrush(Qt::white);
        painter.drawEllipse(vip, 3.5 * u, 3.5 * u);
        // A leader up from the VIP, the lines of its label beside it.
        const QPointF top(vip.x(), std::max(area.top() + 40 * u, vip.y() - 150 * u));
        painter.drawLine(vip - QPointF(0, 4 * u), top);
        QStringList lines{QStringLiteral("变坡点 %1").arg(v.stationText),
                          QStringLiteral("高程 %1").arg(metres(v.elevation, 3))};
        if (v.R > 0 && v.T > 0) {
            lines << QStringLiteral("R=%1").arg(plainNumber(v.R)) << QStringLiteral("T=%1").arg(metres(v.T, 3))
                  << QStringLiteral("E=%1").arg(metres(v.T * v.T / (2 * v.R), 3));
        }
        painter.setPen(Qt::black);
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Right of the leader, or left of it where the right edge is near.
        const double left = top.x() + 4 * u + width > area.right() ? top.x() - 4 * u - width : top.x() + 4 * u;
        double y = top.y();
        for (const QString& line : lines) {
            painter.drawText(QPointF(left, y + metrics.ascent()), line);
            y += metrics.height();
        }
    }

    // The grade line.
    if (drawing.gradeLine.size() > 1) {
        QPolygonF line;
        line.reserve(qsizetype(drawing.gradeLine.size()));
        for (const ProfilePoint& p : drawing.gradeLine)
            line << frame.toDevice(p.station, p.elevation);
        painter.setPen(QPen(QColor(0xb0, 0x10, 0x10), 2.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
    }

    // Grades between VIPs: percent and length under the middle of each.
    painter.setPen(QColor(0x20, 0x20, 0x80));
    for (const ProfileGrade& g : drawing.grades) {
        const double mid = (g.from + g.to) / 2;
        if (mid < drawing.first || mid > drawing.last)
            continue;
        const QPointF a = frame.toDevice(g.from, 0), b = frame.toDevice(g.to, g.percent / 100 * (g.to - g.from));
        QPointF along = b - a;
        along /= std::hypot(along.x(), along.y());
        const double h = drawing.gradeElevation(mid);
        const QPointF at = frame.toDevice(mid, h) + QPointF(-along.y(), along.x()) * (14 * u);
        const QString text = QStringLiteral("i=%1%  L=%2").arg(metres(g.percent, 3), metres(g.to - g.from, 3));
        const double w = metrics.horizontalAdvance(text);
        textAlong(painter, at - along * (w / 2), along, text, 0);
    }

    // Results: centre stakes on the line, measured points coloured by their
    // height against the design.
    BandSquares bands;
    std::vector<QPointF> stakes;
    const double half = kPointHalfSide * u;
    const QRectF inside = area.adjusted(-half, -half, half, half);
    for (const ResultPoint& p : drawing.results.points) {
        if (!std::isfinite(p.station))
            continue;
        if (p.kind == ResultKind::CentreStake && std::isfinite(p.designElevation)) {
            const QPointF d = frame.toDevice(p.station, p.designElevation);
            if (inside.contains(d))
                stakes.push_back(d);
        } else if (p.kind == ResultKind::Measured && std::isfinite(p.elevation)) {
            const QPointF d = frame.toDevice(p.station, p.elevation);
            if (inside.contains(d))
                bands[std::size_t(heightBand(p))].emplace_back(d.x() - half, d.y() - half, 2 * half, 2 * half);
        }
    }
    paintBandSquares(painter, bands);
    painter.setPen(QPen(Qt::black, u));
    painter.setBrush(Qt::black);
    for (const QPointF& s : stakes)
        painter.drawEllipse(s, 3 * u, 3 * u);
    painter.restore();
}

void paintProfileDecorations(QPainter& painter, const ProfileDrawing& drawing, const ProfileFrame& frame,
                             const QRectF& area, const DrawStyle& style)
{
    if (!style.decorations)
        return;
    const double u = style.unit;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::black);
    painter.setFont(drawingFont(16 * u));
    QString title = style.title;
    const double exaggeration = frame.sy / frame.sx;
    const QString scale = std::abs(exaggeration - std::round(exaggeration)) < 1e-6
        ? QStringLiteral("竖向比例放大 %1 倍").arg(std::round(exaggeration))
        : QStringLiteral("竖向比例放大 %1 倍").arg(exaggeration, 0, 'f', 1);
    painter.drawText(QRectF(area.left() + 12 * u, area.top() + 8 * u, area.width() * 0.6, 24 * u),
                     Qt::AlignLeft | Qt::AlignVCenter, title.isEmpty() ? scale : title + QStringLiteral("　　") + scale);

    std::vector<LegendEntry> legend;
    if (drawing.hasProfile())
        legend.push_back({QColor(0xb0, 0x10, 0x10), QStringLiteral("设计纵坡线"), true});
    bool shown[kDeviationBands] = {};
    bool stakes = false;
    for (const ResultPoint& p : drawing.results.points) {
        if (p.kind == ResultKind::Measured && std::isfinite(p.elevation) && std::isfinite(p.station))
            shown[int(heightBand(p))] = true;
        stakes |= p.kind == ResultKind::CentreStake && std::isfinite(p.designElevation);
    }
    for (int b = 0; b < kDeviationBands; ++b)
        if (shown[b])
            legend.push_back({bandColour(DeviationBand(b)), heightCaption(DeviationBand(b)), false});
    if (stakes)
        legend.push_back({Qt::black, QStringLiteral("中桩设计高程"), false});
    paintLegend(painter, area, legend, style);
    painter.restore();
}

} // namespace quarvane
