/*
 * Builds the fixed layout of a CMSI, buses first, then rack 0, then the numbered racks, and looks
 * its children up by number. Each addition inserts its rows first and creates the node only when
 * that succeeded. Rack 0 is made in two halves, rows and then nodes, so that another edit can run
 * the first half inside its own transaction. The access codes given to a new CMSI come from the
 * settings, checked on the way in.
 */
#include "Classcmsi.h"

#include "Classbus.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "ModelEdit.h"
#include "TForm1.h"

#include <QSettings>

#include <algorithm>

namespace {

// An access code is four letters, each A, B, C or D: the panel's keypad has no other. A setting
// that holds anything else gives way to the factory code.
QString accessCodeSetting(const QString &key, const QString &factory)
{
    const QSettings settings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    const QString code = settings.value(key, factory).toString();
    // The length is tested as well as the letters because all_of is true for an empty string.
    // "ABCD" passes, while "ABC" and "abcd" give way to the factory code.
    const bool fourLetters = code.size() == 4 && std::all_of(code.cbegin(), code.cend(), [](QChar c) {
        return c >= QLatin1Char('A') && c <= QLatin1Char('D');
    });
    return fourLetters ? code : factory;
}

} // namespace

QString DefaultAccessCode2()
{
    return accessCodeSetting(QStringLiteral("DefaultAccessCode2"), QStringLiteral("DCAD"));
}

QString DefaultAccessCode3()
{
    return accessCodeSetting(QStringLiteral("DefaultAccessCode3"), QStringLiteral("ADAB"));
}

TCMSI::TCMSI(TForm1 &form, int number)
    : TAdresse(form, number, kType, nullptr), AccessCode2(DefaultAccessCode2()), AccessCode3(DefaultAccessCode3())
{
    GetTreeNode()->SetImage(1);
    GetTreeNode()->Select();
}

TCMSI::~TCMSI() = default;

// Stores both codes as given; the check on four letters A to D applies only to the defaults read
// from the settings.
void TCMSI::SetAccessCodes(const QString &level2, const QString &level3)
{
    AccessCode2 = level2;
    AccessCode3 = level3;
}

bool TCMSI::AddBus(int n)
{
    // Buses can only be added in order, which keeps bus n in slot n: with two buses present, only
    // n = 3 passes.
    if (GetChildCount() >= kBusCount || n != GetChildCount() + 1)
        return false;
    const int id = Form().Db().InsertBus(n, GetId());
    if (id < 0)
        return false;
    NodePtr bus(new TBus(n, *this));
    bus->SetId(id);
    Adopt(std::move(bus), n, n);
    Form().MarkModified();
    return true;
}

bool TCMSI::AddRack()
{
    // Racks always come after the last one; slot 5 (rack 0) must be there.
    const int length = GetChildCount();
    if (length < kRackZeroSlot || length - kRackZeroSlot >= kMaxRack)
        return false;
    // Slots 1 to 5 hold the buses and rack 0, so a length of 5 gives rack 1 in slot 6, and a
    // length of 34 gives rack 30 in slot 35.
    const int number = length - 4;
    const int id = Form().Db().InsertRack(number, GetId());
    if (id < 0)
        return false;
    NodePtr rack(new TRack(number, *this));
    rack->SetId(id);
    Adopt(std::move(rack), length + 1, length + 1);
    Form().MarkModified();
    return true;
}

bool TCMSI::CreateRackZero()
{
    std::optional<RackZeroRows> rows;
    {
        FireBEmbed::Batch batch(Form().Db());
        rows = WriteRackZero();
        if (!rows || !batch.Commit())
            return false;
    }
    // Runs after the batch has closed, so the tree never shows a rack 0 whose rows were not
    // committed.
    BuildRackZero(*rows);
    return true;
}

std::optional<TCMSI::RackZeroRows> TCMSI::WriteRackZero()
{
    // The slot list must already reach slot 5 and that slot must be empty, so a second rack 0 is
    // refused.
    if (GetChildCount() < kRackZeroSlot || GetChild(kRackZeroSlot))
        return std::nullopt;
    FireBEmbed &db = Form().Db();
    RackZeroRows rows;
    rows.RackId = db.InsertRack(0, GetId());
    if (rows.RackId < 0)
        return std::nullopt;
    for (std::size_t i = 0; i < rows.FunctionIds.size(); ++i) {
        rows.FunctionIds[i] = db.InsertFonction(static_cast<int>(i) + 1, rows.RackId, 0, false);
        // Returning here leaves the rows already inserted to the caller's batch, which must not be
        // committed after an empty result.
        if (rows.FunctionIds[i] < 0)
            return std::nullopt;
    }
    return rows;
}

void TCMSI::BuildRackZero(const RackZeroRows &rows)
{
    NodePtr owned(new TRack(0, *this));
    auto &rack = static_cast<TRack &>(Adopt(std::move(owned), kRackZeroSlot, kRackZeroSlot));
    rack.SetId(rows.RackId);
    // Index i holds the row id of the function at position i + 1, the same order in which
    // WriteRackZero filled the array.
    for (std::size_t i = 0; i < rows.FunctionIds.size(); ++i)
        TAdresse::CreateImage(rack.Place(rows.FunctionIds[i], static_cast<int>(i) + 1, false));
    rack.RenumberChildren();
    // Selected once its functions exist: the page it shows is the full rack.
    rack.GetTreeNode()->Select();
    Form().UpdateSelection(rack.GetTreeNode());
    Form().MarkModified();
}

TBus *TCMSI::GetBus(int n) const
{
    return n >= 1 && n <= kBusCount ? nodeAs<TBus>(GetChild(n)) : nullptr;
}

TRack *TCMSI::GetRack(int r) const
{
    // Rack r sits in slot r + 5, so rack 3 is read from slot 8. An empty slot gives null.
    return r >= 0 && r <= kMaxRack ? nodeAs<TRack>(GetChild(r + kRackZeroSlot)) : nullptr;
}

int TCMSI::GetFunctionCount() const
{
    // Every occupied position of a numbered rack is one unit; a UGA fills four.
    int units = 0;
    for (int r = 1; r <= kMaxRack; ++r) {
        if (const TRack *rack = GetRack(r)) {
            for (const TAdresse *slot : rack->GetSlots())
                units += slot ? 1 : 0;
        }
    }
    return units;
}
