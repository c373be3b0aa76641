/*
 * Makes, finds and removes links, keeping the database row and the entries at both ends in step. A
 * request is first turned into a master and slave pair: from the kinds of the ends when a link is
 * made, from the side flag or the lists when one is removed. ListsOf then gives the lists to
 * search or change at either end. Link, RemoveLink and UnlinkAll write the database first, so a
 * failed write leaves memory as it was; the lists, the modified mark and the tree views follow.
 */
#include "LinkBook.h"

#include "Classfonction.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "LinkRules.h"
#include "TForm1.h"

#include <algorithm>

bool holds(const std::vector<TAdresse *> &list, const TAdresse *node)
{
    return std::find(list.begin(), list.end(), node) != list.end();
}

namespace {

bool isFunctionOrUga(const TAdresse &node)
{
    return node.GetType() == NodeType::Fonction || node.GetType() == NodeType::UGA;
}

} // namespace

bool LinkBook::IsLinkable(const TAdresse &node)
{
    switch (node.GetType()) {
    case NodeType::Voie:
    case NodeType::Fonction:
    case NodeType::UGA:
    case NodeType::Zone:
        return true;
    default:
        return false;
    }
}

// A channel and a zone keep both sides in one list.
LinkBook::Lists LinkBook::ListsOf(const TAdresse &node)
{
    switch (node.GetType()) {
    case NodeType::Voie: {
        // The const is cast away so that queries and changes share this one lookup; the pointers
        // returned are writable.
        auto &links = const_cast<TVoieTrans &>(static_cast<const TVoieTrans &>(node)).Links;
        return {&links, &links};
    }
    case NodeType::Zone: {
        auto &links = const_cast<TZone &>(static_cast<const TZone &>(node)).Links;
        return {&links, &links};
    }
    case NodeType::Fonction: {
        auto &function = const_cast<TFonction &>(static_cast<const TFonction &>(node));
        return {&function.Inputs, &function.Outputs};
    }
    case NodeType::UGA: {
        auto &uga = const_cast<TUGA &>(static_cast<const TUGA &>(node));
        return {&uga.Inputs, &uga.Outputs};
    }
    default:
        // Both pointers are null here, so a caller that dereferences them without a test must pass
        // a linkable node.
        return {};
    }
}

std::vector<TAdresse *> LinkBook::Partners(const TAdresse &node)
{
    std::vector<TAdresse *> all;
    const auto [in, out] = ListsOf(node);
    if (in)
        all = *in;
    // The shared list of a channel or zone is not walked twice. For separate lists, inputs {a, b}
    // and outputs {b, c} give a, b, c.
    if (out && out != in) {
        for (TAdresse *partner : *out) {
            if (!holds(all, partner))
                all.push_back(partner);
        }
    }
    return all;
}

bool LinkBook::IsMaster(const TAdresse &master, const TAdresse &slave)
{
    // Every link has a function or UGA at one end at least; its own lists tell the direction.
    if (isFunctionOrUga(slave))
        return holds(*ListsOf(slave).In, &master);
    // Reached when the slave is a channel or zone, whose single list would show the partner but
    // not which end drives; the master's outputs do.
    if (isFunctionOrUga(master))
        return holds(*ListsOf(master).Out, &slave);
    return false;
}

bool LinkBook::ReportsTo(const TAdresse &channel, const TAdresse &function)
{
    const auto *output = nodeAs<TVoieTrans>(&channel);
    const auto *report = nodeAs<TFonction>(&function);
    return output && output->IsOutput() && report && report->GetKind() == FonctionKind::RepInf;
}

bool LinkBook::IsValidPair(const TAdresse &master, const TAdresse &slave)
{
    if (&master == &slave)
        return false;
    switch (master.GetType()) {
    case NodeType::Voie:
    case NodeType::Zone:
        return isFunctionOrUga(slave);
    case NodeType::Fonction:
    case NodeType::UGA:
        // A zone is thus never a slave, and neither channels nor zones link among themselves.
        // LinkRules::Allows narrows these pairs further by function and channel kind.
        return isFunctionOrUga(slave) || slave.GetType() == NodeType::Voie;
    default:
        return false;
    }
}

std::optional<LinkBook::Pair> LinkBook::Direction(const TAdresse &node, const TAdresse &partner, int side)
{
    auto *n = const_cast<TAdresse *>(&node);
    auto *p = const_cast<TAdresse *>(&partner);
    std::optional<Pair> pair;
    switch (node.GetType()) {
    case NodeType::Fonction:
    case NodeType::UGA:
        // On the input side the partner drives the node, on the output side the node drives the
        // partner.
        pair = side == kInputSide ? Pair{p, n} : Pair{n, p};
        break;
    case NodeType::Voie: {
        if (!isFunctionOrUga(partner))
            return std::nullopt;
        // An output channel is driven by its UGA or function, unless it reports to it.
        const bool driven = static_cast<const TVoieTrans &>(node).IsOutput() && !ReportsTo(node, partner);
        pair = driven ? Pair{p, n} : Pair{n, p};
        break;
    }
    case NodeType::Zone:
        // The side plays no part for a zone, which can only be master; an unsuitable partner fails
        // the pair test below.
        pair = Pair{n, p};
        break;
    default:
        return std::nullopt;
    }
    if (!IsValidPair(*pair->Master, *pair->Slave))
        return std::nullopt;
    return pair;
}

