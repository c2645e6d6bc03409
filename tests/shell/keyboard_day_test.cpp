// A day's work with the keyboard alone: every screen from its menu key to a
// saved file, the grids by Enter, the buttons by Enter and Tab, the save and
// open dialogs by typing. At every step the focus is where the surveyor
// looks for it, on a widget that shows.
#include "geometry/zcx.h"
#include "inverse/measured_point_view.h"
#include "shell/form1.h"
#include "stakeout/stake_grids_view.h"
#include "structure/structure_view.h"
#include "support/app_dir.h"
#include "support/screen_window.h"
#include "support/window_input.h"
#include "text/number_text.h"
#include "widgets/dialog_memory.h"
#include "widgets/line_list_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quarvane {
namespace {

using test::AppDir;

struct Window : test::ScreenWindow {
    explicit Window(const AppDir& dir) : ScreenWindow(dir)
    {
        // The program's own dialogs, answered below by keys.
        form.chooseSaveFile = [this] { return askSaveFile(&form); };
        form.chooseOpenFile = [this] { return askOpenFile(&form); };
    }
    // A key on whatever has the focus.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, k, modifiers);
    }
    void tabs(int n)
    {
        for (int i = 0; i < n; ++i)
            press(Qt::Key_Tab);
    }
};

// Some part of the widget shows: it is visible and its parents do not clip
// it away.
bool shows(const QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    QRect part = widget->rect();
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        part = part.translated(w->pos()).intersected(w->parentWidget()->rect());
        if (part.isEmpty())
            return false;
    }
    return true;
}

// The focus is on `widget`, which shows in the window (not hidden, not
// outside its parents), and a text box has its text selected.
::testing::AssertionResult focusOn(const QWidget* widget)
{
    const QWidget* f = QApplication::focusWidget();
    if (f != widget)
        return ::testing::AssertionFailure() << "focus on " << (f ? f->objectName().toStdString() : "nothing")
                                             << ", not on " << widget->objectName().toStdString();
    if (!shows(widget))
        return ::testing::AssertionFailure() << widget->objectName().toStdString() << " does not show";
    if (auto* box = qobject_cast<const QLineEdit*>(widget); box && box->selectedText() != box->text().left(15))
        return ::testing::AssertionFailure() << box->objectName().toStdString() << " does not select its text";
    return ::testing::AssertionSuccess();
}

// Answers the next save (or open) dialog as a user does with the keys: the
// path typed into the name box that has the focus, then, for a save, Tab to
// the file types and the arrows to the type, then Enter.
void answerByKeys(const QString& path, int typeIndex = -1)
{
    test::answerNextFileDialog([path, typeIndex](QFileDialog* d) {
        // The dialog has the keyboard, as on screen.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        QTest::qWait(50);
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        EXPECT_EQ(QApplication::focusWidget(), name) << "the name box has the focus, not " << QApplication::focusWidget()->metaObject()->className() << " " << QApplication::focusWidget()->objectName().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), path);
        if (typeIndex >= 0) {
            for (int i = 0; i < 12 && !qobject_cast<QComboBox*>(QApplication::focusWidget()); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* types = qobject_cast<QComboBox*>(QApplication::focusWidget());
            EXPECT_NE(types, nullptr) << "Tab reaches the file types";
            if (types) {
                QTest::keyClick(types, Qt::Key_Home);
                for (int k = 0; k < typeIndex; ++k)
                    QTest::keyClick(types, Qt::Key_Down);
                EXPECT_EQ(types->currentIndex(), typeIndex);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

// The window has the keyboard again after a dialog closed (the offscreen
// platform has no window manager to give it back).
void backTo(QWidget* window)
{
    if (!window->isActiveWindow())
        window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

TEST(KeyboardDay, F10AndAltOpenTheMenuBarAndTheArrowsWalkIt)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    QMenuBar* bar = w.form.menuBar();
    w.form.batch->trigger();
    QWidget* before = QApplication::focusWidget();
    ASSERT_EQ(before, w.form.stakeGrids->Text13[1]);
    const auto alt = [] {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::NoModifier);
    };
    // Alt alone opens the menu bar and, again, gives the keyboard back.
    alt();
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), w.form.choose);
    alt();
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(bar->activeAction(), nullptr);

    w.press(Qt::Key_F10);
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), w.form.choose);
    w.press(Qt::Key_Escape);
    EXPECT_FALSE(bar->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), before);
    alt();
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), w.form.choose);

    // Right to 数据计算, Down opens it on 单点计算, Enter opens the screen.
    w.press(Qt::Key_Right);
    auto* calculate = w.form.findChild<QMenu*>(QStringLiteral("calculateMenu"));
    ASSERT_NE(calculate, nullptr);
    EXPECT_EQ(bar->activeAction(), calculate->menuAction());
    w.press(Qt::Key_Down);
    ASSERT_TRUE(calculate->isVisible());
    if (!calculate->activeAction())
        QTest::keyClick(calculate, Qt::Key_Down);
    EXPECT_EQ(calculate->activeAction(), w.form.point);
    QTest::keyClick(calculate, Qt::Key_Return);
    EXPECT_TRUE(w.form.out1->isVisible());
    EXPECT_TRUE(focusOn(w.form.stakeGrids->Text13[1]));
}

