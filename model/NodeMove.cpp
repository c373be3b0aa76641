// Moving modules between buses and functions and UGA between numbered racks.
#include "Classadresse.h"

#include "Classcmsi.h"
#include "Classrack.h"
#include "Classuga.h"
#include "LinkBook.h"
#include "ModelEdit.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace {

// The target's slot list with the node inserted at position n, or nothing when there is no room.
// The nodes after n move up only as far as empty positions allow, a UGA keeps a position of the
// form 4m + 1, and an emptied card of the first three is closed up.
std::optional<std::vector<TAdresse *>> insertAt(const TAdresse &node, int n, const TAdresse &target)
{
    const bool sameParent = node.GetParent() == &target;
    std::deque<TAdresse *> rest(target.GetSlots().begin(), target.GetSlots().end());
    if (sameParent) {
        if (node.GetType() == NodeType::RTX4)
            rest.erase(std::remove(rest.begin(), rest.end(), &node), rest.end());
        else
            std::replace(rest.begin(), rest.end(), const_cast<TAdresse *>(&node), static_cast<TAdresse *>(nullptr));
    }
    std::vector<TAdresse *> result;
    auto takeFirst = [&rest, &result] {
        result.push_back(rest.front());
        rest.pop_front();
    };

    int w = node.GetType() == NodeType::UGA ? TUGA::kUnits : 1;
    for (int i = 1; i < n; ++i) {
        if (rest.empty())
            result.push_back(nullptr);
        else
            takeFirst();
    }
    if (target.CountFreeSlots(n) < w)
        return std::nullopt;

    int absorbed = 0;
    for (int i = 0; i < w; ++i) {
        result.push_back(const_cast<TAdresse *>(&node));
        if (!rest.empty() && !rest.front()) {
            rest.pop_front();
            ++absorbed;
        }
    }
    while (!rest.empty()) {
        if (!rest.front() && absorbed < w) {
            rest.pop_front();
            ++absorbed;
        } else if (rest.size() <= 3) {
            takeFirst();
        } else if (rest[0] && rest[0] == rest[1]) {
            // A UGA begins here: it keeps a position of the form 4m + 1.
            while (result.size() % TUGA::kUnits != 0) {
                result.push_back(nullptr);
                ++w;
            }
            for (int i = 0; i < TUGA::kUnits; ++i)
                takeFirst();
        } else {
            takeFirst();
        }
    }
    ModelEdit::TrimEnd(result);

    if (target.GetType() == NodeType::Rack) {
        for (int start : {1, 9, 17}) {
            const auto first = static_cast<std::size_t>(start - 1);
            if (result.size() <= first + TRack::kCardSize)
                continue;
            const auto begin = result.begin() + static_cast<std::ptrdiff_t>(first);
            if (std::all_of(begin, begin + TRack::kCardSize, [](const TAdresse *s) { return s == nullptr; }))
                result.erase(begin, begin + TRack::kCardSize);
        }
    }
    if (static_cast<int>(result.size()) > target.GetCapacity())
        return std::nullopt;
    return result;
}

// The nodes that carry the moved node's links: a module's channels, or the node itself.
std::vector<TAdresse *> linkCarriers(TAdresse &node)
{
    if (node.GetType() != NodeType::RTX4)
        return {&node};
    std::vector<TAdresse *> channels;
    for (TAdresse *channel : node.GetSlots()) {
        if (channel)
            channels.push_back(channel);
    }
    return channels;
}

} // namespace

bool TAdresse::MoveTo(TAdresse &node, int n, TAdresse &target)
{
    TAdresse *oldParent = node.Parent;
    if (!oldParent || n < 1)
        return false;
    const bool isUnit = node.Type == NodeType::Fonction || node.Type == NodeType::UGA;
    if (node.Type == NodeType::RTX4) {
        if (target.Type != NodeType::Bus)
            return false;
        // A bus has no holes: the end of the bus is the last position.
        const int length = target.GetChildCount() - (oldParent == &target ? 1 : 0);
        n = std::min(n, length + 1);
    } else if (isUnit) {
        // Rack 0 holds the masked functions: nothing leaves it and nothing enters it.
        if (target.Type != NodeType::Rack || target.Number == 0 || oldParent->Number == 0)
            return false;
    } else {
        return false;
    }

    const auto result = insertAt(node, n, target);
    if (!result)
        return false;

    TForm1 &form = node.State;
    ModelEdit edit(form);
    const TCMSI *from = oldParent->GetCmsi();
    const TCMSI *to = target.GetCmsi();
    if (from != to) {
        if (isUnit && to) {
            // The function-unit limit holds for a node moved in, as for one added.
            const int units = to->GetFunctionCount();
            const bool full = node.Type == NodeType::UGA ? units > TCMSI::kMaxFunctionUnits
                                                          : units >= TCMSI::kMaxFunctionUnits;
            if (full)
                return false;
        }
        // Links to the old CMSI would cross: ask, then they go with the move.
        std::vector<LinkBook::Pair> crossing;
        for (TAdresse *carrier : linkCarriers(node)) {
            for (TAdresse *partner : LinkBook::Partners(*carrier)) {
                const TCMSI *other = partner->GetCmsi();
                if (!other || other == to)
                    continue;
                if (LinkBook::IsMaster(*carrier, *partner))
                    crossing.push_back({carrier, partner});
                if (LinkBook::IsMaster(*partner, *carrier))
                    crossing.push_back({partner, carrier});
            }
        }
        if (!crossing.empty()) {
            if (!form.AskYesNo(TexteMulti(226)))
                return false;
            for (const LinkBook::Pair &pair : crossing)
                edit.RemoveLink(*pair.Master, *pair.Slave);
        }
    }

    if (oldParent != &target) {
        std::vector<TAdresse *> old = oldParent->Slots;
        if (oldParent->Type == NodeType::Bus) {
            old.erase(std::remove(old.begin(), old.end(), &node), old.end());
        } else {
            std::replace(old.begin(), old.end(), &node, static_cast<TAdresse *>(nullptr));
            ModelEdit::TrimEnd(old);
            ModelEdit::CloseEmptyCard(old, (node.Number - 1) / TRack::kCardSize);
        }
        edit.SetLayout(*oldParent, std::move(old));
    }
    edit.SetLayout(target, *result);
    edit.Moved(node);
    if (!edit.Commit())
        return false;
    form.MovedByDrag = true;
    form.Window().Repaint();
    return true;
}
