/*
 * Gives the nodes of the address tree their common behaviour: ownership of children, places,
 * display text, and dispatch to the concrete classes. Owned holds each child once and decides its
 * lifetime, while Slots maps positions to plain pointers, where a null is a free place and one
 * child may fill several. The static methods switch on the node's type before casting, and a type
 * without a case gets a neutral result. Deletions work on a copy of the slots and pass it, with
 * the nodes to delete, to a ModelEdit that is then committed.
 */
#include "Classadresse.h"

#include "Classbus.h"
#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classrtx4.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "Cp1252.h"
#include "LinkBook.h"
#include "ModelEdit.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <algorithm>

// Destroys the children before the node's own destructors start, while its derived part still
// exists. The call in ~TAdresse then finds nothing left to do.
void NodeDeleter::operator()(TAdresse *node) const
{
    node->DestroyChildren();
    delete node;
}

namespace {

// Number of positions a node offers, which CountFreeSlots starts from. It is worked out at
// construction and SetNumber does not redo it, so a rack built as number 1 keeps 4 positions and
// another keeps 32 even when renumbered.
int capacityOf(NodeType type, int number)
{
    switch (type) {
    case NodeType::CMSI:
        return TCMSI::kBusCount;
    case NodeType::ECS:
        return TECS::kMaxZone;
    case NodeType::Bus:
        return TBus::kMaxModule;
    case NodeType::RTX4:
        return TRTX4::kChannelCount;
    case NodeType::Voie:
        return 32; // line devices, which are rows only
    case NodeType::Rack:
        return number == 1 ? 4 : 32;
    default:
        return 0;
    }
}

// Functions and UGAs carry their parent's number in the label, and ShortText appends their
// position: in rack 3 at position 5 the label ends in « 3-5 ». The label therefore goes stale when
// the rack is renumbered, until RefreshLabel rebuilds it.
QString typeLabelOf(NodeType type, const TAdresse *parent)
{
    const int text = 40 + static_cast<int>(type);
    if ((type == NodeType::Fonction || type == NodeType::UGA) && parent)
        return TexteMulti(text) + QString::number(parent->GetNumber()) + QLatin1Char('-');
    return TexteMulti(text);
}

} // namespace

TAdresse::TAdresse(TForm1 &form, int number, NodeType type, TAdresse *parent)
    : State(form), Number(number), Type(type), Parent(parent), TypeLabel(typeLabelOf(type, parent)),
      Capacity(capacityOf(type, number)),
      Position(type == NodeType::Fonction || type == NodeType::UGA ? number : 0)
{
    // The derived part of the node is not built yet at this point, so CreateView can rely only on
    // the base members initialised above.
    View = form.Views().CreateView(*this);
    View->SetText(TreeText());
}

TAdresse::~TAdresse()
{
    DestroyChildren();
    State.ForgetNode(*this);
    View.reset();
}

void TAdresse::DestroyChildren()
{
    // The slots go first, so that none of them points at a child already destroyed.
    Slots.clear();
    // One at a time, last first, so that no child sees a half-emptied owner list.
    while (!Owned.empty()) {
        NodePtr child = std::move(Owned.back());
        Owned.pop_back();
        child.reset();
    }
}

// Takes ownership of the child once and points every position from first to last at it. Positions
// count from 1: first 5 and last 8 fill indexes 4 to 7 and make the list at least 8 long. A first
// below 1 would index before the start.
TAdresse &TAdresse::Adopt(NodePtr child, int first, int last)
{
    TAdresse &node = *child;
    Lengthen(last);
    for (int p = first; p <= last; ++p)
        Slots[static_cast<std::size_t>(p - 1)] = &node;
    Owned.push_back(std::move(child));
    return node;
}

// Only grows the list; the added positions are null, that is, free.
void TAdresse::Lengthen(int length)
{
    if (static_cast<int>(Slots.size()) < length)
        Slots.resize(static_cast<std::size_t>(length), nullptr);
}

