/*
 * Fills a bus with modules and decides what may be dropped on it. A new module is written to the
 * database together with its channels, and the nodes in memory are built only once that batch has
 * committed, so a failed write leaves the tree as it was. A drop only works out the target
 * position and leaves the move itself to TAdresse::MoveTo.
 */
#include "Classbus.h"

#include "Classcmsi.h"
#include "Classrtx4.h"
#include "TForm1.h"

TBus::TBus(int number, TCMSI &cmsi) : TAdresse(cmsi.Form(), number, kType, &cmsi)
{
    GetTreeNode()->SetImage(3);
}

TBus::~TBus() = default;

bool TBus::AddModule()
{
    const int length = GetChildCount();
    if (length >= kMaxModule)
        return false;
    const int n = length + 1;
    FireBEmbed &db = Form().Db();
    int moduleId = -1;
    int channelIds[TRTX4::kChannelCount] = {};
    {
        // The module and its five channels land together or not at all.
        FireBEmbed::Batch batch(db);
        moduleId = db.InsertRTX4(n, GetId(), GetNumber());
        bool ok = moduleId >= 0;
        // The first failed insert stops the loop, and the return below then leaves the batch
        // without its commit.
        for (int i = 0; ok && i < TRTX4::kChannelCount; ++i) {
            channelIds[i] = db.InsertVoie(i + 1, moduleId, n);
            ok = channelIds[i] >= 0;
        }
        if (!ok || !batch.Commit())
            return false;
    }
    NodePtr owned(new TRTX4(n, *this));
    auto &module = static_cast<TRTX4 &>(Adopt(std::move(owned), n, n));
    module.SetId(moduleId);
    TAdresse::CreateImage(module);
    module.CreateChannels(channelIds);
    Form().MarkModified();
    return true;
}

TRTX4 *TBus::GetModule(int n) const
{
    return nodeAs<TRTX4>(GetChild(n));
}

bool TBus::CanAccept(const TBus &, const TAdresse &dragged)
{
    return dragged.GetType() == NodeType::RTX4;
}

bool TBus::AcceptDrop(TBus &bus, TAdresse &module)
{
    if (module.GetType() != NodeType::RTX4)
        return false;
    // Aims one past the last module: on a bus holding 5 modules, position 6.
    return TAdresse::MoveTo(module, bus.GetChildCount() + 1, bus);
}
