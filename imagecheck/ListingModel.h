#pragma once

#include <QAbstractListModel>
#include <QSize>

#include <string>
#include <vector>

namespace imagecheck {

// The lines of one table of an image, for a list view. They stay as the decoder made them (UTF-8)
// and become text only for the rows on screen, so a listing of a million lines neither takes the
// memory of a million texts nor holds the window while it is shown. Owned by the window.
class ListingModel : public QAbstractListModel {
public:
    // A line longer than this is shown cut, with an ellipsis: a list without its end can run
    // through a whole image.
    static constexpr int kMaxShownCharacters = 2000;

    using QAbstractListModel::QAbstractListModel;

    void SetLines(std::vector<std::string> lines);
    // The line with the most characters as shown, for the width of the rows; empty without lines.
    QString WidestLine() const;
    // The size of every row (the view asks one row only, its rows being all alike).
    void SetRowSize(QSize size) { RowSize = size; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString Shown(std::size_t row) const;

    std::vector<std::string> Lines;
    std::size_t Widest = 0;
    QSize RowSize;
};

} // namespace imagecheck
