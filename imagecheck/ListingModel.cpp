/*
 * Keeps one table's lines as UTF-8 bytes and converts them to text only when the view asks for a
 * row. Replacing the lines also finds the one with the most characters, which the caller measures
 * to choose a single size for all rows.
 */
#include "ListingModel.h"

#include <QString>

namespace imagecheck {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: « é » is C3 A9, so only C3 counts as a
// character.
bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

std::size_t characterCount(const std::string &utf8)
{
    std::size_t count = 0;
    for (const char byte : utf8)
        count += isContinuationByte(byte) ? 0 : 1;
    return count;
}

} // namespace

void ListingModel::SetLines(std::vector<std::string> lines)
{
    beginResetModel();
    Lines = std::move(lines);
    Widest = 0;
    std::size_t widestCount = 0;
    for (std::size_t row = 0; row < Lines.size(); ++row) {
        const std::size_t count = characterCount(Lines[row]);
        if (count > widestCount) {
            widestCount = count;
            Widest = row;
        }
    }
    endResetModel();
}

QString ListingModel::WidestLine() const
{
    return Lines.empty() ? QString() : Shown(Widest);
}

int ListingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(Lines.size());
}

QVariant ListingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= Lines.size())
        return {};
    if (role == Qt::DisplayRole)
        return Shown(static_cast<std::size_t>(index.row()));
    if (role == Qt::SizeHintRole && RowSize.isValid())
        return RowSize;
    return {};
}

QString ListingModel::Shown(std::size_t row) const
{
    const std::string &line = Lines[row];
    std::size_t end = 0;
    int characters = 0;
    // Advances by whole characters, taking the continuation bytes along, so that the cut never
    // splits a sequence. Bytes left after the loop mean a shortened line.
    while (end < line.size() && characters < kMaxShownCharacters) {
        ++end;
        while (end < line.size() && isContinuationByte(line[end]))
            ++end;
        ++characters;
    }
    QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(end));
    if (end < line.size())
        shown += QChar(0x2026);
    return shown;
}

} // namespace imagecheck
