#pragma once

// Paints a profile onto any paint device. Stations run to the right,
// elevations up, the vertical scale exaggerated:
//   x = (station - s0) * sx + dx,   y = -(elevation - h0) * sy + dy
// with sx and sy in device pixels per metre.

#include "draw/drawing_style.h"
#include "draw/profile_model.h"

#include <QPainter>
#include <QRectF>

namespace quarvane {

struct ProfileFrame {
    double s0 = 0, h0 = 0;
    double sx = 1, sy = 1;
    double dx = 0, dy = 0;

    QPointF toDevice(double station, double elevation) const
    {
        return {(station - s0) * sx + dx, -(elevation - h0) * sy + dy};
    }
    double stationAt(double x) const { return s0 + (x - dx) / sx; }
    double elevationAt(double y) const { return h0 - (y - dy) / sy; }
};

// The frame that shows the whole profile in `device`: the stations across
// its width, the elevations (with 10 % room above and below) across its
// height, each with its own scale.
ProfileFrame fitProfileFrame(const ProfileDrawing& drawing, const QRectF& device, double margin);

// How much the vertical scale is exaggerated in a fitted frame: a round
// number, so the drawing can say it ("竖向比例放大 20 倍").
double profileExaggeration(const ProfileDrawing& drawing, const QRectF& device, double margin);

void paintProfile(QPainter& painter, const ProfileDrawing& drawing, const ProfileFrame& frame, const QRectF& area,
                  const DrawStyle& style);

// Title, legend and the vertical exaggeration.
void paintProfileDecorations(QPainter& painter, const ProfileDrawing& drawing, const ProfileFrame& frame,
                             const QRectF& area, const DrawStyle& style);

} // namespace quarvane
