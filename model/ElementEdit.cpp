/*
 * Applies an edit of one element to its database rows and then to the element in memory. The Apply
 * overloads and ClearChannel all go through Run, giving it the tables that must hold a row of the
 * element, a step that writes rows and a step that updates memory. Functions, CMSI and channels
 * first ask NeedsConfirmation whether the change costs links or rack contents; an unconfirmed one
 * returns Declined before anything is written. The two steps of a call share locals captured by
 * reference, so what the row step decides or creates is what the memory step then shows.
 */
#include "ElementEdit.h"

#include "Classcmsi.h"
#include "Classecs.h"
#include "Classfonction.h"
#include "Classrack.h"
#include "Classuga.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "Cp1252.h"
#include "LinkBook.h"
#include "ModelEdit.h"
#include "TForm1.h"
#include "VoieKindRule.h"
#include "fb/Error.h"

#include <algorithm>

namespace {

// The part of a node's name that follows its fixed part: "Hall" gives " : Hall". An empty label
// still yields the separator.
QString suffixOf(const QString &label)
{
    return QStringLiteral(" : ") + label;
}

bool writeLabel(FireBEmbed &db, int id, const QString &label)
{
    return db.UpdateAddress(id, {{"Libelle", toCp1252(label)}});
}

} // namespace

ElementEdit::ElementEdit(TForm1 &form) : Form(form) {}

QString ElementEdit::MissingRowMessage()
{
    return QStringLiteral("Cet élément n'a plus toutes ses lignes dans la base de données : "
                          "la modification n'a pas été enregistrée.");
}

bool ElementEdit::HasLinks(const TAdresse &node)
{
    return !LinkBook::Partners(node).empty();
}

// Either end of a link can be its master, so both directions are tested for each partner and
// Forget gets the master first. Touches memory only: callers delete the link rows in the same
// edit's row step.
void ElementEdit::ForgetLinks(TAdresse &node)
{
    for (TAdresse *partner : LinkBook::Partners(node)) {
        if (LinkBook::IsMaster(node, *partner))
            LinkBook::Forget(node, *partner);
        if (LinkBook::IsMaster(*partner, node))
            LinkBook::Forget(*partner, node);
    }
    node.GetTreeNode()->LinksCleared();
}

// The rows first, in one transaction that also checks the element's rows are there; memory only
// once it committed. Leaving before Commit rolls the batch back.
template <typename Rows, typename Memory>
EditOutcome ElementEdit::Run(const TAdresse &node, std::initializer_list<ElementTable> tables, Rows &&rows,
                             Memory &&memory)
{
    FireBEmbed &db = Form.Db();
    // An fb::Error from opening the batch, counting, writing or committing ends here: it is shown
    // and the edit counts as Failed, with memory untouched.
    try {
        FireBEmbed::Batch batch(db);
        if (batch.Failed())
            return EditOutcome::Failed;
        for (const ElementTable table : tables) {
            const int count = db.CountElementRows(table, node.GetId());
            // A negative count means the query failed; zero means it worked and the row is gone,
            // which gets its own message and outcome.
            if (count < 0)
                return EditOutcome::Failed;
            if (count == 0) {
                Form.ShowMessage(MissingRowMessage());
                return EditOutcome::MissingRow;
            }
        }
        // Evaluation stops at the first failure, so Commit is not attempted after a row step that
        // returned false or a batch that has failed.
        if (!rows(db) || batch.Failed() || !batch.Commit())
            return EditOutcome::Failed;
    } catch (const fb::Error &error) {
        Form.ShowMessage(error.Message());
        return EditOutcome::Failed;
    }
    // The rows are committed by now, so the memory step has no way to refuse: whatever can fail
    // belongs in the row step. Only an applied edit marks the configuration modified.
    memory();
    Form.MarkModified();
    return EditOutcome::Applied;
}

// Functions and UGA ------------------------------------------------------------------------------

