/*
 * Gathers a structural change to the tree, works out which rows it touches, and changes the nodes
 * in memory once those rows are written. The collecting calls just fill lists; Plan turns them
 * into Doomed, the nodes to delete, and Changes, the nodes with a new parent or number. WriteRows
 * and Apply both follow that one plan, so the tree must not change between them.
 */
#include "ModelEdit.h"

#include "Classcmsi.h"
#include "Classrack.h"
#include "TForm1.h"

#include <algorithm>

ModelEdit::ModelEdit(TForm1 &form) : Form(form) {}

void ModelEdit::SetLayout(TAdresse &parent, std::vector<TAdresse *> cells)
{
    // One list per parent: a second call replaces the first, since Plan would otherwise number the
    // nodes from both.
    if (Layout *layout = LayoutOf(parent)) {
        layout->Slots = std::move(cells);
        return;
    }
    Layouts.push_back({&parent, std::move(cells)});
}

void ModelEdit::Delete(TAdresse &node)
{
    // A repeated node must stay out, because Apply takes ownership once per entry and would not
    // find the node in its owner a second time.
    if (!holds(Deleted, &node))
        Deleted.push_back(&node);
}

void ModelEdit::RemoveLink(TAdresse &master, TAdresse &slave)
{
    const LinkBook::Pair pair{&master, &slave};
    if (std::find(Unlinked.begin(), Unlinked.end(), pair) == Unlinked.end())
        Unlinked.push_back(pair);
}

void ModelEdit::Moved(TAdresse &node)
{
    if (!holds(MovedNodes, &node))
        MovedNodes.push_back(&node);
}

void ModelEdit::TrimEnd(std::vector<TAdresse *> &cells)
{
    while (!cells.empty() && !cells.back())
        cells.pop_back();
}

bool ModelEdit::CloseEmptyCard(std::vector<TAdresse *> &cells, int c)
{
    // Example: card 1 starts at index 8 and needs at least 17 cells; erasing 8 to 15 moves the
    // cell at 16 to 8. The test for a negative c must stay, since -8 as an unsigned size plus 9
    // wraps round to 1.
    const auto first = static_cast<std::size_t>(c * TRack::kCardSize);
    // Only a card that used cards follow; a list ends with an occupied slot.
    if (c < 0 || cells.size() < first + TRack::kCardSize + 1)
        return false;
    const auto begin = cells.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + TRack::kCardSize;
    if (std::any_of(begin, end, [](const TAdresse *slot) { return slot != nullptr; }))
        return false;
    cells.erase(begin, end);
    return true;
}

int ModelEdit::NumberAt(const TAdresse &parent, int p)
{
    // Buses have their position as number. Beyond them the count starts again: position
    // kRackZeroSlot gives 0 and the next one gives 1.
    if (parent.GetType() == NodeType::CMSI && p > TCMSI::kBusCount)
        return p - TCMSI::kRackZeroSlot;
    return p;
}

ModelEdit::Layout *ModelEdit::LayoutOf(const TAdresse &parent)
{
    for (Layout &layout : Layouts) {
        if (layout.Parent == &parent)
            return &layout;
    }
    return nullptr;
}

namespace {

// The node and everything under it, children before their parent.
void collectLeavesFirst(TAdresse &node, std::vector<TAdresse *> &out, std::unordered_set<TAdresse *> &seen)
{
    // A node that fills several slots is met several times but listed once. Plan passes the same
    // set for every deleted node, so one deleted both by itself and through its parent is listed
    // once too.
    for (TAdresse *child : node.GetSlots()) {
        if (child && !seen.count(child))
            collectLeavesFirst(*child, out, seen);
    }
    if (seen.insert(&node).second)
        out.push_back(&node);
}

} // namespace

bool ModelEdit::DeleteRows(TAdresse &node) const
{
    FireBEmbed &db = Form.Db();
    const int id = node.GetId();
    switch (node.GetType()) {
    case NodeType::CMSI:
        return db.DeleteCmsi(id);
    case NodeType::ECS:
        return db.DeleteEcs(id);
    case NodeType::Voie:
        // The channel's links, line devices and voietrans row go with it.
        return db.DeleteLinks(id) && db.DeleteChildrenOfType10(id) && db.DeleteVoieTrans(id) &&
               db.DeleteAddress(id);
    case NodeType::Fonction:
    case NodeType::UGA:
        return db.DeleteFonction(id);
    case NodeType::Zone:
        return db.DeleteZone(id);
    default:
        return db.DeleteAddress(id);
    }
}

void ModelEdit::PlaceItem(TAdresse &node) const
{
    TAdresse *parent = node.GetParent();
    if (!parent)
        return;
    const auto &cells = parent->GetSlots();
    // The search goes on from the node itself, past its own further slots and empty ones: in A, U,
    // U, U, U, empty, B the node U goes before B. With no later sibling the item goes to the end.
    auto it = std::find(cells.begin(), cells.end(), &node);
    NodeView *before = nullptr;
    for (; it != cells.end(); ++it) {
        if (*it && *it != &node) {
            before = (*it)->GetTreeNode();
            break;
        }
    }
    node.GetTreeNode()->MoveItem(before, *parent->GetTreeNode());
}

bool ModelEdit::Commit()
{
    Plan();
    // With nothing to write no transaction is opened, yet Apply still runs, as tree items may have
    // to be placed again.
    if (Writes) {
        FireBEmbed::Batch batch(Form.Db());
        if (!WriteRows() || !batch.Commit())
            return false;
    }
    Apply();
    return true;
}