bool LinkBook::CrossesCmsi(const TAdresse &a, const TAdresse &b)
{
    const TCMSI *first = a.GetCmsi();
    const TCMSI *second = b.GetCmsi();
    // A node without a CMSI crosses nothing, so its links pass this test.
    return first && second && first != second;
}

bool LinkBook::Link(TAdresse &node, TAdresse &partner, int side)
{
    // Only what the drop site offers; a refused pair has no message of its own.
    const auto pair = LinkRules::Offered(node, partner, side);
    // A link that exists already is turned down silently; without this test its ends would enter
    // the lists twice.
    if (!pair || IsMaster(*pair->Master, *pair->Slave))
        return false;
    TForm1 &form = node.Form();
    if (CrossesCmsi(node, partner)) {
        form.ShowMessage(CrossCmsiMessage());
        return false;
    }
    // Both ends are asked before anything is written: no refusal leaves half a link.
    const QStringList refusals = LinkRules::Refusals(node, *pair);
    for (const QString &message : refusals)
        form.ShowMessage(message);
    if (!refusals.isEmpty())
        return false;
    if (!form.Db().AddLink(pair->Master->GetId(), pair->Slave->GetId()))
        return false;

    // Each end gets one entry. For a channel or zone, Out and In are the same list, so it must not
    // be pushed to for both.
    ListsOf(*pair->Master).Out->push_back(pair->Slave);
    ListsOf(*pair->Slave).In->push_back(pair->Master);
    form.MarkModified();
    // InsertedItemNode names the node that the next LinkAdded call passes, so it has to change
    // between the two calls.
    form.InsertedItemNode = &partner;
    node.GetTreeNode()->LinkAdded(partner);
    form.InsertedItemNode = &node;
    partner.GetTreeNode()->LinkAdded(node);
    return true;
}

bool LinkBook::Unlink(TAdresse &node, TAdresse &partner, bool flag)
{
    std::optional<Pair> pair;
    switch (node.GetType()) {
    case NodeType::Fonction:
    case NodeType::UGA:
        // The flag names the input list, which also holds the output channels that report to the
        // function, from whichever list they are removed.
        pair = flag || ReportsTo(partner, node) ? Pair{&partner, &node} : Pair{&node, &partner};
        break;
    case NodeType::Voie:
    case NodeType::Zone:
        // One list cannot be told apart by the flag, so memory decides. If the nodes are not
        // linked at all, the pair falls to partner as master and fails the test below.
        pair = IsMaster(node, partner) ? Pair{&node, &partner} : Pair{&partner, &node};
        break;
    default:
        return false;
    }
    if (!IsMaster(*pair->Master, *pair->Slave))
        return false;
    return RemoveLink(*pair->Master, *pair->Slave);
}

bool LinkBook::RemoveLink(TAdresse &master, TAdresse &slave)
{
    if (!IsMaster(master, slave))
        return false;
    TForm1 &form = master.Form();
    if (!form.Db().DeleteLink(master.GetId(), slave.GetId()))
        return false;
    Forget(master, slave);
    form.MarkModified();
    return true;
}

bool LinkBook::UnlinkAll(TAdresse &node)
{
    if (!IsLinkable(node))
        return false;
    const std::vector<TAdresse *> partners = Partners(node);
    // Nothing to remove counts as success, and the configuration is not marked modified.
    if (partners.empty())
        return true;
    TForm1 &form = node.Form();
    if (!form.Db().DeleteLinks(node.GetId()))
        return false;
    for (TAdresse *partner : partners) {
        // Both sides are cleared, since two functions may hold each other in either list. For a
        // channel or zone the second erase simply finds nothing left.
        if (auto *list = ListsOf(*partner).In)
            std::erase(*list, &node);
        if (auto *list = ListsOf(*partner).Out)
            std::erase(*list, &node);
        partner->GetTreeNode()->LinkRemoved(node);
    }
    ListsOf(node).In->clear();
    ListsOf(node).Out->clear();
    node.GetTreeNode()->LinksCleared();
    form.MarkModified();
    return true;
}

// Fills one end only, so a complete link takes a call for each end. For a channel or zone both
// sides lead to the same list.
bool LinkBook::AddEntry(TAdresse &node, TAdresse &partner, int side)
{
    auto *list = side == kInputSide ? ListsOf(node).In : ListsOf(node).Out;
    if (!list || holds(*list, &partner))
        return false;
    list->push_back(&partner);
    return true;
}

// Both ends must be linkable, as the lists are used untested. Only this direction goes: if
// functions A and B trigger each other, forgetting A -> B leaves B among A's inputs and A among
// B's outputs.
void LinkBook::Forget(TAdresse &master, TAdresse &slave)
{
    std::erase(*ListsOf(master).Out, &slave);
    std::erase(*ListsOf(slave).In, &master);
    master.GetTreeNode()->LinkRemoved(slave);
    slave.GetTreeNode()->LinkRemoved(master);
}

QString LinkBook::FilDeLEauMessage()
{
    return QStringLiteral("Choix incompatible avec le mode fil de l'eau");
}

QString LinkBook::CrossCmsiMessage()
{
    return QStringLiteral("Liaison impossible : les deux éléments appartiennent à des CMSI différents.");
}
