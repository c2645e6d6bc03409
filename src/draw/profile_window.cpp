#include "draw/profile_window.h"

#include "draw/drawing_export.h"
#include "shell/shell_state.h"
#include "text/number_text.h"
#include "text/user_error.h"

#include <QAction>
#include <QLabel>

#include <cmath>

namespace quarvane {

ProfileWindow::ProfileWindow(const ShellState& state, QWidget* parent)
    : DrawingWindow(QStringLiteral("纵断面图"), parent), state_(state)
{
    setObjectName(QStringLiteral("profileWindow"));
    item_ = new DrawingItem([this](QPainter& painter, const QTransform&, const QRectF& viewport) {
        paintProfile(painter, drawing_, frame(), viewport, DrawStyle());
    });
    scene_->addItem(item_);
    view()->decorate = [this](QPainter& painter, const QTransform&, const QRectF& viewport) {
        if (drawing_.hasProfile())
            paintProfileDecorations(painter, drawing_, frame(), viewport, DrawStyle());
    };
    auto fitStations = [this](double from, double to, double low, double high) {
        if (!(to > from))
            return;
        const QPointF a = toScene(from, high), b = toScene(to, low);
        view()->fit(QRectF(a, b).normalized().adjusted(-(to - from) * 0.03, -20, (to - from) * 0.03, 20));
    };
    connect(fitRoute, &QAction::triggered, this, [this, fitStations] {
        const auto [low, high] = drawing_.elevationRange();
        fitStations(drawing_.first, drawing_.last, low, high);
    });
    connect(fitResults, &QAction::triggered, this, [this, fitStations] {
        double from = INFINITY, to = -INFINITY, low = INFINITY, high = -INFINITY;
        for (const ResultPoint& p : drawing_.results.points) {
            if (!std::isfinite(p.station))
                continue;
            from = std::min(from, p.station), to = std::max(to, p.station);
            for (double h : {p.elevation, p.designElevation})
                if (std::isfinite(h))
                    low = std::min(low, h), high = std::max(high, h);
        }
        if (low <= high)
            fitStations(from - 10, to + 10, low - 1, high + 1);
    });
    connect(view(), &DrawingView::cursorMoved, this, [this](QPointF scene) { cursorLine()->setText(cursorText(scene)); });
    connect(view(), &DrawingView::clicked, this, [this](QPointF at) {
        const int i = pointAt(at);
        if (i < 0) {
            reportLine()->clear();
            return;
        }
        const ResultPoint& p = drawing_.results.points[std::size_t(i)];
        reportLine()->setText(QStringLiteral("%1：%2").arg(p.name, resultReportLine(state_.jieguo, drawing_.results.layout, p.row)));
    });
    resize(1000, 520);
}

ProfileFrame ProfileWindow::frame() const
{
    const QTransform t = view()->viewportTransform();
    ProfileFrame f;
    f.s0 = s0_;
    f.h0 = h0_;
    f.sx = t.m11();
    f.sy = t.m22() * exaggeration_;
    f.dx = t.dx();
    f.dy = t.dy();
    return f;
}

QString ProfileWindow::title() const
{
    return QStringLiteral("%1 纵断面图 %2～%3")
        .arg(state_.loadedRoute, drawing_.dl.notation(drawing_.first), drawing_.dl.notation(drawing_.last));
}

void ProfileWindow::rebuild()
{
    const QString key = drawnRouteKey(state_);
    const bool newRoute = key != routeKey_;
    if (newRoute) {
        routeKey_ = key;
        try {
            drawing_ = profileDrawing(state_.tables);
            cursorLine()->setText(usageHint());
        } catch (const UserError& e) {
            drawing_ = ProfileDrawing();
            cursorLine()->setText(QStringLiteral("无法画出纵断面：") + e.message());
        }
        fitted_ = false;
    }
    // A drawing follows every refresh of the main window; only new
    // results are taken (60000 points are not copied for nothing).
    if (const ResultsOverlay& read = results_.read(state_.jieguo, drawing_.dl); newRoute || results_.changed()) {
        drawing_.results = read;
        reportLine()->clear();
    }
    setWindowTitle(state_.loadedRoute.isEmpty() ? QStringLiteral("纵断面图") : QStringLiteral("纵断面图 - ") + state_.loadedRoute);
    if (!drawing_.hasProfile()) {
        item_->setBounds({});
        if (cursorLine()->text() == usageHint())
            cursorLine()->setText(state_.loadedRoute.isEmpty()
                                      ? QStringLiteral("还没有确定线路：请在主窗口“选择线路”中选中一条线路并按“确定”。")
                                      : QStringLiteral("这条线路的竖曲线参数表没有变坡点，没有纵断面可画。"));
        return;
    }
    const auto [low, high] = drawing_.elevationRange();
    if (!fitted_) {
        s0_ = (drawing_.first + drawing_.last) / 2;
        h0_ = (low + high) / 2;
        const QRectF viewport(QPointF(0, 0), QSizeF(view()->viewport()->size()));
        exaggeration_ = profileExaggeration(drawing_, viewport, 40);
    }
    const QRectF scene = QRectF(toScene(drawing_.first, high), toScene(drawing_.last, low)).normalized();
    const double room = std::max({scene.width(), scene.height(), 100.0});
    item_->setBounds(scene.adjusted(-room, -room, room, room));
    scene_->setSceneRect(scene.adjusted(-room, -room, room, room));
    if (!fitted_) {
        view()->fit(scene.adjusted(-scene.width() * 0.03, -scene.height() * 0.25, scene.width() * 0.03, scene.height() * 0.1));
        fitted_ = true;
    }
}

QString ProfileWindow::cursorText(QPointF scene) const
{
    const double station = scene.x() + s0_;
    const double elevation = h0_ - scene.y() / exaggeration_;
    QString text = QStringLiteral("桩号 %1  高程 %2").arg(drawing_.dl.notation(station), fixedText(elevation, 3));
    if (drawing_.hasProfile() && station >= drawing_.first && station <= drawing_.last)
        text += QStringLiteral("　　设计高程 %1").arg(fixedText(drawing_.gradeElevation(station), 3));
    return text;
}

int ProfileWindow::pointAt(QPointF at) const
{
    const ProfileFrame f = frame();
    int best = -1;
    double bestDistance = kPickRadius * kPickRadius;
    const std::vector<ResultPoint>& points = drawing_.results.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ResultPoint& p = points[i];
        const double h = p.kind == ResultKind::Measured ? p.elevation : p.designElevation;
        if (!std::isfinite(p.station) || !std::isfinite(h))
            continue;
        const QPointF d = f.toDevice(p.station, h) - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return best;
}

void ProfileWindow::writeTo(const QString& path)
{
    writeDrawingFile(path, profileFile(drawing_, *drawingFormatOf(path), title()));
}

} // namespace quarvane
