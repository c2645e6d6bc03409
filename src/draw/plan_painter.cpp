#include "draw/plan_painter.h"

#include <QFontMetricsF>
#include <QPolygonF>

#include <array>
#include <cmath>

namespace quarvane {
namespace {

// A unit vector on the device along azimuth `K` (north up, east right).
QPointF deviceDirection(double K)
{
    return {std::sin(K), -std::cos(K)};
}

// Labels that do not overlap: a label whose box meets one already written
// is left out, so a plan zoomed far out stays legible.
class LabelSpace {
public:
    bool free(const QRectF& box) const
    {
        for (const QRectF& taken : taken_)
            if (taken.intersects(box))
                return false;
        return true;
    }
    void take(const QRectF& box) { taken_.push_back(box); }

private:
    std::vector<QRectF> taken_;
};

// Writes a label along `direction` when it finds room.
void label(QPainter& painter, LabelSpace& space, QPointF at, QPointF direction, const QString& text, double gap)
{
    // The room the rotated text will take, worked out before it is written.
    const QFontMetricsF metrics(painter.font());
    const double w = metrics.horizontalAdvance(text), h = metrics.height();
    const QPointF along = direction.x() < 0 ? -direction : direction;
    const QPointF across(-along.y(), along.x());
    const QPointF start = direction.x() < 0 ? at - along * (gap + w) : at + along * gap;
    QPolygonF corners;
    for (const QPointF& c : {start - across * (h / 2), start + across * (h / 2), start + along * w + across * (h / 2),
                             start + along * w - across * (h / 2)})
        corners << c;
    const QRectF box = corners.boundingRect();
    if (!space.free(box))
        return;
    space.take(box);
    textAlong(painter, at, direction, text, gap);
}

void paintPoints(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const QRectF& area,
                 const DrawStyle& style)
{
    const double u = style.unit;
    const double half = kPointHalfSide * u;
    const QRectF inside = area.adjusted(-half, -half, half, half);
    BandSquares bands;
    std::vector<QPointF> centres, sides, structure;
    for (const ResultPoint& p : drawing.results.points) {
        const QPointF d = frame.toDevice(p.X, p.Y);
        if (!inside.contains(d))
            continue;
        switch (p.kind) {
        case ResultKind::Measured: bands[std::size_t(p.band)].emplace_back(d.x() - half, d.y() - half, 2 * half, 2 * half); break;
        case ResultKind::CentreStake: centres.push_back(d); break;
        case ResultKind::SideStake: sides.push_back(d); break;
        case ResultKind::StructurePoint: structure.push_back(d); break;
        }
    }
    paintBandSquares(painter, bands);
    const double r = 3.5 * u;
    painter.setPen(QPen(Qt::black, 1.2 * u));
    painter.setBrush(Qt::black);
    for (const QPointF& c : centres)
        painter.drawEllipse(c, r, r);
    painter.setBrush(Qt::white);
    for (const QPointF& c : sides)
        painter.drawEllipse(c, r, r);
    painter.setPen(QPen(QColor(0x00, 0x80, 0x80), 1.2 * u));
    painter.setBrush(QColor(0x00, 0x80, 0x80));
    for (const QPointF& c : structure)
        painter.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
}

void paintStructures(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const DrawStyle& style)
{
    const double u = style.unit;
    for (const StructureOutline& s : drawing.results.structures) {
        QPolygonF outline;
        for (const auto& [X, Y] : s.corners)
            outline << frame.toDevice(X, Y);
        painter.setPen(QPen(QColor(0x00, 0x80, 0x80), 2 * u));
        painter.setBrush(QColor(0x00, 0x80, 0x80, 50));
        painter.drawPolygon(outline);
        painter.setPen(QPen(QColor(0x00, 0x80, 0x80), u, Qt::DashDotLine));
        painter.drawLine(frame.toDevice(s.leftX, s.leftY), frame.toDevice(s.rightX, s.rightY));
    }
}

} // namespace

PlanFrame fitPlanFrame(const QRectF& bounds, const QRectF& device, double margin)
{
    PlanFrame f;
    f.X0 = bounds.center().y();
    f.Y0 = bounds.center().x();
    const double w = std::max(device.width() - 2 * margin, 1.0), h = std::max(device.height() - 2 * margin, 1.0);
    const double bw = std::max(bounds.width(), 1e-3), bh = std::max(bounds.height(), 1e-3);
    f.scale = std::min(w / bw, h / bh);
    f.dx = device.center().x();
    f.dy = device.center().y();
    return f;
}

PlanFrame planExportFrame(const PlanDrawing& drawing, const QSizeF& size, double unit)
{
    QRectF bounds = drawing.routeBounds();
    if (bounds.isNull())
        bounds = drawing.resultBounds();
    if (bounds.isNull())
        bounds = QRectF(0, 0, 100, 100);
    return fitPlanFrame(bounds, QRectF(QPointF(0, 0), size), 60 * unit);
}

void paintPlan(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const QRectF& area,
               const DrawStyle& style)
{
    const double u = style.unit;
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    LabelSpace space;

    // The tangent polygon under everything.
    if (drawing.tangentPolygon.size() > 1) {
        QPolygonF polygon;
        for (const PlanPoint& p : drawing.tangentPolygon)
            polygon << frame.toDevice(p.X, p.Y);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), u, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(polygon);
    }