TEST(KeyboardDay, EveryScreenHasItsKeyShownBesideItsCaption)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& g = *w.form.stakeGrids;
    struct Case {
        QAction* item;
        const char* caption;
        Qt::Key key;
        QWidget* shown;
        QWidget* focus;
    };
    const Case cases[] = {
        {w.form.point, "单点计算", Qt::Key_F3, w.form.out1, g.Text13[1]},
        {w.form.batch, "批量计算", Qt::Key_F4, w.form.out2, g.Text13[1]},
        {w.form.xyin, "坐标输入", Qt::Key_F5, w.form.zhuang, w.form.measuredView->Text10[4]},
        {w.form.jgw, "结构物计算", Qt::Key_F7, w.form.Frame5, w.form.structureView->Text11[6]},
        {w.form.choose, "选择线路", Qt::Key_F2, w.form.Frame2, w.form.List1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.item->shortcut(), QKeySequence(c.key)) << c.caption;
        w.press(c.key);
        EXPECT_TRUE(c.shown->isVisible()) << c.caption;
        EXPECT_TRUE(focusOn(c.focus)) << c.caption;
    }
    EXPECT_EQ(w.form.xyread->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(w.form.jsq->shortcut(), QKeySequence(Qt::Key_F8));
    // The menus show the keys in their shortcut column.
    for (QAction* item : {w.form.point, w.form.batch, w.form.xyin, w.form.xyread})
        EXPECT_TRUE(item->isShortcutVisibleInContextMenu()) << item->text().toStdString();
}

TEST(KeyboardDay, RoutesByKeysTheNewOneSelectedAndTheLoadedOneNamed)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    auto* routeShown = w.form.findChild<QLabel*>(QStringLiteral("routeShown"));
    ASSERT_NE(routeShown, nullptr);
    EXPECT_TRUE(routeShown->isVisible());
    EXPECT_TRUE(routeShown->text().contains(QStringLiteral("演示线路")));

    w.press(Qt::Key_F2);
    EXPECT_TRUE(focusOn(w.form.List1));
    // Tab leaves the list for its buttons; Shift+Tab comes back.
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(w.form.xlok));
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(w.form.xladd));
    w.press(Qt::Key_Return);
    EXPECT_TRUE(focusOn(w.form.Text2));
    w.type(QStringLiteral("R2"));
    w.press(Qt::Key_Return);
    EXPECT_TRUE(focusOn(w.form.List1));
    ASSERT_GE(w.form.List1->currentRow(), 0);
    EXPECT_EQ(w.form.List1->text(w.form.List1->currentRow()), QStringLiteral("R2"));
    EXPECT_TRUE(w.form.List1->selectionModel()->isRowSelected(w.form.List1->currentRow()));

    // Home goes to the first route; Enter confirms it.
    w.press(Qt::Key_Home);
    EXPECT_EQ(w.form.List1->currentRow(), 0);
    w.press(Qt::Key_Up);
    EXPECT_EQ(w.form.List1->currentRow(), 0);
    w.press(Qt::Key_End);
    EXPECT_EQ(w.form.List1->text(w.form.List1->currentRow()), QStringLiteral("R2"));
    w.press(Qt::Key_Return);
    EXPECT_FALSE(w.form.HV->isVisible());
    EXPECT_TRUE(routeShown->text().contains(QStringLiteral("R2")));

    // The table list: Tab to 编辑线路参数, Enter; the list names the route.
    w.press(Qt::Key_F2);
    w.press(Qt::Key_Home);
    w.tabs(4);
    EXPECT_TRUE(focusOn(w.form.xledi));
    w.press(Qt::Key_Return);
    EXPECT_TRUE(w.form.Frame3->isVisible());
    EXPECT_TRUE(focusOn(w.form.List1));
    EXPECT_TRUE(routeShown->text().contains(QStringLiteral("编辑线路：演示线路")));
    QList<TableKind> opened;
    w.form.openEditor = [&opened](TableKind kind) { opened.append(kind); return false; };
    w.press(Qt::Key_Down);
    w.press(Qt::Key_Return);
    EXPECT_EQ(opened, QList<TableKind>{TableKind::Pin});
    // A double click opens a table too, and confirms a route.
    LineListView* list = w.form.List1;
    const auto doubleClick = [list](int row) {
        const QPoint at = list->rowRect(row).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(1);
    EXPECT_EQ(opened, (QList<TableKind>{TableKind::Pin, TableKind::Shu}));
    w.form.ediret->setFocus();
    w.press(Qt::Key_Return);
    doubleClick(0);
    EXPECT_FALSE(w.form.HV->isVisible());
    EXPECT_TRUE(routeShown->text().contains(QStringLiteral("演示线路")));
}

