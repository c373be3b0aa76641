#pragma once

#include "Classebd.h"
#include "RecordingMessages.h"
#include "TempDir.h"

#include <memory>

// A fresh copy of the built database and default configuration in a temporary data folder, and a
// FireBEmbed opened on it. The engine runs embedded with a lock folder of this process's own.
class DatabaseFixture {
public:
    DatabaseFixture();

    QString Folder() const { return Data.path(); }
    QString File(const QString &name) const { return Data.file(name); }
    QString DefaultScript() const { return Data.file(QStringLiteral("000.sql")); }

    // A database object on the copy; the default configuration loaded unless asked otherwise.
    FireBEmbed &Db() { return *Database; }
    RecordingMessages Messages;

    // Rows of a query, each row's columns joined by '|', for comparing database content.
    QByteArrayList Rows(const QByteArray &sql);
    // Every row of every table, table by table, in key order.
    QByteArrayList AllRows();

private:
    TempDir Data;
    std::unique_ptr<FireBEmbed> Database;
};

// The folder of the built programs and data files (build/bin).
QString BuildBinFolder();

// `count` project-file rows of table cmsi (identifiers from 100000 on), each logo 192 letters that
// do not pack: a load of them grows the database file by megabytes, as a full disk needs.
QByteArrayList RowsThatGrowTheDatabase(int count);

// Copies the built database and default configuration into the folder, readable and writable by
// their owner only, as a data folder holds them; false when a copy failed. A file there is replaced.
bool CopyBuiltDataFiles(const QString &folder);
