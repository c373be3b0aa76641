#pragma once

#include "Classadresse.h"
#include "LinkBook.h"

#include <unordered_set>
#include <vector>

class TForm1;

// One structural edit of the tree: new slot lists for some parents, nodes deleted with their
// subtrees, links removed. Commit writes every row change in one database transaction and
// changes memory only when that transaction committed, so memory and database never disagree.
class ModelEdit {
public:
    explicit ModelEdit(TForm1 &form);

    // The parent's slot list after the edit. A node that appears under a new parent moves there;
    // each node's number follows from its first position.
    void SetLayout(TAdresse &parent, std::vector<TAdresse *> cells);
    // The node goes with its subtree, its rows and its links.
    void Delete(TAdresse &node);
    void RemoveLink(TAdresse &master, TAdresse &slave);
    // The node's tree item is placed again among its siblings after the edit.
    void Moved(TAdresse &node);

    // False (nothing changed) when a write failed.
    bool Commit();
    // The two halves of Commit, for an edit that is one part of a larger one: Write runs the row
    // changes inside the caller's FireBEmbed::Batch (false when one failed); once that batch has
    // committed, Apply changes memory. Apply must not run after a failed Write or rollback.
    bool Write();
    void Apply();

    // Removes the empty slots at the end of a list.
    static void TrimEnd(std::vector<TAdresse *> &cells);
    // Removes card c (8 positions) when it is empty and used cards follow it.
    static bool CloseEmptyCard(std::vector<TAdresse *> &cells, int c);
    // The number a node at 1-based position p of the parent has.
    static int NumberAt(const TAdresse &parent, int p);

private:
    struct Layout {
        TAdresse *Parent;
        std::vector<TAdresse *> Slots;
    };
    struct Change {
        TAdresse *Node;
        TAdresse *Parent;
        int Number;
    };

    bool DeleteRows(TAdresse &node) const;
    Layout *LayoutOf(const TAdresse &parent);
    void PlaceItem(TAdresse &node) const;

    // Works out the rows to write from the collected layouts and deletions.
    void Plan();
    bool WriteRows();

    TForm1 &Form;
    std::vector<Layout> Layouts;
    std::vector<TAdresse *> Deleted;
    std::vector<LinkBook::Pair> Unlinked;
    std::vector<TAdresse *> MovedNodes;

    // The plan Write made and Apply carries out.
    std::vector<TAdresse *> Doomed;
    std::unordered_set<TAdresse *> DoomedSet;
    std::vector<Change> Changes;
    bool Writes = false;
};
