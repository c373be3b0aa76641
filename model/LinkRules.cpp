#include "LinkRules.h"

#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "TexteMulti.h"

#include <algorithm>
#include <initializer_list>

namespace {

using namespace FonctionKind;

bool isIn(int value, std::initializer_list<int> set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

bool isFunctionOrUga(const TAdresse &node)
{
    return node.GetType() == NodeType::Fonction || node.GetType() == NodeType::UGA;
}

// Sirens and auxiliary contacts are kept for UGA and UGA IGH functions; relays serve both sides.
bool reservedOutput(int channelKind)
{
    return channelKind == VoieKind::Sirene || channelKind == VoieKind::ContactAux;
}

bool ugaOutput(int channelKind)
{
    return reservedOutput(channelKind) || channelKind == VoieKind::Relais;
}

// The function kinds an input channel triggers; DM, NS and AT channels and a CP channel that
// triggers a report function each take one function only.
bool inputChannelTriggers(const TVoieTrans &channel, int k)
{
    const bool free = channel.GetLinks().empty();
    switch (channel.GetKind()) {
    case VoieKind::DM:
        return k == CatB && free;
    case VoieKind::CP:
        return k == Cp || k == MotorCommand || (k == RepInf && free);
    case VoieKind::EntreeNS:
        return k == Mask && free;
    case VoieKind::AlarmeTech:
        return k == AT && free;
    default:
        return false; // an input of unknown mode triggers nothing
    }
}

// What a channel drives: the functions its input triggers, or the report function an output
// channel reports to.
bool channelDrives(const TVoieTrans &channel, const TAdresse &slave)
{
    const auto *function = nodeAs<TFonction>(&slave);
    if (!function)
        return false;
    if (channel.IsInput())
        return inputChannelTriggers(channel, function->GetKind());
    return LinkBook::ReportsTo(channel, *function) && !reservedOutput(channel.GetKind());
}

bool zoneDrives(const TAdresse &slave)
{
    if (slave.GetType() == NodeType::UGA)
        return true;
    const auto *function = nodeAs<TFonction>(&slave);
    return function && isIn(function->GetKind(), {Cp, SCp, Rupt, UgaIgh, Mask, MotorCommand});
}

// A function of kind u triggering a function of kind d.
bool functionTriggers(int u, int d)
{
    if (isIn(d, {Cp, SCp, Rupt, MotorCommand}))
        return !isIn(u, {SBtn, RepInf, AT});
    if (d == SBtn)
        return !isIn(u, {CatB, SBtn, UgaIgh, RepInf, AT});
    if (d == UgaIgh)
        return u == CatB;
    if (d == Mask)
        return !isIn(u, {SBtn, RepInf});
    return false; // CatB, RepInf and AT functions are triggered by channels only
}

bool functionDrives(int k, const TAdresse &slave)
{
    if (const auto *function = nodeAs<TFonction>(&slave))
        return functionTriggers(k, function->GetKind());
    if (slave.GetType() == NodeType::UGA)
        return k == CatB;
    const auto *channel = nodeAs<TVoieTrans>(&slave);
    if (!channel || !channel->IsOutput())
        return false;
    if (isIn(k, {Cp, SCp, Rupt, Mask, MotorCommand}))
        return !reservedOutput(channel->GetKind());
    if (k == UgaIgh)
        return ugaOutput(channel->GetKind());
    return false;
}

bool ugaDrives(const TAdresse &slave)
{
    if (const auto *function = nodeAs<TFonction>(&slave))
        return isIn(function->GetKind(), {Cp, SCp, Rupt, Mask, MotorCommand});
    const auto *channel = nodeAs<TVoieTrans>(&slave);
    return channel && channel->IsOutput() && ugaOutput(channel->GetKind());
}

// Refusals ---------------------------------------------------------------------------------------

bool isUgaOrUgaIgh(const TAdresse *node)
{
    const auto *function = nodeAs<TFonction>(node);
    return node->GetType() == NodeType::UGA || (function && function->GetKind() == UgaIgh);
}

bool isReport(const TAdresse *node)
{
    const auto *function = nodeAs<TFonction>(node);
    return function && function->GetKind() == RepInf;
}

// Two or more links, or one that is not the partner.
bool linkedToOther(const std::vector<TAdresse *> &links, const TAdresse &partner)
{
    return links.size() >= 2 || (links.size() == 1 && links.front() != &partner);
}

// A function in fil de l'eau mode and its channel keep to each other: the function takes no other
// input channel (ownInputs: a channel it is triggered by), the channel serves no other function,
// and a channel that serves one takes no other.
bool filDeLEauRefuses(const TVoieTrans &channel, const TFonction &function, bool ownInputs)
{
    const auto &links = channel.GetLinks();
    if (function.IsFilDeLEau()) {
        const auto &inputs = function.GetInputs();
        return (ownInputs && !inputs.empty() && inputs.front() != &channel) ||
               (!links.empty() && links.front() != &function);
    }
    return !links.empty() && TFonction::IsFilDeLEau(links.front());
}

QStringList inputChannelRefusals(const TVoieTrans &channel, const TAdresse &slave)
{
    const auto *function = nodeAs<TFonction>(&slave);
    if (!function)
        return {};
    const auto &links = channel.GetLinks();
    // A position control that a report function watches triggers no plain CP function.
    if (function->GetKind() == Cp && std::any_of(links.begin(), links.end(), isReport))
        return {TexteMulti(255)};
    if (filDeLEauRefuses(channel, *function, true))
        return {LinkBook::FilDeLEauMessage()};
    return {};
}

// An output channel that a UGA or a UGA IGH function drives is theirs alone. The messages depend
// on the end dropped on: the channel's (fromChannel) or its partner's.
QStringList outputChannelRefusals(const TVoieTrans &channel, const TAdresse &partner, bool fromChannel)
{
    const auto &links = channel.GetLinks();
    const bool other = linkedToOther(links, partner);
    if (partner.GetType() == NodeType::UGA)
        return other ? QStringList{TexteMulti(fromChannel ? 173 : 160)} : QStringList{};
    const auto *function = nodeAs<TFonction>(&partner);
    if (!function)
        return {};
    const bool reserved = std::any_of(links.begin(), links.end(), isUgaOrUgaIgh);
    // A UGA IGH function wants the channel for itself; any other finds it taken by one.
    const bool ugaIgh = function->GetKind() == UgaIgh;
    const bool taken = ugaIgh ? other : reserved;
    const bool filDeLEau = filDeLEauRefuses(channel, *function, false);
    const QString fde = LinkBook::FilDeLEauMessage();
    if (fromChannel) {
        if (taken)
            return {TexteMulti(ugaIgh ? 173 : 174)};
        return filDeLEau ? QStringList{fde} : QStringList{};
    }
    if (LinkBook::ReportsTo(channel, *function)) {
        // The function's own rule for an input channel first, then the channel's.
        if (filDeLEau)
            return {fde};
        return taken ? QStringList{TexteMulti(174)} : QStringList{};
    }
    // The function's two tests are independent: both messages can show for one drop.
    QStringList refusals;
    if (taken)
        refusals.append(TexteMulti(ugaIgh ? 153 : 154));
    if (filDeLEau)
        refusals.append(fde);
    return refusals;
}

} // namespace

bool LinkRules::Allows(const TAdresse &master, const TAdresse &slave)
{
    if (&master == &slave)
        return false;
    switch (master.GetType()) {
    case NodeType::Voie:
        return channelDrives(static_cast<const TVoieTrans &>(master), slave);
    case NodeType::Zone:
        return zoneDrives(slave);
    case NodeType::Fonction:
        return functionDrives(static_cast<const TFonction &>(master).GetKind(), slave);
    case NodeType::UGA:
        return ugaDrives(slave);
    default:
        return false;
    }
}

std::optional<LinkBook::Pair> LinkRules::Offered(const TAdresse &node, const TAdresse &partner, int side)
{
    if (&node == &partner || !node.GetParent() || !partner.GetParent())
        return std::nullopt;
    const auto pair = LinkBook::Direction(node, partner, side);
    if (!pair || !Allows(*pair->Master, *pair->Slave))
        return std::nullopt;
    return pair;
}

std::optional<int> LinkRules::TreeSide(const TAdresse &node, const TAdresse &partner)
{
    if (partner.GetType() == NodeType::Zone)
        return kInputSide;
    const auto *channel = nodeAs<TVoieTrans>(&partner);
    if (!channel)
        return std::nullopt;
    if (channel->IsInput())
        return kInputSide;
    if (!channel->IsOutput())
        return std::nullopt;
    return LinkBook::ReportsTo(*channel, node) ? kInputSide : kOutputSide;
}

bool LinkRules::Accepts(const TAdresse &node, const TAdresse &dragged, bool input, bool output)
{
    if (!isFunctionOrUga(node))
        return Offered(node, dragged, kOutputSide).has_value();
    if (input)
        return Offered(node, dragged, kInputSide).has_value();
    if (output)
        return Offered(node, dragged, kOutputSide).has_value();
    if (isFunctionOrUga(dragged))
        return TRack::MoveAllowed(node, dragged);
    const auto side = TreeSide(node, dragged);
    return side && Offered(node, dragged, *side).has_value();
}

QStringList LinkRules::Refusals(const TAdresse &node, const LinkBook::Pair &pair)
{
    const TAdresse &master = *pair.Master;
    const TAdresse &slave = *pair.Slave;
    const TVoieTrans *channel = nodeAs<TVoieTrans>(&master);
    if (!channel)
        channel = nodeAs<TVoieTrans>(&slave);
    if (channel) {
        // An input channel is always the master; an output channel either end.
        if (channel->IsInput())
            return inputChannelRefusals(*channel, slave);
        if (channel->IsOutput())
            return outputChannelRefusals(*channel, channel == &master ? slave : master, &node == channel);
        return {};
    }
    // Between functions, UGA and zones: a function in fil de l'eau mode is triggered by its channel
    // only and triggers no function.
    const bool functionOrZoneMaster = master.GetType() == NodeType::Fonction || master.GetType() == NodeType::Zone;
    if ((functionOrZoneMaster && TFonction::IsFilDeLEau(&slave)) ||
        (slave.GetType() == NodeType::Fonction && TFonction::IsFilDeLEau(&master)))
        return {LinkBook::FilDeLEauMessage()};
    return {};
}