    // The centre line, element by element.
    const QRectF near = area.adjusted(-area.width(), -area.height(), area.width(), area.height());
    for (const CentreLinePiece& piece : drawing.pieces) {
        QPolygonF line;
        line.reserve(qsizetype(piece.points.size()));
        for (const PlanPoint& p : piece.points)
            line << frame.toDevice(p.X, p.Y);
        if (!near.intersects(line.boundingRect().adjusted(-1, -1, 1, 1)))
            continue;
        painter.setPen(QPen(elementColour(piece.element), 2.2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line);
    }

    // Labels claim their room in order of weight: IPs, station equations,
    // key points, then the stations of the ticks.
    // IPs with their numbers.
    painter.setFont(drawingFont(12 * u));
    for (const IpMark& ip : drawing.ips) {
        const QPointF at = frame.toDevice(ip.at.X, ip.at.Y);
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2 * u));
        painter.setBrush(Qt::NoBrush);
        const double s = 5 * u;
        painter.drawPolygon(QPolygonF{at + QPointF(0, -s), at + QPointF(s, s * 0.8), at + QPointF(-s, s * 0.8)});
        const QRectF box(at.x() + 7 * u, at.y() - 20 * u, 80 * u, 16 * u);
        if (space.free(box)) {
            space.take(box);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, ip.label);
        }
    }

    // Station equations: a magenta bar across the line.
    for (const StationMark& e : drawing.equations) {
        const QPointF at = frame.toDevice(e.at.X, e.at.Y);
        const QPointF right = deviceDirection(e.K + M_PI / 2);
        painter.setPen(QPen(QColor(0xc0, 0x00, 0xc0), 2.5 * u));
        painter.drawLine(at - right * 12 * u, at + right * 12 * u);
        painter.setFont(drawingFont(12 * u));
        label(painter, space, at, deviceDirection(e.K - M_PI / 2), e.label, 14 * u);
    }

    // Key points, on the left of the line.
    painter.setFont(drawingFont(11 * u));
    for (const StationMark& k : drawing.keyPoints) {
        const QPointF at = frame.toDevice(k.at.X, k.at.Y);
        if (!area.adjusted(-300 * u, -300 * u, 300 * u, 300 * u).contains(at))
            continue;
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2 * u));
        painter.setBrush(Qt::white);
        painter.drawEllipse(at, 3 * u, 3 * u);
        label(painter, space, at, deviceDirection(k.K - M_PI / 2), k.label, 6 * u);
    }

    // Station ticks: every 20 m where they stand apart, labels as room allows.
    painter.setFont(drawingFont(11 * u));
    const bool minorTicks = kTickStep * frame.scale >= 4 * u;
    for (const StationMark& t : drawing.ticks) {
        const QPointF at = frame.toDevice(t.at.X, t.at.Y);
        if (!area.adjusted(-200 * u, -200 * u, 200 * u, 200 * u).contains(at))
            continue;
        const bool labelled = !t.label.isEmpty();
        if (!labelled && !minorTicks)
            continue;
        const QPointF right = deviceDirection(t.K + M_PI / 2);
        const double length = (labelled ? 8 : 4) * u;
        painter.setPen(QPen(Qt::black, (labelled ? 1.4 : 1.0) * u));
        painter.drawLine(at - right * length, at + right * length);
        if (labelled)
            label(painter, space, at, right, t.label, length + 3 * u);
    }

    paintStructures(painter, drawing, frame, style);
    paintPoints(painter, drawing, frame, area, style);
    painter.restore();
}

