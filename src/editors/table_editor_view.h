#pragma once

// The four table editor windows: pin (平曲线参数), shu (竖曲线参数), cho
// (超高参数) and lbp (路基宽度/边坡参数). The rules live in TableEditor; the
// window shows its list and boxes, writes the boxes and the selection back
// before each button, and adds what only a window has: the clipped list
// panned by two scroll bars, the confirmation before deleting, messages.

#include "editors/table_editor.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;

namespace quarvane {

// A fixed-pitch font in which a Chinese character is exactly two columns
// wide, so the 14-character fields of the list stand in columns: 宋体 where
// installed, else WenQuanYi Zen Hei Mono, else any monospaced CJK font.
QFont editorListFont();

// The font of captions, boxes and buttons: 宋体 where installed, else a
// readable CJK font.
QFont editorCaptionFont(double pointSize = 10, bool bold = false);

class TableEditorView : public QDialog {
    Q_OBJECT
public:
    // The window for the editor's kind, showing its lines; 保存 writes the
    // route's table of that kind under FilePosition.
    TableEditorView(TableEditor editor, QString FilePosition, QString XLming, QWidget* parent = nullptr);

    const TableEditor& editor() const { return editor_; }

    // Asked before a line is deleted; true goes ahead. Shows Dialog unless
    // replaced.
    std::function<bool(QWidget*)> confirmDelete;
    // Shows a message the work was refused with. A warning box unless
    // replaced.
    std::function<void(QWidget*, const QString&)> showWarning;
    // Asked when the window is closed (Esc, the close box) while the list
    // holds changes not yet saved, or the boxes fields typed and not put
    // into the list: save the list, drop the work, or stay. A message box
    // with 保存, 不保存 and 取消 unless replaced.
    enum class UnsavedAnswer { Save, Discard, Stay };
    std::function<UnsavedAnswer(QWidget*, const QString& question)> askUnsaved;

    // True while the list differs from the file as last read or saved in
    // what 保存 would write.
    bool hasUnsavedChanges();
    // True while the boxes hold fields typed since the window opened, or
    // since 修改 or 确认添加以上数据 last filled them from the list.
    bool hasUnconfirmedRecord() const;

    // Esc and the close box: asks first when there are unsaved changes.
    void reject() override;

    const QList<QLineEdit*>& Text1() const { return Text1_; }
    QListWidget* List1() const { return List1_; }
    QFrame* Frame1() const { return Frame1_; }
    QScrollBar* HScroll1() const { return HScroll1_; }
    QScrollBar* VScroll1() const { return VScroll1_; }

private:
    void buildColumn();   // pin, shu, cho
    void buildColumns();  // lbp
    QPushButton* makeButton(const char* name, const QString& text, void (TableEditorView::*slot)());
    QWidget* makeListArea();
    QWidget* makeButtonRow();

    // The boxes and the selection into the editor, the editor into the
    // widgets.
    void pull();
    void push();
    // Runs one rule on the state between pull and push; a refusal is shown
    // and leaves the state as it was before the button.
    // false when it was refused.
    template <typename Rule> bool run(Rule rule);
    // The fields in boxes 2..N, trimmed.
    QStringList boxFields() const;

    void onAdd();
    void onCha();
    void onXiu();
    void onSha();
    void onOk();
    void onJsys();
    void onBao();
    void panList();
    // The list holds every line, and the vertical bar reaches its last.
    void fitListToLines();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TableEditor editor_;
    // The lines the file holds, as 保存 would write them.
    QStringList savedLines_;
    // The fields of boxes 2..N as the list holds them (empty at opening).
    QStringList keptBoxes_;
    QString FilePosition_;
    QString XLming_;

    QList<QLabel*> Label1_;
    QList<QLineEdit*> Text1_;
    QListWidget* List1_ = nullptr;
    QFrame* Frame1_ = nullptr;
    QScrollBar* HScroll1_ = nullptr;
    QScrollBar* VScroll1_ = nullptr;
    QPushButton* ok_ = nullptr;
    // 计算要素, in the horizontal editor only.
    QPushButton* jsys_ = nullptr;
};

// Opens the route's table of that kind in its editor and waits until the
// window is closed; true when the table was saved. A table that cannot be
// read is reported in a message box and no window opens.
bool openTableEditor(QWidget* parent, const QString& FilePosition, const QString& XLming, TableKind kind);

} // namespace quarvane
