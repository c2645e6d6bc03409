#pragma once

// The plan window: the loaded route and the current results to scale,
// north up, beside the main window. The cursor's station and offset show
// live (the inverse computation on the drawing's own copy of the tables);
// clicking a drawn point shows its report line.

#include "draw/drawing_view.h"
#include "draw/plan_model.h"
#include "draw/plan_painter.h"

namespace quarvane {

class ShellState;

class PlanWindow : public DrawingWindow {
    Q_OBJECT
public:
    PlanWindow(const ShellState& state, QWidget* parent);

    const PlanDrawing& drawing() const { return drawing_; }
    // The frame the view paints with now.
    PlanFrame frame() const;
    // The scene point of a point of the tables' frame, and back.
    QPointF toScene(double X, double Y) const { return {Y - Y0_, -(X - X0_)}; }
    PlanPoint toWorld(QPointF scene) const { return {X0_ - scene.y(), Y0_ + scene.x()}; }
    // What the cursor line says at a point of the tables' frame.
    QString cursorText(double X, double Y);
    // The index of the drawn result point nearest the viewport point within
    // a few pixels, -1 when none.
    int pointAt(QPointF viewportPoint) const;

protected:
    void rebuild() override;
    void writeTo(const QString& path) override;

private:
    void showPoint(QPointF viewportPoint);
    QString title() const;

    const ShellState& state_;
    RouteTables tables_;          // the drawing's copy: the cursor's inverse writes into it
    QString routeKey_;            // what the route part was built from
    PlanDrawing drawing_;
    DrawingItem* item_;
    ResultsReader results_;
    double X0_ = 0, Y0_ = 0;      // the tables' point at the scene origin
    bool fitted_ = false;
};

} // namespace quarvane