void paintPlanDecorations(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const QRectF& area,
                          const DrawStyle& style)
{
    if (!style.decorations)
        return;
    const double u = style.unit;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    if (!style.title.isEmpty()) {
        painter.setFont(drawingFont(16 * u));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left() + 12 * u, area.top() + 8 * u, area.width() / 2, 24 * u),
                         Qt::AlignLeft | Qt::AlignVCenter, style.title);
    }

    // Scale bar at the bottom left: a nice length of about 120 pixels.
    const double metres = niceLength(140 * u, frame.scale);
    const double length = metres * frame.scale;
    const QPointF origin(area.left() + 20 * u, area.bottom() - 24 * u);
    painter.setPen(QPen(Qt::black, 1.5 * u));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(origin.x(), origin.y() - 4 * u, length / 2, 4 * u));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(origin.x() + length / 2, origin.y() - 4 * u, length / 2, 4 * u));
    painter.setFont(drawingFont(11 * u));
    painter.drawText(QRectF(origin.x(), origin.y() - 22 * u, length + 80 * u, 16 * u), Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("0"));
    painter.drawText(QRectF(origin.x() + length - 40 * u, origin.y() - 22 * u, 120 * u, 16 * u),
                     Qt::AlignLeft | Qt::AlignBottom,
                     QStringLiteral("       %1 m").arg(metres >= 1 ? QString::number(metres) : QString::number(metres, 'g', 3)));

    // North arrow at the bottom right.
    const QPointF tip(area.right() - 30 * u, area.bottom() - 70 * u);
    painter.setPen(QPen(Qt::black, 1.2 * u));
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF{tip, tip + QPointF(8 * u, 30 * u), tip + QPointF(0, 22 * u)});
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{tip, tip + QPointF(-8 * u, 30 * u), tip + QPointF(0, 22 * u)});
    painter.setFont(drawingFont(14 * u));
    painter.drawText(QRectF(tip.x() - 20 * u, tip.y() - 22 * u, 40 * u, 20 * u), Qt::AlignCenter, QStringLiteral("北"));

    std::vector<LegendEntry> legend;
    if (drawing.hasRoute()) {
        legend.push_back({elementColour(PlanElement::Tangent), QStringLiteral("直线"), true});
        legend.push_back({elementColour(PlanElement::Spiral), QStringLiteral("缓和曲线"), true});
        legend.push_back({elementColour(PlanElement::Arc), QStringLiteral("圆曲线"), true});
    }
    bool bandShown[kDeviationBands] = {};
    bool stakes = false, structures = false;
    for (const ResultPoint& p : drawing.results.points) {
        if (p.kind == ResultKind::Measured)
            bandShown[int(p.band)] = true;
        stakes |= p.kind == ResultKind::CentreStake || p.kind == ResultKind::SideStake;
        structures |= p.kind == ResultKind::StructurePoint;
    }
    for (int b = 0; b < kDeviationBands; ++b)
        if (bandShown[b])
            legend.push_back({bandColour(DeviationBand(b)), deviationBandCaption(DeviationBand(b)), false});
    if (stakes)
        legend.push_back({Qt::black, QStringLiteral("中桩（实心）、边桩（空心）"), false});
    if (structures)
        legend.push_back({QColor(0x00, 0x80, 0x80), QStringLiteral("结构物角点与轮廓"), false});
    paintLegend(painter, area, legend, style);
    painter.restore();
}

} // namespace quarvane
