#include "DisplayListModel.h"

#include "DisplayList.h"

DisplayListModel::DisplayListModel(const vezha::DisplayList& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), rows_(list.count()) {
    connect(&list, &vezha::DisplayList::appended, this, &DisplayListModel::onAppended);
    connect(&list, &vezha::DisplayList::reset, this, &DisplayListModel::onReset);
}

int DisplayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant DisplayListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_)
        return {};
    return list_.line(index.row());
}

void DisplayListModel::onAppended(int first, int count) {
    if (first != rows_) { // not a plain append: start over
        onReset();
        return;
    }
    beginInsertRows({}, first, first + count - 1);
    rows_ = first + count;
    endInsertRows();
    emit rowsAppended();
}

void DisplayListModel::onReset() {
    beginResetModel();
    rows_ = list_.count();
    endResetModel();
    // A new set of lines (an opened file) ends with its last line, which is to be seen too.
    if (rows_ > 0)
        emit rowsAppended();
}
