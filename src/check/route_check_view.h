#pragma once

// The 线路检查 window: the findings of the route check and the key-point
// table (直曲表) of the loaded route, each saveable through the save dialog
// (.xls or text).

#include "check/key_points.h"
#include "check/route_check.h"
#include "stakeout/result_saving.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace quarvane {

class RouteCheckView : public QDialog {
    Q_OBJECT
public:
    // Checks `tables` of the route `route` and shows the outcome. The save
    // button asks `chooseSave` for the file; `showMessage` tells a failed
    // save.
    RouteCheckView(const RouteTables& tables, const QString& route, std::function<SaveChoice()> chooseSave,
                   std::function<void(const QString&)> showMessage, QWidget* parent = nullptr);

    const std::vector<Finding>& findings() const { return findings_; }

    QLabel* summary;
    QTabWidget* tabs;
    QListWidget* findingList;
    QTableWidget* keyTable;
    QTableWidget* coordinateTable;
    QPushButton *save, *close;

private:
    void saveClicked();

    std::vector<Finding> findings_;
    KeyPointTable keyPoints_;
    QString keyPointError_;   // why the key-point table could not be computed
    std::function<SaveChoice()> chooseSave_;
    std::function<void(const QString&)> showMessage_;
};

} // namespace quarvane
