/*
 * Gives a test its own copy of the built database with a FireBEmbed opened on it, and reads the
 * copy back as text to compare. The constructor sets the lock folder and copies the data files
 * before it opens the database, as the engine needs both by then. A failed copy is an exception in
 * the helper, false from CopyBuiltDataFiles, and an exception again from the constructor.
 */
#include "DatabaseFixture.h"

#include "EditorDataFolder.h"
#include "fb/Database.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>

namespace {

// One lock folder for the whole process: the engine reads FIREBIRD_LOCK once, at its start.
void useOwnLockFolder()
{
    static QTemporaryDir lockFolder(QDir::tempPath() + QStringLiteral("/solvane-fblock-XXXXXX"));
    static const bool set = [] {
        ::setenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder.path()).constData(), 1);
        return true;
    }();
    (void)set;
}

void copyOrThrow(const QString &from, const QString &to)
{
    // QFile::copy refuses to replace an existing file, so an earlier copy has to go first.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    // The copy takes over the source's permissions; a read-only source would leave a database that
    // cannot be written.
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString BuildBinFolder()
{
    const QString fromEnv = qEnvironmentVariable("SOLVANE_BUILD_BIN");
#ifdef SOLVANE_BUILD_BIN
    const QString built = QStringLiteral(SOLVANE_BUILD_BIN);
#else
    const QString built = QStringLiteral("../bin");
#endif
    return (fromEnv.isEmpty() ? built : fromEnv) + QLatin1Char('/');
}

QByteArrayList RowsThatGrowTheDatabase(int count)
{
    QByteArrayList rows;
    quint32 seed = 1;
    for (int row = 0; row < count; ++row) {
        QByteArray logo(192, ' ');
        for (char &c : logo) {
            // The product wraps at 32 bits and the seed runs on from row to row, so the logos
            // differ yet are the same on every run. From seed 1 the first step gives 1103527590,
            // whose upper half is 16838; modulo 26 that is 16, the letter Q.
            seed = seed * 1103515245 + 12345;
            c = char('A' + (seed >> 16) % 26);
        }
        rows.append("INSERT INTO cmsi (IdCMSI, ImageLogo) VALUES (" + QByteArray::number(100000 + row) + ", '" + logo +
                    "');");
    }
    return rows;
}

bool CopyBuiltDataFiles(const QString &folder)
{
    const QString to = FolderWithSlash(folder);
    for (const char *name : {kDatabaseFileName, kDefaultScriptName}) {
        try {
            copyOrThrow(BuildBinFolder() + QLatin1String(name), to + QLatin1String(name));
        } catch (const std::runtime_error &) {
            return false;
        }
    }
    return true;
}

DatabaseFixture::DatabaseFixture()
{
    useOwnLockFolder();
    if (!CopyBuiltDataFiles(Data.path()))
        throw std::runtime_error(
            ("cannot copy the built data files of " + BuildBinFolder() + " to " + Data.path()).toStdString());
    ::setenv("SOLVANE_DATA_DIR", QFile::encodeName(Data.path()).constData(), 1);
    Database = std::make_unique<FireBEmbed>(Messages, Data.path());
}

QByteArrayList DatabaseFixture::Rows(const QByteArray &sql)
{
    // A separate attachment, so that reading never disturbs the object under test.
    fb::Database db;
    db.Connect(Data.file(QLatin1String(kDatabaseFileName)).toUtf8(), "SYSDBA", "quillbend");
    fb::Transaction tr(db);
    tr.Start();
    fb::Statement st(db, tr);
    st.Execute(sql);
    QByteArrayList rows;
    while (st.Fetch()) {
        // Columns count from 1, and a NULL is written as <null> to tell it from an empty text.
        QByteArrayList columns;
        for (int c = 1; c <= st.ColumnCount(); ++c)
            columns.append(st.Text(c).value_or("<null>"));
        rows.append(columns.join('|'));
    }
    st.Close();
    tr.Commit();
    return rows;
}

QByteArrayList DatabaseFixture::AllRows()
{
    QByteArrayList all;
    for (const char *table : {"infobase", "typeadresse", "typefonction", "modedas", "adresse", "cmsi", "fonction",
                              "voietrans", "ecs", "zone", "matricage"}) {
        // The heading row shows in a comparison which table a difference belongs to.
        all.append(QByteArray("== ") + table);
        all.append(Rows(QByteArray("SELECT * FROM ") + table + " ORDER BY 1, 2"));
    }
    return all;
}
