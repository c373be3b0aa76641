/*
 * Maintains the rows that present the nodes linked to an owner. Show rebuilds them for a new
 * owner, Sync brings them in line with the current links and reports the differences, and
 * RefreshTexts rewrites them in place. Show and Sync both take the links from Partners, while
 * Holds answers for a single pair through LinkBook without building a list. The rows refer to the
 * partner nodes without copying them, so they depend on those nodes staying alive.
 */
#include "LinkList.h"

#include "Classfonction.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "LinkBook.h"
#include "NodeIcon.h"

#include <algorithm>

std::vector<TAdresse *> LinkList::Partners(const TAdresse &owner, LinkListKind kind)
{
    switch (kind) {
    case LinkListKind::Inputs:
        if (const auto *function = nodeAs<TFonction>(&owner))
            return function->GetInputs();
        if (const auto *uga = nodeAs<TUGA>(&owner))
            return uga->GetInputs();
        return {};
    case LinkListKind::Outputs:
        if (const auto *function = nodeAs<TFonction>(&owner))
            return function->GetOutputs();
        if (const auto *uga = nodeAs<TUGA>(&owner))
            return uga->GetOutputs();
        return {};
    case LinkListKind::Zone:
        if (const auto *zone = nodeAs<TZone>(&owner))
            return zone->GetLinks();
        return {};
    case LinkListKind::Channel:
        if (const auto *channel = nodeAs<TVoieTrans>(&owner))
            return channel->GetLinks();
        return {};
    }
    return {};
}

bool LinkList::Holds(const TAdresse &owner, LinkListKind kind, const TAdresse &partner)
{
    // The order of the IsMaster arguments gives the direction: an input is master of its owner, an
    // output has the owner as master. A channel accepts either direction.
    switch (kind) {
    case LinkListKind::Inputs:
        return (owner.GetType() == NodeType::Fonction || owner.GetType() == NodeType::UGA) &&
               LinkBook::IsMaster(partner, owner);
    case LinkListKind::Outputs:
        return (owner.GetType() == NodeType::Fonction || owner.GetType() == NodeType::UGA) &&
               LinkBook::IsMaster(owner, partner);
    case LinkListKind::Zone:
        return owner.GetType() == NodeType::Zone && LinkBook::IsMaster(owner, partner);
    case LinkListKind::Channel:
        return owner.GetType() == NodeType::Voie &&
               (LinkBook::IsMaster(owner, partner) || LinkBook::IsMaster(partner, owner));
    }
    return false;
}

QString LinkList::Caption(const TAdresse &partner)
{
    // Position 0 counts as no position, and the node's number is shown instead.
    const int shown = partner.GetPosition() != 0 ? partner.GetPosition() : partner.GetNumber();
    return partner.GetTypeLabel() + QString::number(shown);
}

QString LinkList::Path(const TAdresse &partner)
{
    // Each ancestor once: its type label holds no number, the number follows it.
    QString path;
    // The walk starts at the parent and goes up until there is none, so the nearest ancestor comes
    // first in the text.
    for (const TAdresse *ancestor = partner.GetParent(); ancestor; ancestor = ancestor->GetParent())
        path += QStringLiteral("->") + ancestor->GetTypeLabel() + QString::number(ancestor->GetNumber());
    return path + partner.GetNameSuffix();
}

LinkListRow LinkList::RowOf(TAdresse &partner)
{
    return {&partner, Caption(partner), Path(partner), TAdresse::GetTypeText(partner), NodeIcon::Of(partner)};
}

void LinkList::Show(TAdresse *owner)
{
    ListOwner = owner;
    RowList.clear();
    if (!owner)
        return;
    for (TAdresse *partner : Partners(*owner, ListKind))
        RowList.push_back(RowOf(*partner));
}

// Kept rows hold their order and texts, and new ones go to the end. If the rows are P, Q, R and
// the links are now P, R, S, then Q is reported as removed and S as added at index 2.
LinkList::Change LinkList::Sync()
{
    Change change;
    if (!ListOwner)
        return change;
    const std::vector<TAdresse *> partners = Partners(*ListOwner, ListKind);
    std::erase_if(RowList, [&](const LinkListRow &row) {
        if (std::find(partners.begin(), partners.end(), row.Partner) != partners.end())
            return false;
        // The departing partner is only compared and passed on as a pointer; nothing here reads
        // the node itself.
        change.Removed.push_back(row.Partner);
        return true;
    });
    for (TAdresse *partner : partners) {
        const bool shown = std::any_of(RowList.begin(), RowList.end(),
                                       [partner](const LinkListRow &row) { return row.Partner == partner; });
        if (shown)
            continue;
        // The size before the push is the new row's index. Removals are finished by now, so added
        // indexes refer to the final list.
        change.Added.push_back(static_cast<int>(RowList.size()));
        RowList.push_back(RowOf(*partner));
    }
    return change;
}

void LinkList::RefreshTexts()
{
    // Reads every partner node, so rows of deleted nodes must have been dropped by Sync or Show
    // beforehand.
    for (LinkListRow &row : RowList)
        row = RowOf(*row.Partner);
}