void ModelEdit::Plan()
{
    // Every node that goes, leaves first.
    Doomed.clear();
    DoomedSet.clear();
    for (TAdresse *node : Deleted)
        collectLeavesFirst(*node, Doomed, DoomedSet);

    // A deleted node whose parent stays leaves its slots empty unless the caller said more.
    for (TAdresse *node : Deleted) {
        TAdresse *parent = node->GetParent();
        if (!parent || DoomedSet.count(parent) || LayoutOf(*parent))
            continue;
        std::vector<TAdresse *> cells = parent->GetSlots();
        std::replace(cells.begin(), cells.end(), node, static_cast<TAdresse *>(nullptr));
        TrimEnd(cells);
        Layouts.push_back({parent, std::move(cells)});
    }

    // New parents and numbers.
    Changes.clear();
    for (const Layout &layout : Layouts) {
        std::unordered_set<TAdresse *> placed;
        for (std::size_t i = 0; i < layout.Slots.size(); ++i) {
            TAdresse *node = layout.Slots[i];
            // A node is numbered by the first slot it fills, so one in indexes 4 to 7 gets 5.
            // Empty slots need no row but still count as positions.
            if (!node || !placed.insert(node).second)
                continue;
            const int number = NumberAt(*layout.Parent, static_cast<int>(i) + 1);
            if (node->GetParent() != layout.Parent || node->GetNumber() != number)
                Changes.push_back({node, layout.Parent, number});
        }
    }

    Writes = !Unlinked.empty() || !Doomed.empty() || !Changes.empty();
}

bool ModelEdit::Write()
{
    Plan();
    return WriteRows();
}

bool ModelEdit::WriteRows()
{
    if (!Writes)
        return true;
    FireBEmbed &db = Form.Db();
    // After the first failure the remaining calls are skipped; what was already written is left
    // for the enclosing batch to undo.
    bool ok = true;
    for (const LinkBook::Pair &pair : Unlinked)
        ok = ok && db.DeleteLink(pair.Master->GetId(), pair.Slave->GetId());
    for (TAdresse *node : Doomed)
        ok = ok && DeleteRows(*node);
    for (const Change &change : Changes)
        ok = ok && db.MoveAddress(change.Node->GetId(), change.Parent->GetId(), change.Number);
    return ok;
}

void ModelEdit::Apply()
{
    // Links first, while every node is still in place.
    for (const LinkBook::Pair &pair : Unlinked) {
        if (LinkBook::IsMaster(*pair.Master, *pair.Slave))
            LinkBook::Forget(*pair.Master, *pair.Slave);
    }
    for (TAdresse *node : Doomed) {
        if (!LinkBook::IsLinkable(*node))
            continue;
        for (TAdresse *partner : LinkBook::Partners(*node)) {
            if (DoomedSet.count(partner))
                continue;
            if (LinkBook::IsMaster(*node, *partner))
                LinkBook::Forget(*node, *partner);
            if (LinkBook::IsMaster(*partner, *node))
                LinkBook::Forget(*partner, *node);
        }
    }
    for (TAdresse *node : Doomed)
        TAdresse::HidePanel(*node);

    // Take the deleted subtrees out of their owners; they die once the lists are in place.
    std::vector<NodePtr> graveyard;
    for (TAdresse *node : Deleted) {
        TAdresse *parent = node->GetParent();
        // Such a node leaves with its parent, which owns it; only the top of a deleted subtree
        // changes hands.
        if (parent && DoomedSet.count(parent))
            continue;
        if (!parent) {
            Form.ReleaseRoot(*node, graveyard);
            continue;
        }
        auto &owned = parent->Owned;
        const auto it = std::find_if(owned.begin(), owned.end(), [node](const NodePtr &p) { return p.get() == node; });
        graveyard.push_back(std::move(*it));
        owned.erase(it);
    }

    // Nodes that change parent: their pictures leave the old page, their ownership follows.
    for (const Change &change : Changes) {
        TAdresse *node = change.Node;
        TAdresse *oldParent = node->GetParent();
        if (oldParent == change.Parent)
            continue;
        TAdresse::HideImage(*node);
        auto &from = oldParent->Owned;
        const auto it = std::find_if(from.begin(), from.end(), [node](const NodePtr &p) { return p.get() == node; });
        // The two Owned lists differ here, so adding to one leaves the iterator into the other
        // valid. The entry erased next is already empty, so the node lives on.
        change.Parent->Owned.push_back(std::move(*it));
        from.erase(it);
        node->Parent = change.Parent;
    }
    for (Layout &layout : Layouts)
        layout.Parent->Slots = std::move(layout.Slots);
    for (const Change &change : Changes)
        change.Node->Number = change.Number;
    // The nodes die only now that the slot lists have been replaced. A parent with a layout must
    // outlive this line, because it is used again below.
    graveyard.clear();

    // Show the result.
    for (const Change &change : Changes)
        TAdresse::RefreshLabel(*change.Node);
    for (TAdresse *node : MovedNodes)
        PlaceItem(*node);
    for (const Layout &layout : Layouts) {
        if (auto *rack = nodeAs<TRack>(layout.Parent))
            rack->RenumberChildren();
    }
    for (const Change &change : Changes) {
        if (auto *rack = nodeAs<TRack>(change.Node))
            rack->RenumberChildren();
    }
    if (Writes)
        Form.MarkModified();
    // The other lists keep their pointers, some to nodes now gone, so an edit object serves one
    // Apply only.
    Layouts.clear();
}
