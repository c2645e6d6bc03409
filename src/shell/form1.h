#pragma once

// The main window `form1`: menu bar, the two pictures, the welcome title,
// the list panel shared by every screen, the route screens, and the frames
// the computing screens fill. It shows a ShellState and turns clicks, scroll
// bar moves and focus changes into the state's functions.

#include "route/design_table.h"
#include "shell/shell_state.h"

#include <QMainWindow>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QDialog;
class QCloseEvent;
class QKeyEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace quarvane {

class EntryGridView;
class LineListView;
class MeasuredPointView;
class PlanWindow;
class ProfileWindow;
class StakeGridsView;
class StructureView;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QString FilePosition, QWidget* parent = nullptr);

    ShellState& state() { return state_; }

    // Seams the tests replace: how a message is shown, how a deletion is
    // confirmed, how an editor is opened (true: it saved its table), how
    // the calculator is started,
    // how the save and open dialogs answer (an empty name: cancelled), how
    // the outcome of 坐标读取 is told.
    std::function<void(const QString&)> showMessage;
    std::function<void(const QString&)> showInformation;
    std::function<bool()> confirmDelete;
    std::function<bool(TableKind)> openEditor;
    std::function<QString()> launchCalculator;
    std::function<SaveChoice()> chooseSaveFile;
    std::function<QString()> chooseOpenFile;
    // Asked before recorded results that were not saved are thrown away by
    // a menu item or by closing the window: true goes on (继续).
    std::function<bool()> confirmDiscard;

    // Menu items.
    QAction *choose, *calculate, *point, *batch, *zhuanghao, *xyin, *xyread, *jgw, *jsq;
    // The 工具 menu after them: 线路检查, 平面图, 纵断面图, 导入LandXML, 导出LandXML.
    QAction* xljc;
    QAction *drxml, *dcxml;
    // The LandXML dialogs (an empty answer: cancelled); the tests replace
    // them.
    std::function<QString()> chooseLandXmlFile;
    std::function<QString(const QStringList&)> chooseAlignment;
    std::function<QString(const QString&)> confirmRouteName;
    std::function<QString(const QString&)> chooseLandXmlSaveFile;
    // Shows the 线路检查 window (modal); the tests replace it.
    std::function<void(QDialog*)> showDialog;
    // 工具 → 平面图 and 纵断面图: windows of their own beside this one,
    // made when first opened; they follow the route and the results.
    QAction *pmt, *zdmt;
    PlanWindow* planWindow = nullptr;
    ProfileWindow* profileWindow = nullptr;

    // Fixed elements and panels.
    QFrame *Frame1, *HV, *lis, *Frame2, *Frame3, *add, *Frame6, *out1, *inputpiliang1, *out2, *zhuang, *Frame5;
    QLabel *Picture1, *Picture2, *Label1, *Label3, *Label4;
    LineListView* List1;
    QScrollBar *VScroll1, *HScroll1;
    QLineEdit *XLming, *Text2;
    // At the right end of the menu bar: the route the computations use.
    QLabel* routeShown;
    QPushButton *xlok, *xladd, *xldel, *xledi, *addok, *addcan, *ediok, *ediret;
    // The single-point and batch screens inside Frame6, out1, inputpiliang1, out2.
    StakeGridsView* stakeGrids = nullptr;
    // The measured-point screen inside zhuang, the structure screen inside Frame5.
    MeasuredPointView* measuredView = nullptr;
    StructureView* structureView = nullptr;

    // Shows the state in the widgets.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a state change; a UserError is shown and leaves the state as the
    // change left it (false).
    bool run(const std::function<void()>& change);
    void buildMenus();
    void buildPanels(QWidget* central);
    // A menu item that leaves the screen: asks first when results would be
    // lost; false when the user stays.
    bool mayLeaveScreen();
    // Keys of the shared list: scrolling, Tab out of it, Enter on a route
    // or a table. True when the key was used.
    bool listKey(QKeyEvent* key);
    // Scrolls the list panel so that the current line shows.
    void showCurrentLine();
    // The first box and the last button of the computing screen shown,
    // between which its report lies in the Tab order; none elsewhere.
    std::optional<std::pair<FocusTarget, QPushButton*>> screenEnds() const;
    void focusCell(const FocusTarget& target);
    // 坐标读取 after its screen opened: the file asked for, read, and the
    // outcome told.
    void readCoordinates();
    // 线路检查: the check window on the loaded route.
    void openRouteCheck();
    // Shows a drawing window beside this one.
    void openDrawing(QWidget* window);
    // 导入LandXML: file, alignment and name asked, the route added to the
    // catalogue. 导出LandXML: the loaded route written to a chosen file.
    void importLandXmlRoute();
    void exportLandXmlRoute();
    // After a route is confirmed: how many findings its check has, when any.
    void tellFindings();
    // The report list shows the state's lines.
    void showListLines();

    ShellState state_;
    QList<EntryGridView*> screens_;   // the views of the computing screens
    QString shownP1_, shownP2_;
    bool refreshing_ = false;
};

} // namespace quarvane
