#pragma once

#include <QAbstractListModel>

namespace vezha {
class DisplayList;
}

// The display list as rows of a list view. It announces rows before the view may ask for them,
// so a view stays consistent even though the list has already grown when it signals.
class DisplayListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit DisplayListModel(const vezha::DisplayList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

signals:
    // Lines were added at the end, or all lines replaced: the end is worth scrolling to.
    void rowsAppended();

private:
    void onAppended(int first, int count);
    void onReset();

    const vezha::DisplayList& list_;
    int rows_ = 0;
};
