/*
 * A bus module as a tree node that builds its five channels under identifiers given by the caller,
 * and answers the drop of another module by moving that one to its own number on its own bus.
 */
#include "Classrtx4.h"

#include "Classbus.h"
#include "Classvoietrans.h"
#include "TForm1.h"

TRTX4::TRTX4(int number, TBus &bus) : TAdresse(bus.Form(), number, kType, &bus)
{
    GetTreeNode()->SetImage(4);
}

TRTX4::~TRTX4() = default;

void TRTX4::CreateChannels(const int (&ids)[kChannelCount])
{
    // Slots count from 1 and the identifiers from 0: channel 5 takes ids[4].
    for (int i = 1; i <= kChannelCount; ++i) {
        NodePtr channel(new TVoieTrans(i, *this));
        channel->SetId(ids[i - 1]);
        Adopt(std::move(channel), i, i);
    }
}

TVoieTrans *TRTX4::GetChannel(int n) const
{
    return nodeAs<TVoieTrans>(GetChild(n));
}

TBus *TRTX4::GetBus() const
{
    return nodeAs<TBus>(GetParent());
}

bool TRTX4::CanAccept(const TRTX4 &module, const TAdresse &dragged)
{
    return dragged.GetType() == NodeType::RTX4 && &dragged != &module;
}

bool TRTX4::AcceptDrop(TRTX4 &module, TAdresse &dragged)
{
    TBus *bus = module.GetBus();
    if (!bus || !CanAccept(module, dragged))
        return false;
    return TAdresse::MoveTo(dragged, module.GetNumber(), *bus);
}