// The database is asked first, so a refused move leaves the node as it was. A root is stored under
// parent 0. The tree text is not redone here; RefreshTreeText or RefreshLabel does that.
bool TAdresse::SetNumber(int n)
{
    const int parentId = Parent ? Parent->GetId() : 0;
    if (!State.Db().MoveAddress(IDAdresse, parentId, n))
        return false;
    Number = n;
    State.MarkModified();
    return true;
}

void TAdresse::SetDragPartner(TAdresse *partner)
{
    DragPartner = partner;
    if (partner)
        State.HoldDragPartner(*this);
}

QString TAdresse::GetLibelle() const
{
    return fromCp1252(State.Db().GetAddressLabel(IDAdresse));
}

// Places past the end of the slot list all count as free, and to them are added the empty ones
// from position p on. With a capacity of 32, 10 slots and positions 4 and 7 empty, p = 1 gives 22
// + 2 = 24 and p = 5 gives 23.
int TAdresse::CountFreeSlots(int p) const
{
    int free = Capacity - GetChildCount();
    for (int i = std::max(p, 1); i <= GetChildCount(); ++i) {
        if (!Slots[static_cast<std::size_t>(i - 1)])
            ++free;
    }
    return free;
}

// Null stands both for a position out of range and for an empty one. A child that fills several
// positions is returned for each of them.
TAdresse *TAdresse::GetChild(int p) const
{
    if (p < 1 || p > GetChildCount())
        return nullptr;
    return Slots[static_cast<std::size_t>(p - 1)];
}

TCMSI *TAdresse::GetCmsi()
{
    TAdresse *node = this;
    while (node->Parent)
        node = node->Parent;
    return nodeAs<TCMSI>(node);
}

const TCMSI *TAdresse::GetCmsi() const
{
    // The cast only selects the other overload, whose walk to the root changes nothing.
    return const_cast<TAdresse *>(this)->GetCmsi();
}

// Inside a rack the position is shown, elsewhere the number.
QString TAdresse::ShortText() const
{
    const bool inRack = Parent && Parent->GetType() == NodeType::Rack;
    return TypeLabel + QString::number(inRack ? Position : Number);
}

QString TAdresse::TreeText() const
{
    return ShortText() + NameSuffix;
}

void TAdresse::RefreshTreeText()
{
    View->SetText(TreeText());
}

// Dispatch ---------------------------------------------------------------------------------------

bool TAdresse::AddChild(TAdresse &node, int n, bool second)
{
    // The second flag picks the other action of a type: a transfer instead of a new rack on the
    // CMSI, a UGA instead of a function in a rack. Only ECS and racks use n. Types with no case
    // add nothing and still report true.
    switch (node.Type) {
    case NodeType::CMSI:
        if (second) {
            node.State.OpenTransfer();
            return true;
        }
        return static_cast<TCMSI &>(node).AddRack();
    case NodeType::ECS:
        return static_cast<TECS &>(node).AddZone(n);
    case NodeType::Bus:
        return static_cast<TBus &>(node).AddModule();
    case NodeType::Rack:
        return second ? static_cast<TRack &>(node).AddUGA(n) : static_cast<TRack &>(node).AddFonction(n);
    default:
        return true;
    }
}

bool TAdresse::CanAccept(TAdresse &node, TAdresse *dragged, bool input, bool output)
{
    // Rules common to all types: a node cannot be dropped on itself, and neither side may be a
    // root. The input and output flags matter only to functions and UGAs.
    if (!dragged || dragged == &node || !node.Parent || !dragged->Parent)
        return false;
    switch (node.Type) {
    case NodeType::Bus:
        return TBus::CanAccept(static_cast<const TBus &>(node), *dragged);
    case NodeType::RTX4:
        return TRTX4::CanAccept(static_cast<const TRTX4 &>(node), *dragged);
    case NodeType::Rack:
        return TRack::CanAccept(static_cast<const TRack &>(node), *dragged);
    case NodeType::Voie:
        return TVoieTrans::CanAccept(static_cast<const TVoieTrans &>(node), *dragged);
    case NodeType::Zone:
        return TZone::CanAccept(static_cast<const TZone &>(node), *dragged);
    case NodeType::Fonction:
        return TFonction::CanAccept(static_cast<const TFonction &>(node), *dragged, input, output);
    case NodeType::UGA:
        return TUGA::CanAccept(static_cast<const TUGA &>(node), *dragged, input, output);
    default:
        return false;
    }
}