bool ElementEdit::NeedsConfirmation(const TFonction &function, const FonctionChange &change) const
{
    // Only two cases can need a question: a function with links, or one whose kind code is
    // kMaskKind + 1. The others are answered without reading the database.
    if (!HasLinks(function) && function.GetKindCode() != TFonction::kMaskKind + 1)
        return false;
    TInfoFonct stored;
    try {
        stored = Form.Db().ReadFonction(function.GetId());
    } catch (const fb::Error &) {
        return true; // the validation reports the failure; asking first costs nothing
    }
    // Compared with the stored row, not with the node in memory. A new type matters only when
    // there are links to lose; a changed FDO matters only for kind code kMaskKind + 1, with or
    // without links.
    const bool typeChanged = change.TypeId != stored.IDTypeFonction;
    const bool fdoChanged = change.Fdo != (stored.FDO != 0);
    return (HasLinks(function) && typeChanged) || (fdoChanged && function.GetKindCode() == TFonction::kMaskKind + 1);
}

EditOutcome ElementEdit::Apply(TFonction &function, const FonctionChange &change, bool confirmed)
{
    // One answer serves both the question and the unlinking. A confirmed FDO change therefore
    // removes the links even if the type stays the same, and so does a confirmed change whose
    // stored row could not be read.
    const bool unlink = NeedsConfirmation(function, change);
    if (unlink && !confirmed)
        return EditOutcome::Declined;
    const int id = function.GetId();
    return Run(
        function, {ElementTable::Adresse, ElementTable::Fonction},
        [&](FireBEmbed &db) {
            return writeLabel(db, id, change.Label) && db.UpdateFonction(id, change.Assignments) &&
                   (!unlink || db.DeleteLinks(id));
        },
        [&] {
            if (unlink)
                ForgetLinks(function);
            function.SetKind(TFonction::KindOfType(change.TypeId));
            function.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(function);
        });
}

EditOutcome ElementEdit::Apply(TUGA &uga, const FonctionChange &change)
{
    const int id = uga.GetId();
    return Run(
        uga, {ElementTable::Adresse, ElementTable::Fonction},
        [&](FireBEmbed &db) { return writeLabel(db, id, change.Label) && db.UpdateFonction(id, change.Assignments); },
        [&] {
            uga.SetDelay(change.Delay);
            uga.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(uga);
        });
}

// CMSI -------------------------------------------------------------------------------------------

bool ElementEdit::NeedsConfirmation(const TCMSI &cmsi, const CmsiChange &change) const
{
    // Only taking away a rack 0 that has at least one occupied slot needs a question; an empty one
    // goes without asking.
    const TRack *rack = cmsi.GetRack(0);
    if (change.RackZero || !rack)
        return false;
    const auto &cells = rack->GetSlots();
    return std::any_of(cells.begin(), cells.end(), [](const TAdresse *slot) { return slot != nullptr; });
}

