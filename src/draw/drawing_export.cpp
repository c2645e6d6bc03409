#include "draw/drawing_export.h"

#include "draw/plan_painter.h"
#include "draw/profile_painter.h"
#include "text/gbk_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace quarvane {

std::optional<DrawingFormat> drawingFormatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("png"))
        return DrawingFormat::Png;
    if (suffix == QStringLiteral("svg"))
        return DrawingFormat::Svg;
    if (suffix == QStringLiteral("pdf"))
        return DrawingFormat::Pdf;
    return std::nullopt;
}

QByteArray renderDrawing(DrawingFormat format, const QString& title, const DrawingPaint& paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QRectF whole(QPointF(0, 0), QSizeF(kExportSize));
    switch (format) {
    case DrawingFormat::Png: {
        QImage image(kExportSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paint(painter, whole, kExportUnit);
        }
        image.save(&buffer, "PNG");
        break;
    }
    case DrawingFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(kExportSize);
        svg.setViewBox(whole);
        svg.setTitle(title);
        svg.setDescription(QStringLiteral("Quarvane"));
        QPainter painter(&svg);
        painter.fillRect(whole, Qt::white);
        paint(painter, whole, kExportUnit);
        break;
    }
    case DrawingFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Quarvane"));
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        QPainter painter(&pdf);
        const QRectF page(0, 0, pdf.width(), pdf.height());
        paint(painter, page, double(kPdfDpi) / 96);
        break;
    }
    }
    buffer.close();
    return bytes;
}

QByteArray planFile(const PlanDrawing& drawing, DrawingFormat format, const QString& title)
{
    return renderDrawing(format, title, [&](QPainter& painter, const QRectF& area, double unit) {
        DrawStyle style;
        style.unit = unit;
        style.title = title;
        const PlanFrame frame = planExportFrame(drawing, area.size(), unit);
        paintPlan(painter, drawing, frame, area, style);
        paintPlanDecorations(painter, drawing, frame, area, style);
    });
}

QByteArray profileFile(const ProfileDrawing& drawing, DrawingFormat format, const QString& title)
{
    return renderDrawing(format, title, [&](QPainter& painter, const QRectF& area, double unit) {
        DrawStyle style;
        style.unit = unit;
        style.title = title;
        const ProfileFrame frame = fitProfileFrame(drawing, area, 70 * unit);
        paintProfile(painter, drawing, frame, area, style);
        paintProfileDecorations(painter, drawing, frame, area, style);
    });
}

void writeDrawingFile(const QString& path, const QByteArray& bytes)
{
    writeFileWhole(path, bytes);
}

} // namespace quarvane