TEST(KeyboardDay, SinglePointFromTheMenuKeyToASavedFile)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    w.press(Qt::Key_F3);
    EXPECT_TRUE(focusOn(v.Text13[1]));
    w.press(Qt::Key_Return);
    EXPECT_TRUE(focusOn(v.Text13[3]));
    w.press(Qt::Key_Return);
    for (const auto& [cell, text] : {std::pair{6, "1000"}, {14, "12"}, {20, "12"}}) {
        EXPECT_TRUE(focusOn(v.Text1[std::size_t(cell)]));
        w.enter(QLatin1String(text));
    }
    EXPECT_TRUE(focusOn(v.comp1));
    w.press(Qt::Key_Return);
    EXPECT_FALSE(v.Text1[9]->text().isEmpty());
    EXPECT_TRUE(focusOn(v.comp1));
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(v.ok11));
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.report().size(), 4);
    EXPECT_TRUE(focusOn(v.Text1[6]));
    w.tabs(5);
    EXPECT_TRUE(focusOn(v.save11));
    answerByKeys(dir.file("day-point"), 3);
    w.press(Qt::Key_Return);
    backTo(&w.form);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    const QStringList saved = fileLines(dir.file("day-point.csv"));
    ASSERT_EQ(saved.size(), 3);
    EXPECT_TRUE(saved[0].endsWith(QStringLiteral(",K01+000.000")));
    EXPECT_TRUE(focusOn(v.save11));
    // Saved: leaving asks nothing.
    w.press(Qt::Key_F4);
    EXPECT_EQ(w.discardQuestions, 0);
}

TEST(KeyboardDay, BatchFromTheMenuKeyToASavedFile)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    w.press(Qt::Key_F4);
    EXPECT_TRUE(focusOn(v.Text13[1]));
    w.press(Qt::Key_Return);
    w.press(Qt::Key_Return);
    for (const auto& [cell, text] : {std::pair{5, "1000"}, {6, "1100"}, {7, "20"}, {8, "10"}, {9, "10"}}) {
        EXPECT_TRUE(focusOn(v.Text4[std::size_t(cell)]));
        w.enter(QLatin1String(text));
    }
    EXPECT_TRUE(focusOn(v.comp2));
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.report().size(), 1 + 5 * 3);
    EXPECT_TRUE(focusOn(v.Text5[6]));
    w.tabs(4);
    EXPECT_TRUE(focusOn(v.savel2));
    answerByKeys(dir.file("day-batch"), 2);
    w.press(Qt::Key_Return);
    backTo(&w.form);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    EXPECT_EQ(fileLines(dir.file("day-batch.txt")).size(), 15);
    EXPECT_TRUE(focusOn(v.savel2));
}

