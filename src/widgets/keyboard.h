#pragma once

// What the keyboard needs in every window: a style that always frames the
// focused control and lets Alt reach the menu bar, F10 for the menu bar,
// Enter on a focused button, and Tab out of a control the focus would
// otherwise bounce back into.

#include <QList>
#include <QProxyStyle>

class QMainWindow;
class QPushButton;
class QWidget;

namespace quarvane {

// The platform's style with two changes for keyboard work: the focus frame
// of a button or box is drawn from the first key press on, whether the
// focus came by Tab, by a program's hand-over or by a mouse click; and a
// menu bar that has the keyboard answers the arrows, Down and Enter.
class KeyboardStyle : public QProxyStyle {
    Q_OBJECT
public:
    KeyboardStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

// Makes KeyboardStyle the application's style, and gives the keyboard back
// to the window a modal dialog was opened from when the dialog closes and
// nothing else took it (a desktop without a window manager leaves it
// nowhere). Once for the application.
void setUpKeyboard();

// F10, or Alt pressed and released alone, gives the menu bar of the window
// the keyboard with its first item highlighted: the arrows then walk the
// menus, Down opens one and Enter chooses; Escape or Alt gives the keyboard
// back.
void openMenuBarOnF10(QMainWindow* window);

// Enter (either key) on one of these buttons, while it has the focus,
// presses it, as the space bar does.
void pressOnEnter(const QList<QPushButton*>& buttons);

// Moves the focus from `from` to the next (or previous) control of its
// window that takes Tab focus and shows, passing over those in `skip`.
// False when there is none.
bool tabPast(QWidget* from, bool forward, const QList<QWidget*>& skip);

} // namespace quarvane
