#include "draw/plan_window.h"

#include "draw/drawing_export.h"
#include "inverse/foot_search.h"
#include "shell/shell_state.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <QAction>
#include <QLabel>

#include <cmath>

namespace quarvane {
namespace {

QRectF sceneRectOf(const QRectF& worldBounds, const PlanWindow& window)
{
    // World bounds are (x = Y, y = X); the scene's y runs south.
    const QPointF a = window.toScene(worldBounds.top(), worldBounds.left());
    const QPointF b = window.toScene(worldBounds.bottom(), worldBounds.right());
    return QRectF(a, b).normalized();
}

} // namespace

PlanWindow::PlanWindow(const ShellState& state, QWidget* parent)
    : DrawingWindow(QStringLiteral("平面图"), parent), state_(state)
{
    setObjectName(QStringLiteral("planWindow"));
    item_ = new DrawingItem([this](QPainter& painter, const QTransform&, const QRectF& viewport) {
        DrawStyle style;
        paintPlan(painter, drawing_, frame(), viewport, style);
    });
    scene_->addItem(item_);
    view()->decorate = [this](QPainter& painter, const QTransform&, const QRectF& viewport) {
        DrawStyle style;
        if (drawing_.hasRoute() || !drawing_.results.empty())
            paintPlanDecorations(painter, drawing_, frame(), viewport, style);
    };
    connect(fitRoute, &QAction::triggered, this, [this] { view()->fit(sceneRectOf(drawing_.routeBounds(), *this)); });
    connect(fitResults, &QAction::triggered, this, [this] {
        QRectF r = sceneRectOf(drawing_.resultBounds(), *this);
        // A single point or a row of points has no area: show 20 m round it.
        view()->fit(r.adjusted(-10, -10, 10, 10));
    });
    connect(view(), &DrawingView::cursorMoved, this, [this](QPointF scene) {
        const PlanPoint p = toWorld(scene);
        cursorLine()->setText(cursorText(p.X, p.Y));
    });
    connect(view(), &DrawingView::clicked, this, [this](QPointF at) { showPoint(at); });
    resize(900, 640);
}

PlanFrame PlanWindow::frame() const
{
    const QTransform t = view()->viewportTransform();
    PlanFrame f;
    f.X0 = X0_;
    f.Y0 = Y0_;
    f.scale = t.m11();
    f.dx = t.dx();
    f.dy = t.dy();
    return f;
}

QString PlanWindow::title() const
{
    return QStringLiteral("%1 平面图 %2～%3")
        .arg(state_.loadedRoute, tables_.dl.notation(drawing_.first), tables_.dl.notation(drawing_.last));
}

void PlanWindow::rebuild()
{
    const QString key = drawnRouteKey(state_);
    const bool newRoute = key != routeKey_;
    if (newRoute) {
        routeKey_ = key;
        tables_ = state_.tables;
        try {
            drawing_ = planDrawing(tables_);
            cursorLine()->setText(usageHint());
        } catch (const UserError& e) {
            drawing_ = PlanDrawing();
            cursorLine()->setText(QStringLiteral("无法画出线路：") + e.message());
        }
        fitted_ = false;
        QRectF bounds = drawing_.routeBounds();
        X0_ = bounds.isNull() ? 0 : bounds.center().y();
        Y0_ = bounds.isNull() ? 0 : bounds.center().x();
    }
    // A drawing follows every refresh of the main window; only new
    // results are taken (60000 points are not copied for nothing).
    if (const ResultsOverlay& read = results_.read(state_.jieguo, tables_.dl); newRoute || results_.changed()) {
        drawing_.results = read;
        reportLine()->clear();
    }

    QRectF world = drawing_.routeBounds();
    const QRectF results = drawing_.resultBounds();
    if (world.isNull() && !results.isNull()) {
        if (!fitted_) {
            X0_ = results.center().y();
            Y0_ = results.center().x();
        }
        world = results;
    } else if (!results.isNull()) {
        world = world.united(results);
    }
    const QRectF scene = sceneRectOf(world, *this);
    const double room = std::max({scene.width(), scene.height(), 100.0});
    item_->setBounds(scene.adjusted(-room, -room, room, room));
    scene_->setSceneRect(scene.adjusted(-room, -room, room, room));
    setWindowTitle(state_.loadedRoute.isEmpty() ? QStringLiteral("平面图") : QStringLiteral("平面图 - ") + state_.loadedRoute);
    if (!fitted_ && !world.isNull()) {
        view()->fit(scene.adjusted(-scene.width() * 0.03, -scene.height() * 0.03, scene.width() * 0.03, scene.height() * 0.03));
        fitted_ = true;
    }
    if (!drawing_.hasRoute() && drawing_.results.empty() && cursorLine()->text() == usageHint())
        cursorLine()->setText(QStringLiteral("还没有确定线路：请在主窗口“选择线路”中选中一条线路并按“确定”。"));
}

QString PlanWindow::cursorText(double X, double Y)
{
    QString text = QStringLiteral("X %1  Y %2").arg(fixedText(X, 3), fixedText(Y, 3));
    if (!drawing_.hasRoute())
        return text;
    try {
        const FootOfPerpendicular foot = footOfPerpendicular(X, Y, tables_.yaosup);
        const QString side = foot.W < 0 ? QStringLiteral("左") : QStringLiteral("右");
        text += QStringLiteral("　　桩号 %1  偏距 %2 %3 m")
                    .arg(tables_.dl.notation(foot.P), side, fixedText(std::abs(foot.W), 3));
        if (foot.P < drawing_.first || foot.P > drawing_.last)
            text += QStringLiteral("（线路以外）");
    } catch (const UserError&) {
        text += QStringLiteral("　　（此处无中线垂足）");
    }
    return text;
}

int PlanWindow::pointAt(QPointF at) const
{
    const PlanFrame f = frame();
    int best = -1;
    double bestDistance = kPickRadius * kPickRadius;
    const std::vector<ResultPoint>& points = drawing_.results.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF d = f.toDevice(points[i].X, points[i].Y) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

void PlanWindow::showPoint(QPointF at)
{
    const int i = pointAt(at);
    if (i < 0) {
        reportLine()->clear();
        return;
    }
    const ResultPoint& p = drawing_.results.points[std::size_t(i)];
    reportLine()->setText(QStringLiteral("%1：%2").arg(p.name, resultReportLine(state_.jieguo, drawing_.results.layout, p.row)));
}

void PlanWindow::writeTo(const QString& path)
{
    writeDrawingFile(path, planFile(drawing_, *drawingFormatOf(path), title()));
}

} // namespace quarvane