TEST(KeyboardDay, MeasuredPointsTypedAndReadFromAFileToSavedFiles)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const MeasuredPointView& v = *w.form.measuredView;
    DesignTable yaosup = w.form.state().tables.yaosup;
    const ZcxResult beside = ZCX(1234.5, 0, 6.2, yaosup);
    const QString X = displayNumber(beside.Xy), Y = displayNumber(beside.Yy);

    w.press(Qt::Key_F5);
    EXPECT_TRUE(focusOn(v.Text10[4]));
    w.enter(X);
    EXPECT_TRUE(focusOn(v.Text10[5]));
    w.enter(Y);
    EXPECT_TRUE(focusOn(v.Text10[12]));
    w.enter(QStringLiteral("241.3"));
    EXPECT_TRUE(focusOn(v.zhuangcomp));
    w.press(Qt::Key_Return);
    EXPECT_FALSE(v.Text10[6]->text().isEmpty());
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(v.zhuangok));
    w.press(Qt::Key_Return);
    EXPECT_EQ(w.report().size(), 2);
    EXPECT_TRUE(focusOn(v.Text10[4]));
    w.tabs(5);
    EXPECT_TRUE(focusOn(v.zhuangsavel));
    answerByKeys(dir.file("day-measured"), 3);
    w.press(Qt::Key_Return);
    backTo(&w.form);
    EXPECT_EQ(fileLines(dir.file("day-measured.csv")).size(), 2);

    // 坐标读取: the open dialog by typing the path.
    dir.write("points.txt", QByteArray("A1," + X.toLatin1() + ',' + Y.toLatin1() + ",241.3\r\n"));
    answerByKeys(dir.file("points.txt"));
    w.press(Qt::Key_F6);
    backTo(&w.form);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    EXPECT_EQ(w.report().size(), 2);
    EXPECT_TRUE(focusOn(v.Text10[4]));
    // The open dialog starts in this folder next time.
    EXPECT_EQ(openDialogMemory().folder, QDir(dir.path()).absolutePath());
    w.tabs(5);
    answerByKeys(dir.file("day-read"), 2);
    w.press(Qt::Key_Return);
    backTo(&w.form);
    EXPECT_EQ(fileLines(dir.file("day-read.txt")).size(), 2);
}

TEST(KeyboardDay, StructureFromTheMenuKeyToASavedFile)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StructureView& v = *w.form.structureView;
    w.press(Qt::Key_F7);
    const char* inputs[] = {"2300", "75.3", "12", "10", "3", "2.5"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(focusOn(v.Text11[std::size_t(6 + k)])) << "input " << k;
        w.enter(QLatin1String(inputs[k]));
    }
    EXPECT_TRUE(focusOn(v.jiegoucomp));
    w.press(Qt::Key_Return);
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(v.jiegouok));
    w.press(Qt::Key_Return);
    EXPECT_TRUE(focusOn(v.Text11[6]));
    w.tabs(8);
    EXPECT_TRUE(focusOn(v.jiegousavel));
    answerByKeys(dir.file("day-structure"), 3);
    w.press(Qt::Key_Return);
    backTo(&w.form);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('\n').toStdString();
    EXPECT_FALSE(fileLines(dir.file("day-structure.csv")).isEmpty());
}

TEST(KeyboardDay, TheReportScrollsByKeysShowsItsNewestLineAndLetsTabOut)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    w.press(Qt::Key_F4);
    v.Text4[5]->setText(QStringLiteral("1000"));
    v.Text4[6]->setText(QStringLiteral("1500"));
    v.Text4[7]->setText(QStringLiteral("10"));
    for (QLineEdit* box : {v.Text4[5], v.Text4[6], v.Text4[7]})
        emit box->textEdited(box->text());
    v.comp2->setFocus();
    w.press(Qt::Key_Return);
    const int lines = int(w.report().size());
    ASSERT_GT(lines, 19);
    // The newest line shows: the list is scrolled to its end.
    EXPECT_EQ(w.form.VScroll1->value(), w.form.VScroll1->maximum());
    const QRect panel = w.form.List1->parentWidget()->rect();
    const QRect last = w.form.List1->rowRect(lines - 1)
                           .translated(w.form.List1->pos());
    EXPECT_TRUE(panel.top() <= last.top() && last.bottom() <= panel.bottom()) << "the last line lies inside the panel";

    // Tab from the last button reaches the report; the keys scroll it.
    v.cancel12->setFocus(Qt::TabFocusReason);
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(w.form.List1));
    w.press(Qt::Key_Home);
    EXPECT_EQ(w.form.VScroll1->value(), 0);
    EXPECT_TRUE(focusOn(w.form.List1));
    w.press(Qt::Key_PageDown);
    EXPECT_EQ(w.form.VScroll1->value(), 18 * 5);
    w.press(Qt::Key_Down);
    EXPECT_EQ(w.form.VScroll1->value(), 19 * 5);
    w.press(Qt::Key_Up);
    w.press(Qt::Key_PageUp);
    EXPECT_EQ(w.form.VScroll1->value(), 0);
    w.press(Qt::Key_End);
    EXPECT_EQ(w.form.VScroll1->value(), w.form.VScroll1->maximum());
    // Tab goes on to the first box, Shift+Tab back to the last button,
    // past the scroll bars.
    w.press(Qt::Key_Tab);
    EXPECT_TRUE(focusOn(v.Text13[1]));
    w.press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusOn(w.form.List1));
    w.press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(focusOn(v.cancel12));
}