EditOutcome ElementEdit::Apply(TCMSI &cmsi, const CmsiChange &change, bool confirmed)
{
    if (NeedsConfirmation(cmsi, change) && !confirmed)
        return EditOutcome::Declined;
    const int id = cmsi.GetId();
    TRack *rackZero = cmsi.GetRack(0);
    // Rack 0 is added only when the CMSI already has kRackZeroSlot children or more. With fewer,
    // the rest of the change is applied without it. Creating and removing exclude each other,
    // since one needs rack 0 absent and the other present.
    const bool create = change.RackZero && !rackZero && cmsi.GetChildCount() >= TCMSI::kRackZeroSlot;
    const bool remove = !change.RackZero && rackZero;
    // Carries the new rack's rows from the row step to the memory step; it stays empty when no
    // rack is created.
    std::optional<TCMSI::RackZeroRows> created;
    // Set up before Run because both steps use it: Write inside the transaction, Apply once it has
    // committed.
    ModelEdit removal(Form);
    if (remove) {
        // Rack 0's place stays, empty, also when no rack follows it: as for a CMSI loaded without
        // rack 0, racks and rack 0 can be added again.
        std::vector<TAdresse *> cells = cmsi.GetSlots();
        // std::replace deduces a single type for the old and the new value, hence the casts of
        // both to TAdresse pointers.
        std::replace(cells.begin(), cells.end(), static_cast<TAdresse *>(rackZero), static_cast<TAdresse *>(nullptr));
        removal.Delete(*rackZero);
        removal.SetLayout(cmsi, std::move(cells));
    }
    return Run(
        cmsi, {ElementTable::Adresse, ElementTable::Cmsi},
        [&](FireBEmbed &db) {
            if (!db.UpdateAddressLabel(id, toCp1252(change.Label)) ||
                !db.UpdateCmsi(id, change.Sortie12, change.BlocETEhiver, change.MaskAno, change.MaskDgt,
                               toCp1252(change.Code2), toCp1252(change.Code3), change.OptionLogo, change.Logo))
                return false;
            if (create) {
                created = cmsi.WriteRackZero();
                return created.has_value();
            }
            return !remove || removal.Write();
        },
        [&] {
            cmsi.SetAccessCodes(change.Code2, change.Code3);
            // Rebuilt from zero, so an option that was switched off loses its bit. With only
            // Sortie12 and MaskDgt set, the result is kSortie12 | kMaskDgt.
            unsigned char bits = 0;
            bits |= change.Sortie12 ? TCMSI::kSortie12 : 0;
            bits |= change.BlocETEhiver ? TCMSI::kBlocETEhiver : 0;
            bits |= change.MaskAno ? TCMSI::kMaskAno : 0;
            bits |= change.MaskDgt ? TCMSI::kMaskDgt : 0;
            cmsi.SetOptionBits(bits);
            cmsi.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(cmsi);
            if (created)
                cmsi.BuildRackZero(*created);
            if (remove) {
                removal.Apply();
                // The CMSI may have no rack 1, in which case only the selection update below is
                // made.
                if (TRack *rackOne = cmsi.GetRack(1))
                    rackOne->GetTreeNode()->Select();
                Form.UpdateSelection(cmsi.GetTreeNode());
            }
        });
}

// ECS and zone -----------------------------------------------------------------------------------

EditOutcome ElementEdit::Apply(TECS &ecs, const EcsChange &change)
{
    const int id = ecs.GetId();
    // Any non-zero port becomes 1, and the same value goes to the row and to memory.
    const int port = change.Port != 0 ? 1 : 0;
    return Run(
        ecs, {ElementTable::Adresse, ElementTable::Ecs},
        [&](FireBEmbed &db) {
            return db.UpdateAddressLabel(id, toCp1252(change.Label)) && db.UpdateEcsPort(id, port);
        },
        [&] {
            ecs.SetPort(port);
            ecs.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(ecs);
        });
}

EditOutcome ElementEdit::Apply(TZone &zone, const ZoneChange &change)
{
    const int id = zone.GetId();
    return Run(
        zone, {ElementTable::Adresse, ElementTable::Zone},
        [&](FireBEmbed &db) {
            return db.UpdateAddressLabel(id, toCp1252(change.Label)) &&
                   db.UpdateZone(id, change.Tempo ? 1 : 0, change.NoBlocage ? 1 : 0);
        },
        [&] {
            // Of the two zone options only Tempo is kept on the node here; NoBlocage goes to the
            // row alone.
            zone.SetTempo(change.Tempo);
            zone.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(zone);
            zone.GetTreeNode()->RefreshLabel(); // the zone page's caption, when it shows the zone
        });
}

// Channels ---------------------------------------------------------------------------------------

bool ElementEdit::NeedsConfirmation(const TVoieTrans &channel, const ChannelChange &change) const
{
    // A change of mode only costs links, so a channel without any is never asked about and its row
    // is not read.
    if (!HasLinks(channel))
        return false;
    TInfoVoie stored;
    try {
        stored = Form.Db().ReadVoieTrans(channel.GetId());
    } catch (const fb::Error &) {
        return true;
    }
    // A stored identifier that differs from the channel's means no row was read for it, and its
    // mode counts as 0. Any non-zero ModeId is then a change.
    const int storedMode = stored.IDVOIETRANS == channel.GetId() ? stored.IdMode : 0;
    return change.ModeId != storedMode;
}

