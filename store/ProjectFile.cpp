// Project files: the whole database content as INSERT statements, one a line, closed by a check
// line. A save changes nothing, neither the database nor the files, until the whole file is
// written; a load is checked whole before the database is touched and lands whole or not at all.
#include "Classebd.h"

#include "Cp1252.h"
#include "Crc16.h"
#include "DataStatementCheck.h"
#include "OperationRun.h"
#include "ProjectReader.h"
#include "ProjectWindow.h"
#include "SafeFile.h"
#include "SystemError.h"
#include "UserTables.h"

#include <QFile>
#include <QFileInfo>

#include <new>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

constexpr const char *kDumpSources[] = {
    "DUMPINFOBASE", "DUMPTYPEADRESSE", "DUMPTYPEFONCTION", "DUMPMODEDAS", "DUMPADRESSE", "DUMPCMSI",
    "DUMPFCT",      "DUMPVOIETRANS",   "DUMPECS",          "DUMPZONE",    "DUMPMATRICAGE",
};

// What a file that the save did not write may carry in place of its check line (the default
// configuration only).
constexpr const char *kFixedMarker = "|KALDOREN|";

QString cannotWrite(const QString &fileName, const QString &why)
{
    return QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(fileName, why);
}

// Why a file is refused unread: its size, beside the limit (in mebibytes, as "Mo", rounded up).
QString tooLarge(const QString &fileName, qint64 size)
{
    constexpr qint64 kMo = 1LL << 20;
    return QStringLiteral("Fichier trop volumineux : %1\nUn fichier de configuration fait au plus %2 Mo ; celui-ci en "
                          "fait %3.")
        .arg(fileName)
        .arg(kLargestProjectFile / kMo)
        .arg((size + kMo - 1) / kMo);
}

