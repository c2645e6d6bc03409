#include "widgets/line_list_view.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

namespace quarvane {

// The lines as a list model: one column, the text of line i in row i.
class LineListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(lines_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= lines_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return lines_[index.row()];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    const LineList& lines() const { return lines_; }

    void setLines(const LineList& lines)
    {
        const qsizetype shown = lines_.size();
        const bool grew = lines.size() > shown && lines.startsWith(lines_);
        if (grew) {
            beginInsertRows({}, int(shown), int(lines.size()) - 1);
            lines_ = lines;
            endInsertRows();
        } else if (lines != lines_) {
            beginResetModel();
            lines_ = lines;
            endResetModel();
        } else {
            lines_ = lines;
        }
    }

private:
    LineList lines_;
};

LineListView::LineListView(QWidget* parent) : QListView(parent), model_(new LineListModel(this))
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

void LineListView::setLines(const LineList& lines)
{
    model_->setLines(lines);
}

const LineList& LineListView::lines() const
{
    return model_->lines();
}

int LineListView::count() const
{
    return int(model_->lines().size());
}

QString LineListView::text(int row) const
{
    return row >= 0 && row < count() ? model_->lines().at(row) : QString();
}

int LineListView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void LineListView::setCurrentRow(int row)
{
    if (row < 0 || row >= count()) {
        setCurrentIndex({});
        clearSelection();
        return;
    }
    setCurrentIndex(model_->index(row));
}

QRect LineListView::rowRect(int row) const
{
    return visualRect(model_->index(row));
}

} // namespace quarvane
