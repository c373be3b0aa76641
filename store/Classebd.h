#pragma once

#include "DataFolder.h"
#include "Listechainee.h"
#include "LoadOutcome.h"
#include "ProjectText.h"
#include "Records.h"
#include "SqlParam.h"
#include "TableRows.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class MessageSink;
class ProjectWindow;

namespace fb {
class Database;
class Error;
class Transaction;
enum class Trouble;
}

// The tables that hold one row per element, keyed by the element's IDAdresse.
enum class ElementTable { Adresse, Cmsi, Ecs, Zone, Fonction, VoieTrans };

// One column assignment of an adresse row: column name (the program's own) and bound value.
struct AddressAssignment {
    QByteArray Column;
    QByteArray Value;
};

// The editor's only way into the configuration database "kaldorenDB.FDB" in the data folder,
// opened through the embedded engine alone. One object, owned by the main window state.
//
// Every operation runs its statement in the object's transaction and commits it. A database error
// is shown once through the MessageSink with the engine's full message and the operation returns
// its failure value (false, -1, an empty text). The record readers (ReadInfoBase ...) let the
// error leave as fb::Error instead. While not connected every operation returns its failure value
// at once.
//
// Batch groups several operations into one transaction: nothing commits until the outermost batch
// ends, and a failure inside it rolls the whole batch back, so a multi-statement edit either lands
// whole or not at all.
class FireBEmbed {
public:
    explicit FireBEmbed(MessageSink &messages, const QString &folder = DataFolder());
    ~FireBEmbed();
    FireBEmbed(const FireBEmbed &) = delete;
    FireBEmbed &operator=(const FireBEmbed &) = delete;

    bool Connected() const { return IsConnected; }
    QString Folder() const { return ProgramFolder; }
    // The default configuration every new configuration starts from, beside the database.
    QString DefaultScript() const { return ProgramFolder + QLatin1String(kDefaultScriptName); }
    void SetWindow(ProjectWindow *window) { Window = window; }

    class Batch {
    public:
        explicit Batch(FireBEmbed &db);
        ~Batch(); // rolls back unless Commit() succeeded
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // Ends the batch: commits when every operation inside succeeded, otherwise rolls back.
        // Returns whether the batch's changes are now in the database.
        bool Commit();
        bool Failed() const;

    private:
        FireBEmbed &Db;
        bool Open = true;
    };

    // Generic operations.
    bool ExecuteSql(const QByteArray &sql, const SqlParams &params = {});
    // ExecuteSql inside the transaction the caller started, which it neither starts nor commits.
    bool ExecuteInOpenTransaction(const QByteArray &sql, const SqlParams &params = {});
    int SelectInteger(const QByteArray &sql, const SqlParams &params = {});
    QByteArray SelectText(const QByteArray &sql, const SqlParams &params = {});
    int SelectTextList(const QByteArray &sql, const SqlParams &params, QByteArrayList &list);
    int SelectIntegerList(const QByteArray &sql, const SqlParams &params, TListe &list);
    // The names of the database's own tables, blanks trimmed.
    bool ListUserTables(QByteArrayList &list);

    // Project files. A save changes nothing, database or files, unless it succeeds whole; a load
    // tells what the database holds once it has ended.
    bool SaveProject(const QString &fileName);
    LoadOutcome LoadProject(const QString &fileName, bool backupFirst, const QByteArray &expectedVersion);

    // Records (throw fb::Error on a database error).
    TInfoBase ReadInfoBase();
    TInfoCMSI ReadCmsi(int id);
    TInfoFonct ReadFonction(int id);
    TInfoVoie ReadVoieTrans(int id);
    // The record of every channel under the bus's modules, each as ReadVoieTrans reads it, in no
    // particular order: the compile reads a bus's channels at once.
    std::vector<TInfoVoie> ReadBusVoieTrans(int busId);
    TInfoZone ReadZone(int id);
    // The modes of a direction word (modedas.Type), only those channel 5 offers when asked; the
    // first entry left at IDModeDas 0 ends the list.
    void SelectModesDas(const QByteArray &type, std::array<TmodeDas, kModesDasSize> &modes,
                        bool channel5Only);

    // Address rows.
    int GetAddressType(int id);
    int GetAddressNumber(int id);
    QByteArray GetAddressLabel(int id);
    int GetMaxAddressId();
    int CountChildren(int id);
    void SelectChildren(int id, TListe &list);
    void SelectChildrenByNumber(int id, TListe &list);
    // The children's labels by ascending number (a channel's line devices).
    void SelectChildLabels(int id, QByteArrayList &list);
    // The rows three levels below the node: under a bus, its line devices.
    int CountThirdLevel(int id);
    bool MoveAddress(int id, int parent, int number);
    bool UpdateAddressLabel(int id, const QByteArray &label);
    // UpdateAddressLabel with the identifier as its decimal text.
    bool UpdateAddressLabelText(const QByteArray &id, const QByteArray &label);
    bool UpdateAddress(int id, const std::vector<AddressAssignment> &assignments);
    bool DeleteAddress(int id);
    // DeleteAddress with the identifier as its decimal text.
    bool DeleteAddressText(const QByteArray &id);
    // Deletes the line devices (IdType 10) under a channel.
    bool DeleteChildrenOfType10(int id);

    // Links: a matricage row means that master drives slave.
    void SelectSlaves(int master, TListe &list);
    void SelectMasters(int slave, TListe &list);
    bool AddLink(int master, int slave);
    bool DeleteLink(int master, int slave);
    bool DeleteLinks(int id);
    bool DeleteLinksFromMaster(int id);
    bool DeleteLinksToSlave(int id);

