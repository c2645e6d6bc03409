#include "widgets/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyleOption>

namespace quarvane {
namespace {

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
        if (!enter || others != Qt::NoModifier || !button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

// F10 on a menu bar: its first item highlighted and the keyboard focus on
// it, so that the arrows walk the items, Down opens a menu and Enter
// chooses; Escape gives the focus back to where it was.
class MenuBarKeys : public QObject {
public:
    explicit MenuBarKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }

    void open()
    {
        if (bar_->actions().isEmpty())
            return;
        if (QApplication::focusWidget() != bar_)
            back_ = QApplication::focusWidget();
        bar_->setFocus(Qt::MenuBarFocusReason);
        bar_->setActiveAction(bar_->actions().first());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != bar_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QAction* active = bar_->activeAction();
        const bool menuOpen = active && active->menu() && active->menu()->isVisible();
        if (key->key() != Qt::Key_Escape || menuOpen || !bar_->hasFocus())
            return false;
        bar_->setActiveAction(nullptr);
        if (back_ && back_->isVisible())
            back_->setFocus(Qt::MenuBarFocusReason);
        else
            bar_->clearFocus();
        return true;
    }

private:
    QMenuBar* bar_;
    QPointer<QWidget> back_;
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

void useKeyboardStyle()
{
    if (!qobject_cast<KeyboardStyle*>(QApplication::style()))
        QApplication::setStyle(new KeyboardStyle);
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