TEST(KeyboardDay, AfterARefusalTheFocusIsOnTheCellAtFault)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    w.press(Qt::Key_F3);
    w.press(Qt::Key_Return);
    w.press(Qt::Key_Return);
    w.enter(QStringLiteral("1000"));
    w.enter(QStringLiteral("l2"));   // a letter l for the digit 1
    w.enter(QStringLiteral("12"));
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages[0].contains(QStringLiteral("l2")));
    EXPECT_TRUE(focusOn(v.Text1[14]));

    // A batch interval of 0: the interval box.
    w.messages.clear();
    w.press(Qt::Key_F4);
    w.press(Qt::Key_Return);
    w.press(Qt::Key_Return);
    for (const char* text : {"1000", "1100", "0", "", ""})
        w.enter(QLatin1String(text));
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(focusOn(v.Text4[7]));
}

TEST(KeyboardDay, UnsavedResultsAskOnceBeforeTheyAreLost)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    // Nothing recorded: nothing asked.
    w.press(Qt::Key_F3);
    w.press(Qt::Key_F4);
    EXPECT_EQ(w.discardQuestions, 0);

    w.press(Qt::Key_F3);
    v.Text1[6]->setText(QStringLiteral("1000"));
    emit v.Text1[6]->textEdited(QStringLiteral("1000"));
    v.comp1->setFocus();
    w.press(Qt::Key_Return);
    v.ok11->setFocus();
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.report().size(), 2);

    // 取消: the screen and its results stay.
    w.discardAnswer = false;
    w.press(Qt::Key_F5);
    EXPECT_EQ(w.discardQuestions, 1);
    EXPECT_TRUE(w.form.out1->isVisible());
    EXPECT_EQ(w.report().size(), 2);
    w.form.close();
    EXPECT_EQ(w.discardQuestions, 2);
    EXPECT_TRUE(w.form.isVisible());
    // 计算器 leaves nothing: nothing asked.
    w.press(Qt::Key_F8);
    EXPECT_EQ(w.discardQuestions, 2);

    // 继续: asked once, then gone.
    w.discardAnswer = true;
    w.press(Qt::Key_F5);
    EXPECT_EQ(w.discardQuestions, 3);
    EXPECT_TRUE(w.form.zhuang->isVisible());
    w.press(Qt::Key_F3);
    EXPECT_EQ(w.discardQuestions, 3);
}

// The frame of a focused button shows without a Tab pressed first: after a
// mouse click and after a key rule handed the focus over.
TEST(KeyboardDay, AFocusedButtonShowsItsFrameFromTheStart)
{
    AppDir dir(AppDir::Content::WithDemoRoute);
    Window w(dir);
    const StakeGridsView& v = *w.form.stakeGrids;
    w.form.point->trigger();
    const QImage plain = v.ok11->grab().toImage();
    QTest::mouseClick(v.ok11, Qt::LeftButton);   // records nothing: a message
    ASSERT_TRUE(v.ok11->hasFocus() || v.Text1[6]->hasFocus());
    v.ok11->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(w.form.testAttribute(Qt::WA_KeyboardFocusChange));
    const QImage focused = v.ok11->grab().toImage();
    ASSERT_EQ(plain.size(), focused.size());
    // The dotted frame inside the border: pixels that changed there.
    int changed = 0;
    for (int x = 4; x < plain.width() - 4; ++x)
        changed += plain.pixel(x, 4) != focused.pixel(x, 4);
    EXPECT_GT(changed, plain.width() / 4);
}

} // namespace
} // namespace quarvane