void TAdresse::AcceptDrop(TAdresse &node, TAdresse *dragged)
{
    // Only null is tested here; the tests for a root or a drop on itself are in CanAccept, which
    // has to be asked beforehand.
    if (!dragged)
        return;
    switch (node.Type) {
    case NodeType::Bus:
        TBus::AcceptDrop(static_cast<TBus &>(node), *dragged);
        break;
    case NodeType::RTX4:
        TRTX4::AcceptDrop(static_cast<TRTX4 &>(node), *dragged);
        break;
    case NodeType::Rack:
        TRack::AcceptDrop(static_cast<TRack &>(node), *dragged);
        break;
    case NodeType::Voie:
        TVoieTrans::AcceptDrop(static_cast<TVoieTrans &>(node), *dragged);
        break;
    case NodeType::Zone:
        TZone::AcceptDrop(static_cast<TZone &>(node), *dragged);
        break;
    case NodeType::Fonction:
        TFonction::AcceptDrop(static_cast<TFonction &>(node), *dragged);
        break;
    case NodeType::UGA:
        TUGA::AcceptDrop(static_cast<TUGA &>(node), *dragged);
        break;
    default:
        break;
    }
}

bool TAdresse::Link(TAdresse &node, TAdresse *partner, int side)
{
    if (!partner || !LinkBook::IsLinkable(node))
        return false;
    return LinkBook::Link(node, *partner, side);
}

bool TAdresse::AddLinkEntry(TAdresse &node, TAdresse &partner, int side)
{
    return LinkBook::AddEntry(node, partner, side);
}

bool TAdresse::Unlink(TAdresse &node, TAdresse *partner, bool flag)
{
    // No partner means all the links of the node, and the flag then plays no part.
    if (!partner)
        return LinkBook::UnlinkAll(node);
    return LinkBook::Unlink(node, *partner, flag);
}

QString TAdresse::GetTypeText(const TAdresse &node)
{
    switch (node.Type) {
    case NodeType::Voie:
        return static_cast<const TVoieTrans &>(node).GetTypeText();
    case NodeType::Fonction:
        return static_cast<const TFonction &>(node).GetTypeText();
    case NodeType::UGA:
        return TUGA::GetTypeText();
    case NodeType::Zone:
        return static_cast<const TZone &>(node).GetTypeText();
    default:
        return {};
    }
}

// Views ------------------------------------------------------------------------------------------

void TAdresse::RefreshLabel(TAdresse &node)
{
    switch (node.Type) {
    case NodeType::RTX4:
        node.RefreshTreeText();
        node.View->RefreshLabel();
        break;
    case NodeType::Voie: {
        // LoadImage has to run before TreeImage is handed to the view, so that the refreshed
        // picture is the one shown.
        auto &channel = static_cast<TVoieTrans &>(node);
        channel.LoadImage();
        channel.RefreshTreeText();
        channel.View->SetImage(channel.TreeImage());
        channel.View->RefreshLabel();
        break;
    }
    case NodeType::Rack: {
        // A renumbered rack shows its new number, and so do its functions and UGA.
        auto &rack = static_cast<TRack &>(node);
        rack.RefreshTreeText();
        for (const NodePtr &owned : rack.Owned) {
            TAdresse *child = owned.get();
            // The children's labels contain the rack's number: when rack 3 becomes rack 2, « 3-5 »
            // has to become « 2-5 ».
            child->TypeLabel = typeLabelOf(child->Type, &rack);
            child->RefreshTreeText();
            if (rack.IsShown())
                child->View->RefreshLabel();
        }
        break;
    }
    case NodeType::Fonction:
    case NodeType::UGA:
        node.TypeLabel = typeLabelOf(node.Type, node.Parent);
        node.RefreshTreeText();
        node.View->RefreshLabel();
        break;
    default:
        node.RefreshTreeText();
        break;
    }
}

