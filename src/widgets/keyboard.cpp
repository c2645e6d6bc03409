#include "widgets/keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPainter>
#include <QPen>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>

namespace quarvane {
namespace {

// Pixels between a button's edge and its dotted focus frame.
constexpr int kFocusInset = 4;

// The style draws a focus frame only after a key press changed the focus;
// these draw it whenever the control has the focus.
template <typename Option, typename Draw>
bool drawFocused(const QStyleOption* option, Draw draw)
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed || !(typed->state & QStyle::State_HasFocus) || (typed->state & QStyle::State_KeyboardFocusChange))
        return false;
    Option copy(*typed);
    copy.state |= QStyle::State_KeyboardFocusChange;
    draw(&copy);
    return true;
}

// Presses the button that has the focus when Enter is pressed on it.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers others = key->modifiers() & ~Qt::KeypadModifier;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!enter || others != Qt::NoModifier || !button || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

// F10, or Alt pressed and released alone, on a menu bar: its first item
// highlighted and the keyboard focus on it, so that the arrows walk the
// items, Down opens a menu and Enter chooses; Escape, or Alt again, gives
// the focus back to where it was. (The menu bar's own Alt handling depends
// on how the window system reports the Alt key; this one does not.)
class MenuBarKeys : public QObject {
public:
    explicit MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar)
    {
        qApp->installEventFilter(this);
        // An item of the bar itself has no menu to show its key in: the
        // key shows under it while it is highlighted, by mouse or by keys.
        connect(bar, &QMenuBar::hovered, this, &MenuBarKeys::showKeyOf);
    }

    void showKeyOf(QAction* action)
    {
        if (!action || action->menu() || action->shortcut().isEmpty()) {
            QToolTip::hideText();
            return;
        }
        const QRect item = bar_->actionGeometry(action);
        QToolTip::showText(bar_->mapToGlobal(item.bottomLeft()), action->shortcut().toString(QKeySequence::NativeText),
                           bar_);
    }

    // After the bar took a key: the key of the item now highlighted.
    void showKeyLater()
    {
        QTimer::singleShot(0, this, [this] {
            if (bar_->hasFocus())
                showKeyOf(bar_->activeAction());
        });
    }

    void open()
    {
        if (bar_->actions().isEmpty())
            return;
        if (QApplication::focusWidget() != bar_)
            back_ = QApplication::focusWidget();
        bar_->setFocus(Qt::MenuBarFocusReason);
        bar_->setActiveAction(bar_->actions().first());
        showKeyLater();
    }

    void close()
    {
        QToolTip::hideText();
        bar_->setActiveAction(nullptr);
        if (back_ && back_->isVisible())
            back_->setFocus(Qt::MenuBarFocusReason);
        else
            bar_->clearFocus();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            break;
        case QEvent::MouseButtonPress:
            altAlone_ = false;
            return false;
        default:
            return false;
        }
        // A key event travels from the focus widget up to its window: it is
        // taken once, where it starts, and only in the menu bar's window.
        QWidget* start = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (watched != start || !start || start->window() != bar_->window())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool alt = key->key() == Qt::Key_Alt;
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepted here, the Alt key goes no further up: the menu
            // bar's own Alt handling stays out.
            if (alt)
                event->accept();
            return alt;
        }
        if (event->type() == QEvent::KeyPress) {
            if (alt && !key->isAutoRepeat())
                altAlone_ = true;
            else if (!alt)
                altAlone_ = false;
            if (watched == bar_ && key->key() == Qt::Key_Escape && bar_->hasFocus() && !menuOpen()) {
                close();
                return true;
            }
            return false;
        }
        // A tip closes at the next key: it is shown once the key is up.
        const bool walks = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_F10;
        if (watched == bar_ && walks && !key->isAutoRepeat())
            showKeyLater();
        if (alt && altAlone_) {
            altAlone_ = false;
            if (bar_->hasFocus())
                close();
            else
                open();
            return true;
        }
        return false;
    }

private:
    bool menuOpen() const
    {
        const QAction* active = bar_->activeAction();
        return active && active->menu() && active->menu()->isVisible();
    }

    QMenuBar* bar_;
    QPointer<QWidget> back_;
    bool altAlone_ = false;
};

// When a dialog closes and no window has the keyboard, its parent window
// gets it back, so that the focus is again where it was before the dialog.
class KeyboardBack : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide)
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || !dialog->parentWidget())
            return false;
        QPointer<QWidget> parent = dialog->parentWidget()->window();
        QTimer::singleShot(kSettleMs, parent, [parent] {
            if (parent && parent->isVisible() && !QApplication::activeWindow())
                parent->activateWindow();
        });
        return false;
    }

private:
    // Time for the window system to hand the keyboard on by itself.
    static constexpr int kSettleMs = 50;
};

} // namespace

KeyboardStyle::KeyboardStyle() = default;

void KeyboardStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto base = [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); };
    switch (element) {
    case PE_FrameFocusRect:
        if (drawFocused<QStyleOptionFocusRect>(option, base))
            return;
        break;
    case PE_PanelButtonCommand:
    case PE_PanelButtonBevel:
        if (drawFocused<QStyleOptionButton>(option, base))
            return;
        break;
    default:
        break;
    }
    base(option);
}

void KeyboardStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto base = [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); };
    switch (element) {
    case CE_PushButton:
        if (!drawFocused<QStyleOptionButton>(option, base))
            base(option);
        // The dotted frame inside the focused button that surveyors know
        // from their other programs, plain to see on any screen.
        if (option->state & State_HasFocus) {
            painter->save();
            QPen pen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1));
            painter->restore();
        }
        return;
    case CE_PushButtonBevel:
    case CE_PushButtonLabel:
        if (drawFocused<QStyleOptionButton>(option, base))
            return;
        break;
    default:
        break;
    }
    base(option);
}

int KeyboardStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void setUpKeyboard()
{
    if (qobject_cast<KeyboardStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new KeyboardStyle);
    qApp->installEventFilter(new KeyboardBack(qApp));
}

void openMenuBarOnF10(QMainWindow* window)
{
    auto* keys = new MenuBarKeys(window->menuBar());
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    f10->setObjectName(QStringLiteral("menuBarKey"));
    QObject::connect(f10, &QShortcut::activated, keys, &MenuBarKeys::open);
}

void pressOnEnter(const QList<QPushButton*>& buttons)
{
    for (QPushButton* button : buttons) {
        auto* filter = new EnterPresses(button);
        button->installEventFilter(filter);
    }
}

bool tabPast(QWidget* from, bool forward, const QList<QWidget*>& skip)
{
    QWidget* w = from;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return false;
        if (skip.contains(w) || w->window() != from->window() || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

} // namespace quarvane
