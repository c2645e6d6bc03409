#include "draw/drawing_view.h"

#include "draw/drawing_export.h"
#include "shell/shell_state.h"
#include "text/user_error.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace quarvane {

QString drawnRouteKey(const ShellState& state)
{
    QString key = state.loadedRoute;
    for (const DesignTable* table : {&state.tables.yaosup, &state.tables.yaosus, &state.tables.yaosuc}) {
        key += u'|';
        for (int r = 1; r <= table->usedRows(); ++r)
            for (int c = 1; c <= table->fieldCount(); ++c)
                key += (*table)(r, c) + u',';
    }
    for (const StationEquation& e : state.tables.dl.equations())
        key += e.text();
    return key;
}
namespace {

// How far the view zooms: from a kilometre across a pixel down to a
// millimetre across one, each wheel notch (120 units) by a fifth.
constexpr double kZoomPerNotch = 1.2;
constexpr double kMinScale = 1e-4, kMaxScale = 1e4;
// A press and release closer than this (pixels) is a click, not a drag.
constexpr int kClickSlop = 4;

} // namespace

void DrawingItem::setBounds(const QRectF& bounds)
{
    prepareGeometryChange();
    bounds_ = bounds;
}

void DrawingItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const QTransform sceneToDevice = painter->worldTransform();
    painter->save();
    painter->resetTransform();
    const QRectF viewport = widget ? QRectF(widget->rect()) : QRectF(painter->window());
    paint_(*painter, sceneToDevice, viewport);
    painter->restore();
}

DrawingView::DrawingView(QWidget* parent) : QGraphicsView(parent)
{
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
    setMouseTracking(true);
    setBackgroundBrush(Qt::white);
    setRenderHint(QPainter::Antialiasing, true);
}

void DrawingView::fit(const QRectF& rect)
{
    if (rect.isEmpty())
        return;
    fitInView(rect, Qt::KeepAspectRatio);
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    const double factor = std::pow(kZoomPerNotch, event->angleDelta().y() / 120.0);
    const double now = transform().m11();
    if ((factor > 1 && now * factor > kMaxScale) || (factor < 1 && now * factor < kMinScale))
        return;
    // The scene point under the cursor stays under it.
    const QPointF cursor = event->position();
    const QPointF under = mapToScene(cursor.toPoint());
    scale(factor, factor);
    const QPointF moved = mapFromScene(under) - cursor;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + qRound(moved.x()));
    verticalScrollBar()->setValue(verticalScrollBar()->value() + qRound(moved.y()));
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    pressed_ = event->button() == Qt::LeftButton;
    QGraphicsView::mousePressEvent(event);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    emit cursorMoved(mapToScene(event->position().toPoint()));
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (pressed_ && event->button() == Qt::LeftButton && (at - pressedAt_).manhattanLength() <= kClickSlop)
        emit clicked(at);
    pressed_ = false;
}

void DrawingView::drawForeground(QPainter* painter, const QRectF&)
{
    if (!decorate)
        return;
    const QTransform sceneToDevice = viewportTransform();
    painter->save();
    painter->resetTransform();
    decorate(*painter, sceneToDevice, QRectF(viewport()->rect()));
    painter->restore();
}

DrawingWindow::DrawingWindow(const QString& title, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(title);
    // Closing the main window ends the program, a drawing open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    scene_ = new QGraphicsScene(this);
    view_ = new DrawingView(this);
    view_->setScene(scene_);
    tools_ = new QToolBar(this);
    fitRoute = tools_->addAction(QStringLiteral("全线显示"));
    fitResults = tools_->addAction(QStringLiteral("显示成果点"));
    tools_->addSeparator();
    exportDrawing = tools_->addAction(QStringLiteral("导出图形…"));
    fitRoute->setToolTip(QStringLiteral("缩放到整条线路"));
    fitResults->setToolTip(QStringLiteral("缩放到当前计算成果的各点"));
    exportDrawing->setToolTip(QStringLiteral("导出为 PNG 图像、SVG 矢量图或 PDF 文档"));
    cursorLine_ = new QLabel(this);
    reportLine_ = new QLabel(this);
    reportLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont fixed(QStringLiteral("monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    reportLine_->setFont(fixed);
    cursorLine_->setText(usageHint());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(tools_);
    layout->addWidget(view_, 1);
    layout->addWidget(cursorLine_);
    layout->addWidget(reportLine_);
    connect(exportDrawing, &QAction::triggered, this, [this] { exportToFile(); });

    chooseExportFile = [this] {
        QString filter;
        // A name to start from: the window's title, 平面图 - 演示线路.png.
        const QString suggested = windowTitle().replace(QStringLiteral(" - "), QStringLiteral("-")) + QStringLiteral(".png");
        QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出图形"), suggested,
                                                    QStringLiteral("PNG 图像 (*.png);;SVG 矢量图 (*.svg);;PDF 文档 (*.pdf)"),
                                                    &filter);
        if (!path.isEmpty() && !drawingFormatOf(path))
            path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                : filter.contains(QStringLiteral("pdf"))   ? QStringLiteral(".pdf")
                                                           : QStringLiteral(".png");
        return path;
    };
    showMessage = [this](const QString& message) { QMessageBox::warning(this, windowTitle(), message); };
}

QString DrawingWindow::usageHint()
{
    return QStringLiteral("滚轮缩放，拖动平移，单击点位查看其成果。");
}

void DrawingWindow::follow()
{
    stale_ = true;
    // Drawn after the event that changed the results has finished, once
    // however many changes it made: the computing screens never wait for
    // the drawing.
    if (isVisible() && !pending_) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            if (stale_ && isVisible())
                rebuildNow();
        });
    }
}

void DrawingWindow::rebuildNow()
{
    stale_ = false;
    rebuild();
    view_->viewport()->update();
}

void DrawingWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        rebuildNow();
}

void DrawingWindow::exportToFile()
{
    const QString path = chooseExportFile();
    if (path.isEmpty())
        return;
    if (!drawingFormatOf(path)) {
        showMessage(QStringLiteral("文件“%1”的扩展名不是 .png、.svg 或 .pdf：请选用其中一种格式。").arg(QFileInfo(path).fileName()));
        return;
    }
    try {
        writeTo(path);
    } catch (const std::exception& e) {
        showMessage(messageOf(e));
    }
}

} // namespace quarvane