namespace {

// For the other types CreateImage and HideImage do nothing, and DestroyImage reports success.
bool hasPicture(NodeType type)
{
    return type == NodeType::RTX4 || type == NodeType::Fonction || type == NodeType::UGA;
}

} // namespace

void TAdresse::CreateImage(TAdresse &node)
{
    if (hasPicture(node.Type))
        node.View->CreateImage();
}

void TAdresse::HideImage(TAdresse &node)
{
    if (hasPicture(node.Type))
        node.View->HideImage();
}

bool TAdresse::DestroyImage(TAdresse &node)
{
    return hasPicture(node.Type) ? node.View->DestroyImage() : true;
}

void TAdresse::ShowPanel(TAdresse &node, bool multi)
{
    TForm1 &form = node.State;
    // While this flag is set, neither the panel nor the current node changes; HidePanel keeps the
    // same rule.
    if (form.TreeMouseDown)
        return;
    // For a channel that has a parent, the nested call below replaces this with the module.
    form.CurrentNode = &node;
    switch (node.Type) {
    case NodeType::Voie:
        // A channel is shown on its module's page; among several selected nodes that page shows
        // no channel panel, as for several modules.
        if (node.Parent)
            ShowPanel(*node.Parent, multi);
        break;
    case NodeType::Zone:
        // When several nodes are selected, no zone panel is opened and the one already shown is
        // hidden.
        if (!multi)
            node.View->ShowPanel(false);
        else if (form.ShownZone)
            form.ShownZone->GetTreeNode()->HidePanel();
        break;
    case NodeType::Unused:
        break;
    default:
        node.View->ShowPanel(multi);
        break;
    }
}

void TAdresse::HidePanel(TAdresse &node)
{
    TForm1 &form = node.State;
    if (form.TreeMouseDown)
        return;
    form.CurrentNode = nullptr;
    // A channel appears on its module's page, so it is the module's panel that has to be hidden.
    if (node.Type == NodeType::Voie) {
        if (node.Parent)
            HidePanel(*node.Parent);
        return;
    }
    if (node.Type != NodeType::Unused)
        node.View->HidePanel();
}

void TAdresse::Edit(TAdresse &node)
{
    switch (node.Type) {
    case NodeType::CMSI:
    case NodeType::ECS:
    case NodeType::Zone:
    case NodeType::Voie:
    case NodeType::Fonction:
    case NodeType::UGA:
        node.View->Edit();
        break;
    default:
        break;
    }
}

// Deletion ---------------------------------------------------------------------------------------

bool TAdresse::DeleteChildConfirmed(TAdresse &parent, int n)
{
    // The meaning of n depends on the parent: a rack number for the CMSI, a position for a bus,
    // the child's own number for an ECS or a numbered rack. Only the removal of racks and modules
    // asks the user here.
    switch (parent.Type) {
    case NodeType::CMSI: {
        // Racks 2 to 30 only; the following racks move down one number.
        const int p = n + TCMSI::kRackZeroSlot;
        if (n < 2 || n > TCMSI::kMaxRack || !parent.GetChild(p))
            return false;
        if (!parent.State.AskYesNo(TexteMulti(252)))
            return false;
        return RemoveChild(parent, p, true);
    }
    case NodeType::ECS:
        return RemoveChild(parent, n, false);
    case NodeType::Bus:
        if (!parent.GetChild(n))
            return false;
        if (!parent.State.AskYesNo(TexteMulti(253)))
            return false;
        return RemoveChild(parent, n, true);
    case NodeType::Rack:
        if (parent.Number == 0) {
            // Rack 0 keeps its functions.
            if (TAdresse *child = parent.GetChild(n))
                HidePanel(*child);
            return false;
        }
        return RemoveChild(parent, n, false);
    default:
        return false;
    }
}

