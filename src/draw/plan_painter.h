#pragma once

// Paints a plan onto any paint device: a view's viewport, a QImage, an SVG
// or a PDF. North is up: a point (X north, Y east) lands at device
//   x = (Y - Y0) * scale + dx,   y = -(X - X0) * scale + dy
// with scale in device pixels per metre.

#include "draw/drawing_style.h"
#include "draw/plan_model.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace quarvane {

struct PlanFrame {
    double X0 = 0, Y0 = 0;   // the point of the tables' frame at (dx, dy)
    double scale = 1;        // device pixels per metre
    double dx = 0, dy = 0;

    QPointF toDevice(double X, double Y) const { return {(Y - Y0) * scale + dx, -(X - X0) * scale + dy}; }
    PlanPoint toWorld(QPointF p) const { return {X0 - (p.y() - dy) / scale, Y0 + (p.x() - dx) / scale}; }
};

// The frame that shows `bounds` (x = Y east, y = X north) whole and
// centred in `device`, `margin` device pixels clear on every side.
PlanFrame fitPlanFrame(const QRectF& bounds, const QRectF& device, double margin);

// The frame an exported plan of `size` device pixels uses: the route (or,
// without one, the results) fitted with a margin of 60 nominal pixels.
PlanFrame planExportFrame(const PlanDrawing& drawing, const QSizeF& size, double unit = 1);

// Paints the drawing into `area` of the device. Everything outside `area`
// is passed over, so a view repaints only what shows.
void paintPlan(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const QRectF& area,
               const DrawStyle& style);

// The scale bar, the north arrow, the legend and the title, in `area`.
void paintPlanDecorations(QPainter& painter, const PlanDrawing& drawing, const PlanFrame& frame, const QRectF& area,
                          const DrawStyle& style);

// Half the side of a recorded point's square, in nominal pixels.
inline constexpr double kPointHalfSide = 2.5;

} // namespace quarvane
