#pragma once

// What the plan and the profile share when they paint: the colours that
// tell the elements and the deviation bands apart, the font, and the size
// of a nominal pixel on the device (1 on a screen, dpi/96 on a PDF page).

#include "draw/plan_model.h"
#include "draw/results_overlay.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

namespace quarvane {

struct DrawStyle {
    double unit = 1;        // device pixels per nominal pixel
    QString title;          // written at the top left; none when empty
    bool decorations = true;   // title, scale bar, north arrow, legend
};

QColor elementColour(PlanElement element);
QColor bandColour(DeviationBand band);

// Measured points' squares, one list a deviation band, each list filled in
// its band's colour. Squares square to the pixel grid need no
// antialiasing, which would cost more than the rest of a drawing with tens
// of thousands of points; it is on again afterwards.
using BandSquares = std::array<std::vector<QRectF>, kDeviationBands>;
void paintBandSquares(QPainter& painter, const BandSquares& bands);
// The drawings' font: 宋体 or another installed CJK face, `pixels` tall.
QFont drawingFont(double pixels);

// Writes `text` beside `anchor` along the direction (dx, dy) in device
// coordinates (a unit vector), rotated to run along it and turned so that
// it never reads upside down. Returns the device box it takes.
QRectF textAlong(QPainter& painter, QPointF anchor, QPointF direction, const QString& text, double gap);

// A box of captions with a coloured swatch each, at the top right of `area`.
struct LegendEntry {
    QColor colour;
    QString caption;
    bool line = false;   // a line swatch, else a square
};
void paintLegend(QPainter& painter, const QRectF& area, const std::vector<LegendEntry>& entries, const DrawStyle& style);

// The nice length a bar of about `pixels` stands for at `scale` pixels per
// metre: 1, 2 or 5 times a power of ten.
double niceLength(double pixels, double scale);

} // namespace quarvane
