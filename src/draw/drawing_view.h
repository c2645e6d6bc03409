#pragma once

// What the plan and profile windows share: a QGraphicsView over one item
// that paints the drawing through the same painter functions the exports
// use, zoomed with the wheel around the cursor and panned by dragging; and
// the window around it with its tool bar, the cursor's position and the
// report line of the point last clicked.

#include <QGraphicsItem>
#include <QGraphicsView>
#include <QWidget>

#include <functional>

class QLabel;
class QToolBar;

namespace quarvane {

class DrawingView;

// The one item of a drawing's scene: the painter of the drawing in the
// viewport's own pixels (text and line widths do not scale with the zoom).
class DrawingItem : public QGraphicsItem {
public:
    using Paint = std::function<void(QPainter& painter, const QTransform& sceneToDevice, const QRectF& viewport)>;
    explicit DrawingItem(Paint paint) : paint_(std::move(paint)) {}
    void setBounds(const QRectF& bounds);
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Paint paint_;
    QRectF bounds_;
};

class DrawingView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);
    // Shows `rect` of the scene whole, the aspect kept.
    void fit(const QRectF& rect);
    // Paints the decorations (scale bar, legend) over the viewport.
    std::function<void(QPainter& painter, const QTransform& sceneToDevice, const QRectF& viewport)> decorate;

signals:
    void cursorMoved(QPointF scenePoint);
    void clicked(QPointF viewportPoint);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    QPoint pressedAt_;
    bool pressed_ = false;
};

class ShellState;

// A click on a drawing takes the nearest point within this many pixels.
inline constexpr double kPickRadius = 6;

// The cells the route part of a drawing is drawn from, in one text: while
// it is unchanged the route need not be sampled again.
QString drawnRouteKey(const ShellState& state);

// The window of a drawing: tool bar (fit to the route, fit to the results,
// export), the view, and two lines under it.
class DrawingWindow : public QWidget {
    Q_OBJECT
public:
    DrawingWindow(const QString& title, QWidget* parent);

    DrawingView* view() const { return view_; }
    QLabel* cursorLine() const { return cursorLine_; }
    QLabel* reportLine() const { return reportLine_; }
    QAction *fitRoute, *fitResults, *exportDrawing;

    // Seams the tests replace: the export file dialog (an empty name:
    // cancelled) and how a message is shown.
    std::function<QString()> chooseExportFile;
    std::function<void(const QString&)> showMessage;

    // The drawing follows the route and the results: it is built again
    // when the window shows, and while it shows as soon as the event that
    // changed them has finished.
    void follow();
    // Draws again now, shown or not.
    void rebuildNow();
    // What the cursor line says before the cursor moves over the drawing.
    static QString usageHint();

protected:
    void showEvent(QShowEvent* event) override;
    // Builds the drawing from what it follows.
    virtual void rebuild() = 0;
    // Writes the drawing to a file of the format its name asks for.
    virtual void writeTo(const QString& path) = 0;
    QGraphicsScene* scene_;

private:
    void exportToFile();
    DrawingView* view_;
    QToolBar* tools_;
    QLabel *cursorLine_, *reportLine_;
    bool stale_ = true;
    bool pending_ = false;
};

} // namespace quarvane
