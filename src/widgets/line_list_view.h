#pragma once

// The main window's list `List1`: a view over the window's list of lines
// (the route list, the table list or a report). It holds no line of its
// own: a report of 60000 points is one shared LineList, and only the
// lines in sight are painted.

#include "stakeout/line_list.h"

#include <QListView>

namespace quarvane {

class LineListModel;

class LineListView : public QListView {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent = nullptr);

    // Shows these lines. Lines added at the end of those shown are added
    // to the view (the current line stays); any other change shows the
    // list anew, with no current line.
    void setLines(const LineList& lines);
    const LineList& lines() const;

    int count() const;
    QString text(int row) const;
    int currentRow() const;
    // -1 leaves no current line and nothing selected.
    void setCurrentRow(int row);
    QRect rowRect(int row) const;

signals:
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

private:
    LineListModel* model_;
};

} // namespace quarvane
