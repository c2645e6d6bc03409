#pragma once

// A plan or a profile written to a PNG, SVG or PDF file. The drawing is
// rendered into memory first and the file written whole (writeFileWhole),
// so a failed export never leaves a cut file behind.

#include "draw/plan_model.h"
#include "draw/profile_model.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace quarvane {

enum class DrawingFormat { Png, Svg, Pdf };

// The format a file name asks for by its extension (.png, .svg, .pdf, any
// case); nothing for another.
std::optional<DrawingFormat> drawingFormatOf(const QString& path);

// The size of an exported PNG and SVG, in pixels. A PDF is an A3 landscape
// page at kPdfDpi.
inline constexpr QSize kExportSize{2400, 1600};
// Lines and text of a PNG or SVG are drawn half as large again as on
// screen, so a page of 2400 pixels reads like a window.
inline constexpr double kExportUnit = 1.5;
inline constexpr int kPdfDpi = 150;

// Paints a drawing into `area`; `unit` is the device pixels per nominal pixel.
using DrawingPaint = std::function<void(QPainter& painter, const QRectF& area, double unit)>;

// The bytes of a file of the format with what `paint` draws; `title` goes
// into the SVG and PDF metadata.
QByteArray renderDrawing(DrawingFormat format, const QString& title, const DrawingPaint& paint);

// The bytes of the whole plan or profile, fitted to the page, with title,
// scale bar, north arrow and legend.
QByteArray planFile(const PlanDrawing& drawing, DrawingFormat format, const QString& title);
QByteArray profileFile(const ProfileDrawing& drawing, DrawingFormat format, const QString& title);

// Writes the bytes to the file; throws UserError naming the file.
void writeDrawingFile(const QString& path, const QByteArray& bytes);

} // namespace quarvane