// Shows the hourglass for the length of an operation.
class BusyCursor {
public:
    explicit BusyCursor(ProjectWindow *window) : Window(window)
    {
        if (Window)
            Window->SetBusyCursor(true);
    }
    ~BusyCursor()
    {
        if (Window)
            Window->SetBusyCursor(false);
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    ProjectWindow *Window;
};

// What reading a project file gave: its content, or why there is none.
struct ProjectFileRead {
    enum Outcome { Read, NotOpened, TooLarge, Unreadable };
    Outcome Result = Read;
    QByteArray Content;
    QString Why; // when too large or unreadable
};

// Reads the whole file at once. Only a regular file is opened: a pipe would hold the editor at the
// open until some writer came, and a device such as /dev/zero never ends. A file far larger than
// any project can be is refused as it stands, before a byte of it is read, so that it costs neither
// memory nor time; the size is that of the file opened, and no more than it is read if it grows.
ProjectFileRead readProjectFile(const QString &fileName)
{
    // Opened without waiting and judged by what was opened, not by what the name showed before.
    UniqueFd descriptor(::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.Valid())
        return {ProjectFileRead::NotOpened, {}, {}};
    struct stat status {};
    if (::fstat(descriptor.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {ProjectFileRead::Unreadable, {},
                QStringLiteral("« %1 » n'est pas un fichier ordinaire : il n'est pas lu.").arg(fileName)};
    QFile file;
    if (!file.open(descriptor.Get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {ProjectFileRead::NotOpened, {}, {}};
    const qint64 size = file.size();
    if (size > kLargestProjectFile)
        return {ProjectFileRead::TooLarge, {}, tooLarge(fileName, size)};
    ProjectFileRead read;
    try {
        read.Content = file.read(size);
    } catch (const std::bad_alloc &) {
        return {ProjectFileRead::Unreadable, {}, QStringLiteral("Fichier trop volumineux : %1").arg(fileName)};
    }
    if (file.error() != QFileDevice::NoError)
        return {ProjectFileRead::Unreadable, {},
                QStringLiteral("Impossible de lire le fichier %1 : %2").arg(fileName, file.errorString())};
    return read;
}

} // namespace

bool FireBEmbed::SaveProject(const QString &fileName)
{
    if (!IsConnected)
        return false;
    // Only a regular file is replaced: the backup copy of a pipe would wait at its open for a writer.
    const QFileInfo target(fileName);
    if (target.exists() && !target.isFile()) {
        Report(cannotWrite(fileName, QStringLiteral("ce n'est pas un fichier ordinaire")));
        return false;
    }

    // The modification date and the dump share one transaction, committed only once the file is
    // written: a save that fails leaves the database as it was.
    Batch batch(*this);
    if (!StampModificationDate())
        return false;
    QByteArrayList lines;
    const bool dumped = Run([&](fb::Statement &st) {
        for (const char *source : kDumpSources) {
            st.Execute(QByteArray("select CHAINE from ") + source);
            while (st.Fetch())
                lines.append(st.Text(1).value_or(QByteArray()).replace('"', '\''));
        }
    });
    if (!dumped)
        return false;
    const QByteArray content = SealProjectLines(lines);
    lines.clear();

    // The first save over an existing file keeps that file as ".sav"; an existing ".sav" stays.
    // Once begun, the copy must succeed: the save is about to replace the only other version.
    // A symbolic link there is no backup of ours: the copy replaces the link, wherever it points.
    // A project whose name leaves no room for ".sav" has its backup under its name cut short.
    const QString backup = NameWithSuffix(fileName, QStringLiteral(".sav"));
    const QFileInfo previousBackup(backup);
    bool madeBackup = false;
    QString why;
    if (previousBackup.isSymLink() || !previousBackup.exists()) {
        QFile previous(fileName);
        if (previous.open(QIODevice::ReadOnly)) {
            previous.close();
            if (!CopyWholeFile(fileName, backup, &why)) {
                Report(cannotWrite(backup, why));
                return false;
            }
            madeBackup = true;
        }
    }

    if (!WriteWholeFile(fileName, content, &why)) {
        if (madeBackup)
            QFile::remove(backup); // the target is as it was: so is the absence of its backup
        Report(cannotWrite(fileName, why));
        return false;
    }
    if (!batch.Commit())
        return false; // the file is whole, but the database could not record its date: said by Report
    if (Window)
        Window->SetSaved(true);
    return true;
}

LoadOutcome FireBEmbed::LoadProject(const QString &fileName, bool backupFirst, const QByteArray &expectedVersion)
{
    if (!IsConnected)
        return LoadOutcome::KeptPrevious;
    const BusyCursor busy(Window);
    const QString defaultScript = DefaultScript();
    const bool isDefault = fileName == defaultScript;
    const auto setCaption = [&](const QString &caption) {
        if (Window)
            Window->SetCaption(caption);
    };
    // A refused file gives way to the default configuration, itself loaded all or nothing: when
    // that fails too, the database still holds what it held before.
    const auto loadDefault = [&] {
        if (isDefault)
            return LoadOutcome::KeptPrevious;
        return IsLoaded(LoadProject(defaultScript, false, expectedVersion)) ? LoadOutcome::ReplacedByDefault
                                                                            : LoadOutcome::KeptPrevious;
    };
    const auto refuse = [&] {
        setCaption(QStringLiteral("Solvane-PC"));
        return loadDefault();
    };

    // The file is read before the backup is written, for it may be the backup itself, which the
    // user opens to get back what a load replaced.
    const ProjectFileRead read = readProjectFile(fileName);
    if (read.Result == ProjectFileRead::TooLarge) {
        Report(read.Why);
        return LoadOutcome::KeptPrevious;
    }
    // Keep the content about to be replaced, before anything can replace it. Without that copy the
    // load does not go on: the content may be the only one of the user's work.
    if (backupFirst && !SaveProject(ProgramFolder + QLatin1String(kLoadBackupName)))
        return LoadOutcome::KeptPrevious;
    if (read.Result == ProjectFileRead::Unreadable) {
        Report(read.Why);
        return refuse();
    }
    if (read.Result == ProjectFileRead::NotOpened)
        return loadDefault();

    QByteArrayList tables;
    if (!CheckProjectContent(read.Content, isDefault, tables))
        return refuse();
    const ContentReplacement replaced = ReplaceContent(fileName, read.Content, tables, expectedVersion);
    if (replaced == ContentReplacement::NotWritten)
        return LoadOutcome::NotWritten; // said, and nothing else would be written either

    switch (replaced) {
    case ContentReplacement::Replaced:
        setCaption(isDefault ? QStringLiteral("Solvane-PC") : QStringLiteral("Solvane-PC : ") + fileName);
        return LoadOutcome::Loaded;
    case ContentReplacement::OtherVersion:
        // A sound file for another version of the editor: keep what was there.
        setCaption(QStringLiteral("Solvane-PC"));
        return LoadOutcome::KeptPrevious;
    case ContentReplacement::Refused:
    case ContentReplacement::NotWritten:
        break;
    }
    return refuse();
}

// Every statement is parsed and the check value computed before the database is touched: the
// file's statements must be rows of data its tables can hold, and its check line must match.
bool FireBEmbed::CheckProjectContent(const QByteArray &content, bool isDefault, QByteArrayList &tables)
{
    UserColumns columns;
    if (!ListUserTables(tables) || !Run([&](fb::Statement &st) { columns = ReadUserColumns(st); })) {
        // A damaged database has said so: the file is not to blame.
        if (LastTrouble == fb::Trouble::Other)
            Report(QStringLiteral("Version de Fichier incompatible"));
        return false;
    }

    // The check costs the file's size and one statement, whatever the file holds.
    DataStatementCheck dataOnly(std::move(columns));
    QByteArray statement;
    int crc = 0;
    qsizetype count = 0;
    ProjectReader reader(content, DataStatementCheck::kMaxStatementBytes);
    while (reader.Next(statement)) {
        const QString refusal = dataOnly.Refusal(statement);
        if (!refusal.isEmpty()) {
            Report(QStringLiteral("Fichier refusé : ") + refusal);
            return false;
        }
        crc = Crc16Text(fromCp1252(statement), crc);
        ++count;
    }
    return count > 0 && (reader.TrailerIs(FormatCrcTrailer(crc)) || (isDefault && reader.TrailerIs(kFixedMarker)));
}

// The tables emptied and the file's rows run in one transaction that lands whole or not at all;
// what went wrong in it is said once.
FireBEmbed::ContentReplacement FireBEmbed::ReplaceContent(const QString &fileName, const QByteArray &content,
                                                          const QByteArrayList &tables,
                                                          const QByteArray &expectedVersion)
{
    bool loaded = false;
    bool wrongVersion = false;
    HoldErrors held(*this);
    {
        Batch batch(*this);
        for (const QByteArray &table : tables) {
            if (!ExecuteInOpenTransaction("DELETE FROM " + QuotedIdentifier(table) + ";"))
                break;
        }
        QByteArray statement;
        ProjectReader replay(content, DataStatementCheck::kMaxStatementBytes);
        while (!batch.Failed() && replay.Next(statement)) {
            if (!ExecuteInOpenTransaction(statement))
                break;
        }
        bool headerRead = !batch.Failed();
        if (headerRead) {
            try {
                wrongVersion = toCp1252(ReadInfoBase().Version) != expectedVersion;
            } catch (const fb::Error &e) {
                Report(e);
                headerRead = false;
            }
        }
        if (headerRead && !wrongVersion && PlaceIdentifierCounter())
            loaded = batch.Commit();
        // Otherwise the batch rolls back as it ends: the previous content and its counter are
        // intact.
    }
    const std::vector<fb::Error> failures = held.Release();
    if (loaded)
        return ContentReplacement::Replaced;
    if (failures.empty())
        return wrongVersion ? ContentReplacement::OtherVersion : ContentReplacement::Refused;

    const fb::Error &first = failures.front();
    if (first.Kind() == fb::Trouble::Unwritable) {
        const QString reason =
            first.SystemError() == 0 ? QString() : QStringLiteral(" (%1)").arg(SystemErrorText(first.SystemError()));
        Report(QStringLiteral("Le fichier %1 n'a pas été chargé : la base de données de travail n'a pas pu "
                              "l'enregistrer%2. Elle garde la configuration d'avant.\n\n%3")
                   .arg(fileName, reason, fb::IntroducedEngineText(first.EngineText())));
        return ContentReplacement::NotWritten;
    }
    Report(first.Kind() == fb::Trouble::Other
               ? QStringLiteral("Le fichier %1 n'a pas été chargé : la base de données a refusé son contenu.\n\n%2")
                     .arg(fileName, fb::IntroducedEngineText(first.EngineText()))
               : first.Message());
    return ContentReplacement::Refused;
}

// The counter of new identifiers is set to the highest identifier the database holds, in every
// table keyed by one and at both ends of every link, or 1 when it holds none: a new element must
// never take the identifier of a row an older file left behind (a channel's settings, a link), or
// it would start from them. Placed by the load, and again once the rows the tree leaves out have
// gone, so that a leftover does not keep it high. The engine changes the counter with the
// transaction, so an operation that fails leaves the previous one.
bool FireBEmbed::PlaceIdentifierCounter()
{
    return RunExplained(
        QStringLiteral("Le compteur des identifiants n'a pas pu être placé au-dessus des identifiants du fichier : le "
                       "fichier n'est pas chargé."),
        [](fb::Statement &st) {
            st.Execute("SELECT MAX(Id) FROM (SELECT MAX(IDAdresse) AS Id FROM adresse UNION ALL SELECT MAX(IdCMSI) "
                       "FROM cmsi UNION ALL SELECT MAX(IDFonction) FROM fonction UNION ALL SELECT MAX(IDVoieTrans) "
                       "FROM voietrans UNION ALL SELECT MAX(IdECS) FROM ecs UNION ALL SELECT MAX(IdZone) FROM zone "
                       "UNION ALL SELECT MAX(AdresseMaitre) FROM matricage UNION ALL SELECT MAX(AdresseEsclave) FROM "
                       "matricage);");
            int highest = -1;
            while (st.Fetch())
                highest = st.Int(1).value_or(-1);
            // Nothing held: the counter starts at 1.
            st.Execute("SET GENERATOR GEN_ADRESSE_ID TO " + QByteArray::number(highest < 0 ? 1 : highest) + ";");
        });
}
