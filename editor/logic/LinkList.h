#pragma once

#include <QString>

#include <vector>

class TAdresse;

// The lists of links on the pages: the inputs and outputs of the function or UGA shown on the
// rack page, the functions and UGA a zone triggers, and the partners of each channel of the
// selected module.
enum class LinkListKind { Inputs, Outputs, Zone, Channel };

// One row of a link list: the partner node itself (never a tree item, which the tree may make
// again) and the texts of its columns.
struct LinkListRow {
    TAdresse *Partner = nullptr;
    QString Caption; // type label and position (or number)
    QString Path;    // "->" with each ancestor's type label and number, then the name suffix
    QString Kind;    // the partner's kind text
    int Icon = 0;    // the partner's icon (NodeIcon)
};

// The rows of one link list, kept in step with the model's links. The page shows an owner's list
// with Show, and after the model tells it that a link was added or removed (its node view's
// LinkAdded, LinkRemoved, LinksCleared) it calls Sync, which says which rows came and went: a
// row leaves only when its link is gone from the model. Owned by the page widget that shows the
// list; it holds the owner and the partners as plain handles, which the model's unlink before a
// node dies keeps valid.
class LinkList {
public:
    explicit LinkList(LinkListKind kind) : ListKind(kind) {}

    LinkListKind Kind() const { return ListKind; }
    TAdresse *Owner() const { return ListOwner; }
    const std::vector<LinkListRow> &Rows() const { return RowList; }

    // Fills the list from the owner's links, in link order (none empties it).
    void Show(TAdresse *owner);
    void Clear() { Show(nullptr); }

    // What Sync changed: the partners whose rows left, and the indices of the rows that came
    // (appended at the end).
    struct Change {
        std::vector<TAdresse *> Removed;
        std::vector<int> Added;
        bool Empty() const { return Removed.empty() && Added.empty(); }
    };
    Change Sync();
    // The texts again, after a partner was renamed, renumbered or moved.
    void RefreshTexts();

    // The partners the owner's list of that kind shows, in link order, asked of the model: the
    // inputs of a function or UGA are its masters, its outputs its slaves; a zone's and a
    // channel's list hold every partner.
    static std::vector<TAdresse *> Partners(const TAdresse &owner, LinkListKind kind);
    static bool Holds(const TAdresse &owner, LinkListKind kind, const TAdresse &partner);
    static LinkListRow RowOf(TAdresse &partner);
    static QString Caption(const TAdresse &partner);
    static QString Path(const TAdresse &partner);

    // The zone list has no kind column.
    static int ColumnCount(LinkListKind kind) { return kind == LinkListKind::Zone ? 2 : 3; }
    // The output list keeps link order; the others are sorted by caption.
    static bool SortedByCaption(LinkListKind kind) { return kind != LinkListKind::Outputs; }

private:
    LinkListKind ListKind;
    TAdresse *ListOwner = nullptr;
    std::vector<LinkListRow> RowList;
};