// Matches devices to the stored ones by position. With 5 stored and 3 wanted, positions 4 and 5
// are deleted and 1 to 3 kept; with 2 stored and 4 wanted, 3 and 4 are inserted. Must run inside
// the row step of Run, whose rollback undoes a partial pass when it returns false.
bool ElementEdit::WriteDevices(int channelId, const std::vector<DeviceRow> &devices) const
{
    FireBEmbed &db = Form.Db();
    TListe existing;
    db.SelectChildrenByNumber(channelId, existing);
    const int wanted = static_cast<int>(devices.size());
    for (int p = wanted + 1; p <= existing.Count; ++p) {
        if (!db.DeleteAddress(existing.Get(p - 1)))
            return false;
    }
    for (int p = existing.Count + 1; p <= wanted; ++p) {
        if (db.InsertKVEB(p, channelId, toCp1252(devices[static_cast<std::size_t>(p - 1)].Label)) < 0)
            return false;
    }
    // Covers only positions that existed before, as inserted devices already got their label.
    // Without Relabel the stored label stays.
    for (int p = 1; p <= std::min(existing.Count, wanted); ++p) {
        const DeviceRow &device = devices[static_cast<std::size_t>(p - 1)];
        if (device.Relabel && !db.UpdateAddressLabel(existing.Get(p - 1), toCp1252(device.Label)))
            return false;
    }
    return true;
}

EditOutcome ElementEdit::Apply(TVoieTrans &channel, const ChannelChange &change, bool confirmed)
{
    const bool confirm = NeedsConfirmation(channel, change);
    if (confirm && !confirmed)
        return EditOutcome::Declined;
    const int id = channel.GetId();
    const bool configured = channel.GetDirection() != VoieDirection::NotConfigured;
    bool unlink = false;
    // Named locals, because copying an initializer_list does not copy its elements: these arrays
    // must live until Run returns.
    std::initializer_list<ElementTable> configuredRows = {ElementTable::Adresse, ElementTable::VoieTrans};
    std::initializer_list<ElementTable> newRows = {ElementTable::Adresse};
    return Run(
        channel, configured ? configuredRows : newRows,
        [&](FireBEmbed &db) {
            // A channel not yet configured may lack its voietrans row, so Run does not require it.
            // One is inserted only when none is found; an existing row is reused.
            if (!configured) {
                const int rows = db.CountElementRows(ElementTable::VoieTrans, id);
                if (rows < 0 || (rows == 0 && !db.InsertVoieTrans(id)))
                    return false;
            }
            // A channel that changes direction loses its links whatever it was asked.
            const QByteArray storedType = db.GetVoieModeType(id);
            // Must be settled before UpdateVoieTrans, after which the stored type could no longer
            // be compared. Kept outside the lambda so that memory forgets the links exactly when
            // their rows were deleted.
            unlink = HasLinks(channel) && (confirm || storedType != change.ModeType);
            return writeLabel(db, id, change.Label) && (!unlink || db.DeleteLinks(id)) &&
                   WriteDevices(id, change.Devices) && db.UpdateVoieTrans(id, change.Assignments);
        },
        [&] {
            if (unlink)
                ForgetLinks(channel);
            const int direction = VoieKindRule::DirectionOf(change.ModeType);
            channel.SetDirection(direction);
            // Without a mode in the change, the channel keeps the one it has.
            if (change.Mode)
                channel.SetMode(*change.Mode);
            channel.SetKind(VoieKindRule::EditorKindOf(direction, change.ModeId));
            channel.SetOption(change.LoopBack);
            channel.SetNameSuffix(suffixOf(change.Label));
            TAdresse::RefreshLabel(channel);
        });
}

// Takes no confirmation and drops the links unconditionally. Only the adresse row is required, so
// a channel without a voietrans row is not refused as incomplete.
EditOutcome ElementEdit::ClearChannel(TVoieTrans &channel)
{
    const int id = channel.GetId();
    return Run(
        channel, {ElementTable::Adresse},
        [&](FireBEmbed &db) { return db.DeleteLinks(id) && db.DeleteVoieTrans(id); },
        [&] {
            ForgetLinks(channel);
            // As a channel loaded without its voietrans row.
            channel.SetDirection(VoieDirection::NotConfigured);
            channel.SetKind(VoieKind::Das);
            channel.SetMode(VoieMode::Impulsionnel);
            channel.SetOption(false);
            channel.SetNameSuffix(QString());
            TAdresse::RefreshLabel(channel);
        });
}
