#pragma once

// The profile window: the design grade line of the loaded route with its
// VIPs and vertical curves, and the measured elevations of the current
// results against it. The cursor shows its station, the elevation under it
// and the design elevation there.

#include "draw/drawing_view.h"
#include "draw/profile_model.h"
#include "draw/profile_painter.h"
#include "route/route_tables.h"

namespace quarvane {

class ShellState;

class ProfileWindow : public DrawingWindow {
    Q_OBJECT
public:
    ProfileWindow(const ShellState& state, QWidget* parent);

    const ProfileDrawing& drawing() const { return drawing_; }
    ProfileFrame frame() const;
    QPointF toScene(double station, double elevation) const
    {
        return {station - s0_, -(elevation - h0_) * exaggeration_};
    }
    QString cursorText(QPointF scene) const;
    int pointAt(QPointF viewportPoint) const;

protected:
    void rebuild() override;
    void writeTo(const QString& path) override;

private:
    QString title() const;

    const ShellState& state_;
    QString routeKey_;
    ProfileDrawing drawing_;
    DrawingItem* item_;
    ResultsReader results_;
    double s0_ = 0, h0_ = 0, exaggeration_ = 10;
    bool fitted_ = false;
};

} // namespace quarvane