    // Header.
    bool SetNewConfigInfo(const QByteArray &installer, const QByteArray &name);
    bool StampModificationDate();
    void ListFunctionTypeNames(QByteArrayList &list);

    // Single columns.
    int GetFonctionDuration(int id);
    int GetCmsiLogoOption(int id);
    QByteArray GetCmsiLogoImage(int id);
    int GetEcsPort(int id);
    QByteArray GetVoieModeType(int id); // the direction word (modedas.Type) of the channel's mode
    QByteArray GetVoieOutputMode(int id);
    int GetVoieModeId(int id);
    // Rows of the table whose key is id (0 or 1), or -1 after a failure: an update of a key
    // without row changes nothing and still succeeds, so an edit checks its rows first.
    int CountElementRows(ElementTable table, int id);

    // Updates. Assignment texts hold only column names, numbers and fixed words.
    bool UpdateFonction(int id, const QByteArray &assignments);
    bool UpdateVoieTrans(int id, const QByteArray &assignments);
    bool UpdateCmsi(int id, bool sortie12, bool blocETEhiver, bool maskAno, bool maskDgt,
                    const QByteArray &code2, const QByteArray &code3, int optionLogo,
                    const std::array<unsigned char, 48> &logo);
    bool UpdateEcsPort(int id, int port);
    bool UpdateZone(int id, int tempo, int noBlocage);

    // Per-kind rows. The deletes of several statements run as one batch.
    bool InsertVoieTrans(int id);
    bool DeleteVoieTrans(int id);
    bool DeleteCmsi(int id);
    bool DeleteEcs(int id);
    bool DeleteZone(int id);
    bool DeleteFonction(int id);

    // The largest identifier an element can hold: the counter of identifiers ends there.
    static constexpr int kLastIdentifier = std::numeric_limits<int>::max();

    // Node creation through the insert procedures: the new IDAdresse, or -1 after a failure (said),
    // also when no identifier is left for it.
    // The CMSI's row takes the access codes its node is given, so the two never differ.
    int InsertCmsi(int n, const QByteArray &code2, const QByteArray &code3);
    int InsertEcs(int n);
    int InsertBus(int n, int cmsiId);
    int InsertRack(int n, int cmsiId);
    int InsertRTX4(int n, int busId, int busNumber);
    int InsertVoie(int n, int moduleId, int moduleNumber);
    int InsertZone(int n, int ecsId);
    int InsertFonction(int n, int rackId, int rackNumber, bool isUGA);
    int InsertKVEB(int n, int channelId, const QByteArray &label); // line device n of the channel

    // Typed reads that tell a missing row from a failure. ReadConfigurationRows shows a database
    // error as the generic operations do and returns none; the compile's reads below it let the
    // error leave as fb::Error, as the records do, and give an empty result for a missing row.
    std::optional<ConfigurationRows> ReadConfigurationRows();
    // Takes out, in one transaction, the rows a configuration load left out of the tree, and every
    // row that then belongs to no element (per-kind rows, line devices of no channel, links with an
    // end gone), then sets the counter of identifiers to the highest that stays. False, with the
    // reason shown, when nothing could be taken out.
    bool RemoveRowsLeftOut(const LeftOutRows &rows);
    std::optional<QByteArray> ReadAddressLabel(int id);
    // The labels of a channel's line devices with their numbers, by ascending number; rows of
    // another kind under the channel are no devices.
    std::vector<NumberedLabel> ReadDeviceLabels(int channelId);
    // The zones under an ECS with their rows, in no particular order.
    std::vector<EcsZoneRow> ReadEcsZones(int ecsId);
    // ecs.NumPort as stored (NULL reads 0); none when the ECS has no row.
    std::optional<int> ReadEcsPort(int id);
    // fonction.Temporisation: -1 when there is no row or after a failure, as GetFonctionDuration.
    int GetFonctionDelay(int id);

private:
    friend class Batch;
    friend class ProjectFile;

    class HoldErrors;

    // The steps of LoadProject: the file read (in ProjectFile.cpp), checked, and put in place of the
    // content in one transaction with the counter of identifiers set above every identifier held.
    enum class ContentReplacement {
        Replaced,
        OtherVersion, // a sound file of another version: nothing replaced
        Refused,      // the database refused it: nothing replaced, the reason said
        NotWritten,   // the database could not be written: nothing replaced, the reason said
    };
    bool CheckProjectContent(const QByteArray &content, bool isDefault, QByteArrayList &tables);
    ContentReplacement ReplaceContent(const QString &fileName, const QByteArray &content, const QByteArrayList &tables,
                                      const QByteArray &expectedVersion);
    bool PlaceIdentifierCounter();
    int InsertElement(const QByteArray &sql, const SqlParams &params);
    template <typename Work> bool Run(Work &&work, bool startAndCommit = true);
    template <typename Work> void Read(Work &&work);
    template <typename Work> bool RunExplained(const QString &what, Work &&work);
    void Report(const QString &message);
    // Shows a database error as the installer reads it and keeps what it meant.
    void Report(const fb::Error &error);
    bool CommitOrRollback(bool commit);
    void CommitOrUndo();

    MessageSink &Messages;
    ProjectWindow *Window = nullptr;
    QString ProgramFolder;
    std::unique_ptr<fb::Database> Db;
    std::unique_ptr<fb::Transaction> Tr;
    bool IsConnected = false;
    fb::Trouble LastTrouble{}; // what the latest error shown meant
    // While set, the errors of the operations run are kept here instead of shown, for an operation
    // of many statements that says once what happened to it.
    std::vector<fb::Error> *HeldErrors = nullptr;
    int BatchDepth = 0;
    bool BatchFailed = false;
};