// With renumber, p is a position: its cell is erased and the later ones move down, so removing
// position 2 of A, B, C, D leaves A, C, D. Without it, p is the child's number, its cells become
// null and the others keep their places. The parent's own slots are not touched here; the new
// layout goes through the edit.
bool TAdresse::RemoveChild(TAdresse &parent, int p, bool renumber)
{
    ModelEdit edit(parent.State);
    std::vector<TAdresse *> cells = parent.Slots;
    if (renumber) {
        TAdresse *child = parent.GetChild(p);
        if (!child)
            return false;
        cells.erase(cells.begin() + (p - 1));
        edit.Delete(*child);
    } else {
        bool found = false;
        // The loop does not stop at the first match, because a child may fill several positions
        // and a cell left behind would still point at it.
        for (auto &slot : cells) {
            if (slot && slot->Number == p) {
                edit.Delete(*slot);
                found = true;
                slot = nullptr;
            }
        }
        if (!found)
            return false;
        // Empty cells at the end are dropped before the card is looked at. The card index starts
        // at 0: numbers 1 to kCardSize give card 0 and the next number gives card 1.
        ModelEdit::TrimEnd(cells);
        // A numbered rack closes up a card that the removal emptied.
        if (parent.Type == NodeType::Rack && parent.Number != 0)
            ModelEdit::CloseEmptyCard(cells, (p - 1) / TRack::kCardSize);
    }
    edit.SetLayout(parent, std::move(cells));
    return edit.Commit();
}

bool TAdresse::DeleteChildren(TAdresse &node)
{
    // Having nothing to delete counts as success.
    if (node.Slots.empty())
        return true;
    ModelEdit edit(node.State);
    // Goes through Owned rather than Slots, so that a child filling several positions is deleted
    // once.
    for (const NodePtr &child : node.Owned)
        edit.Delete(*child);
    edit.SetLayout(node, {});
    return edit.Commit();
}

// Unlike DeleteChildConfirmed, this asks nothing itself. A root is left to the form; other nodes
// are removed from their parent by position or by number, as RemoveChild expects for that type of
// parent.
bool TAdresse::DeleteNode(TAdresse &node)
{
    if (!node.Parent)
        return node.State.DeleteRoot(node);
    TAdresse &parent = *node.Parent;
    const auto it = std::find(parent.Slots.begin(), parent.Slots.end(), &node);
    // For a child filling several positions this is the first of them. A node absent from the
    // slots would give a position past the end, which GetChild answers with null.
    const int p = static_cast<int>(it - parent.Slots.begin()) + 1;
    switch (parent.Type) {
    case NodeType::Bus:
        return RemoveChild(parent, p, true);
    case NodeType::Rack:
    case NodeType::ECS:
        return RemoveChild(parent, node.Number, false);
    case NodeType::CMSI:
        // Rack 1 stays: the rack renumbered into its place would keep 32 positions.
        if (node.Type == NodeType::Rack && node.Number == 1)
            return false;
        if (node.Type == NodeType::Rack && node.Number > 1)
            return RemoveChild(parent, p, true);
        break;
    default:
        break;
    }
    // A bus or rack 0 leaves its place in the CMSI empty; the places of the buses and of rack 0
    // stay, or no rack could be added after them again.
    ModelEdit edit(node.State);
    std::vector<TAdresse *> cells = parent.Slots;
    std::replace(cells.begin(), cells.end(), &node, static_cast<TAdresse *>(nullptr));
    ModelEdit::TrimEnd(cells);
    // Trimming may have gone too far: if rack 0 was the last entry, its place and any empty bus
    // places before it are gone. They are put back as nulls up to kRackZeroSlot, which keeps rack
    // n at position kRackZeroSlot + n.
    if (parent.Type == NodeType::CMSI && cells.size() < TCMSI::kRackZeroSlot)
        cells.resize(TCMSI::kRackZeroSlot, nullptr);
    edit.Delete(node);
    edit.SetLayout(parent, std::move(cells));
    return edit.Commit();
}
