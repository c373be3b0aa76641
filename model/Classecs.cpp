/*
 * Adds zones to an ECS, either at a given number or after the last one, and keeps each new zone in
 * the slot of its own number. The rows are committed before the node is created.
 */
#include "Classecs.h"

#include "Classzone.h"
#include "TForm1.h"

TECS::TECS(TForm1 &form, int number) : TAdresse(form, number, kType, nullptr)
{
    GetTreeNode()->SetImage(2);
    GetTreeNode()->Select();
}

TECS::~TECS() = default;

bool TECS::AddZone(int n)
{
    if (n < 0 || n > kMaxZone)
        return false;
    int m = n;
    if (m == 0) {
        const TAdresse *last = GetChildCount() > 0 ? GetChild(GetChildCount()) : nullptr;
        // With zone 7 in the last slot the new one is 8; after zone 512 the result is 513, which
        // is refused.
        m = last ? last->GetNumber() + 1 : 1;
        if (m > kMaxZone)
            return false;
    } else if (GetChild(m)) {
        return false;
    }
    // A new zone is temporised, in its row as in memory.
    FireBEmbed &db = Form().Db();
    int id = -1;
    {
        // Insert and update share one batch, so a failed update leaves no zone row without its
        // setting.
        FireBEmbed::Batch batch(db);
        id = db.InsertZone(m, GetId());
        if (id < 0 || !db.UpdateZone(id, 1, 0) || !batch.Commit())
            return false;
    }
    NodePtr zone(new TZone(m, *this));
    zone->SetId(id);
    // Zone 10 added to an empty ECS leaves slots 1 to 9 empty.
    Adopt(std::move(zone), m, m);
    Form().MarkModified();
    return true;
}

TZone *TECS::GetZone(int n) const
{
    return nodeAs<TZone>(GetChild(n));
}
