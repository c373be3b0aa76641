// Project files: the whole database content as INSERT statements, one a line, closed by a check
// line. A save writes through a temporary file; a load is checked whole before the database is
// touched and lands whole or not at all.
#include "Classebd.h"

#include "Cp1252.h"
#include "Crc16.h"
#include "ProjectWindow.h"
#include "OperationRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

constexpr const char *kDumpSources[] = {
    "DUMPINFOBASE", "DUMPTYPEADRESSE", "DUMPTYPEFONCTION", "DUMPMODEDAS", "DUMPADRESSE", "DUMPCMSI",
    "DUMPFCT",      "DUMPVOIETRANS",   "DUMPECS",          "DUMPZONE",    "DUMPMATRICAGE",
};

// What a file that the save did not write may carry in place of its check line (the default
// configuration only).
constexpr const char *kFixedMarker = "|KALDOREN|";

// The statement part and the check line of a project file, read as the panel's editor always read
// them: CR LF is one line end, a statement ends at each ';' and the character after it is passed
// over, the first '|' ends the statements and opens the check line.
struct ProjectText {
    QByteArrayList Statements;
    int Crc = 0;
    bool HasTrailer = false;
    QByteArray Trailer;
};

ProjectText parseProject(QByteArray content)
{
    content.replace("\r\n", "\n");
    ProjectText parsed;
    QByteArray current;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const char c = content.at(i);
        if (c == '|') {
            const qsizetype end = content.indexOf('|', i + 1);
            parsed.HasTrailer = true;
            parsed.Trailer = '|' + content.mid(i + 1, end < 0 ? -1 : end - i - 1) + '|';
            break;
        }
        current += c;
        if (c == ';') {
            parsed.Crc = Crc16Text(fromCp1252(current), parsed.Crc);
            parsed.Statements.append(current);
            current.clear();
            ++i; // the line end after ';' is consumed unread
        }
    }
    return parsed;
}

// A project file is data: each statement must insert into one of the database's own tables.
bool isDataStatement(const QByteArray &statement, const QByteArrayList &tables)
{
    static const QRegularExpression insert(QStringLiteral(R"(^\s*INSERT\s+INTO\s+([A-Za-z][A-Za-z0-9_$]*)\s*[(\s])"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = insert.match(QString::fromLatin1(statement));
    if (!match.hasMatch())
        return false;
    const QByteArray table = match.captured(1).toLatin1().toUpper();
    return tables.contains(table);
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

} // namespace

bool FireBEmbed::SaveProject(const QString &fileName)
{
    if (!IsConnected)
        return false;
    if (!StampModificationDate())
        return false;

    // The first save over an existing file keeps that file as ".sav"; an existing ".sav" stays.
    if (QFile::exists(fileName))
        QFile::copy(fileName, fileName + QStringLiteral(".sav"));

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Report(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(fileName, file.errorString()));
        return false;
    }

    QByteArrayList lines;
    const bool dumped = Run([&](fb::Statement &st) {
        for (const char *source : kDumpSources) {
            st.Execute(QByteArray("select CHAINE from ") + source);
            while (st.Fetch())
                lines.append(st.Text(1).value_or(QByteArray()).replace('"', '\''));
        }
    });
    if (!dumped) {
        file.cancelWriting();
        return false;
    }

    file.write(SealProjectLines(lines));
    if (!file.commit()) {
        Report(QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(fileName, file.errorString()));
        return false;
    }
    if (Window)
        Window->SetSaved(true);
    return true;
}

bool FireBEmbed::LoadProject(const QString &fileName, bool backupFirst, const QByteArray &expectedVersion)
{
    if (!IsConnected)
        return false;
    const BusyCursor busy(Window);
    const QString defaultScript = ProgramFolder + QLatin1String(kDefaultScriptName);
    const bool isDefault = fileName == defaultScript;
    const auto setCaption = [&](const QString &caption) {
        if (Window)
            Window->SetCaption(caption);
    };
    // A refused file gives way to the default configuration, itself loaded all or nothing.
    const auto refuse = [&] {
        setCaption(QStringLiteral("Solvane-PC"));
        if (!isDefault)
            LoadProject(defaultScript, false, expectedVersion);
        return false;
    };

    // Keep the content about to be replaced, before anything can replace it. Without that copy the
    // load does not go on: the content may be the only one of the user's work.
    if (backupFirst && !SaveProject(ProgramFolder + QLatin1String(kLoadBackupName)))
        return false;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!isDefault)
            LoadProject(defaultScript, false, expectedVersion);
        return false;
    }
    const ProjectText parsed = parseProject(file.readAll());
    file.close();

    QByteArrayList tables;
    if (!ListUserTables(tables)) {
        Report(QStringLiteral("Version de Fichier incompatible"));
        return refuse();
    }

    const bool trailerOk = parsed.HasTrailer && (parsed.Trailer == FormatCrcTrailer(parsed.Crc) ||
                                                 (isDefault && parsed.Trailer == kFixedMarker));
    if (parsed.Statements.isEmpty() || !trailerOk)
        return refuse();
    for (const QByteArray &statement : parsed.Statements) {
        if (!isDataStatement(statement, tables)) {
            Report(QStringLiteral("Fichier refusé : seules des insertions de données sont admises.\n%1")
                       .arg(fromCp1252(statement.trimmed().left(80))));
            return refuse();
        }
    }

    bool loaded = false;
    bool wrongVersion = false;
    {
        Batch batch(*this);
        for (const QByteArray &table : tables) {
            if (!ExecuteInOpenTransaction("DELETE FROM " + table + ";"))
                break;
        }
        for (const QByteArray &statement : parsed.Statements) {
            if (batch.Failed() || !ExecuteInOpenTransaction(statement))
                break;
        }
        bool headerRead = !batch.Failed();
        if (headerRead) {
            try {
                wrongVersion = toCp1252(ReadInfoBase().Version) != expectedVersion;
            } catch (const fb::Error &e) {
                Report(e.Message());
                headerRead = false;
            }
        }
        if (headerRead && !wrongVersion)
            loaded = batch.Commit();
        // Otherwise the batch rolls back as it ends: the previous content is intact.
    }

    // The next identifier must come above every identifier the database now holds.
    int maxId = SelectInteger("select MAX(IDADRESSE) from adresse;");
    if (maxId < 0)
        maxId = 1;
    ExecuteSql("SET GENERATOR GEN_ADRESSE_ID TO " + QByteArray::number(maxId) + ";");

    if (loaded) {
        setCaption(isDefault ? QStringLiteral("Solvane-PC") : QStringLiteral("Solvane-PC : ") + fileName);
        return true;
    }
    if (wrongVersion) {
        // A sound file for another version of the editor: keep what was there.
        setCaption(QStringLiteral("Solvane-PC"));
        return false;
    }
    return refuse();
}
