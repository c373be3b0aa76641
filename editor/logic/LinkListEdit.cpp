#include "LinkListEdit.h"

#include "Classrtx4.h"
#include "Classvoietrans.h"
#include "LinkBook.h"
#include "ModelEdit.h"
#include "TForm1.h"

TAdresse *LinkListEdit::OwnerOf(const TForm1 &form, LinkListKind kind, int channel)
{
    TAdresse *current = form.CurrentNode;
    if (!current)
        return nullptr;
    switch (kind) {
    case LinkListKind::Inputs:
    case LinkListKind::Outputs:
        return current->GetType() == NodeType::Fonction || current->GetType() == NodeType::UGA ? current : nullptr;
    case LinkListKind::Zone:
        return current->GetType() == NodeType::Zone ? current : nullptr;
    case LinkListKind::Channel: {
        const TAdresse *module = current->GetType() == NodeType::Voie ? current->GetParent() : current;
        const auto *rtx4 = nodeAs<TRTX4>(module);
        return rtx4 ? rtx4->GetChannel(channel) : nullptr;
    }
    }
    return nullptr;
}

namespace {

// The side of the owner on which a drop on the list links: the output list links outputs; the
// input list inputs; a zone and a channel decide the direction themselves.
int dropSide(LinkListKind kind)
{
    return kind == LinkListKind::Outputs ? kOutputSide : kInputSide;
}

} // namespace

bool LinkListEdit::Accepts(const TForm1 &form, LinkListKind kind, int channel, TAdresse *dragged)
{
    TAdresse *owner = OwnerOf(form, kind, channel);
    if (!owner || !dragged)
        return false;
    switch (kind) {
    case LinkListKind::Inputs:
        return TAdresse::CanAccept(*owner, dragged, true, false);
    case LinkListKind::Outputs:
        return TAdresse::CanAccept(*owner, dragged, false, true);
    case LinkListKind::Zone:
    case LinkListKind::Channel:
        return TAdresse::CanAccept(*owner, dragged, false, false);
    }
    return false;
}

bool LinkListEdit::Drop(TForm1 &form, LinkListKind kind, int channel, TAdresse *dragged)
{
    if (!Accepts(form, kind, channel, dragged))
        return false;
    return TAdresse::Link(*OwnerOf(form, kind, channel), dragged, dropSide(kind));
}

bool LinkListEdit::Unlink(TAdresse &owner, LinkListKind kind, const std::vector<TAdresse *> &partners)
{
    ModelEdit edit(owner.Form());
    for (TAdresse *partner : partners) {
        if (!partner || !LinkList::Holds(owner, kind, *partner))
            continue;
        // The row's own link: two functions may drive each other, and the input list's row is
        // the link from the partner, the output list's the link to it.
        const bool ownerDrives = kind == LinkListKind::Channel ? LinkBook::IsMaster(owner, *partner)
                                                               : kind != LinkListKind::Inputs;
        if (ownerDrives)
            edit.RemoveLink(owner, *partner);
        else
            edit.RemoveLink(*partner, owner);
    }
    return edit.Commit();
}

bool LinkListEdit::UnlinkAll(TAdresse &owner, LinkListKind kind)
{
    return Unlink(owner, kind, LinkList::Partners(owner, kind));
}

LinkListEdit::MenuEntries LinkListEdit::Menu(LinkListKind kind, int selectedRows)
{
    MenuEntries entries;
    entries.Effacer = selectedRows >= 1;
    entries.Selectionner = selectedRows == 1;
    entries.ViderLaListe = true;
    entries.AjouterZones = kind == LinkListKind::Inputs;
    return entries;
}
