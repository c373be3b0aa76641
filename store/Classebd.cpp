#include "Classebd.h"

#include "DatabaseSettings.h"
#include "MessageSink.h"
#include "fb/Database.h"
#include "fb/Error.h"
#include "OperationRun.h"
#include "UserTables.h"


FireBEmbed::FireBEmbed(MessageSink &messages, const QString &folder)
    : Messages(messages), ProgramFolder(folder)
{
    if (!ProgramFolder.endsWith(QLatin1Char('/')))
        ProgramFolder += QLatin1Char('/');
    auto db = std::make_unique<fb::Database>();
    try {
        db->Connect((ProgramFolder + QLatin1String(kDatabaseFileName)).toUtf8(), "SYSDBA",
                    DatabasePassword());
    } catch (const fb::Error &e) {
        LastTrouble = e.Kind();
        // Whatever the engine's reason, the installer learns first that the editor has no database.
        Report(e.Kind() == fb::Trouble::Other
                   ? QStringLiteral("La base de données de travail de SolvanePc n'a pas pu être ouverte.\n\n") +
                         fb::IntroducedEngineText(e.EngineText())
                   : e.Message());
        return;
    }
    Db = std::move(db);
    Tr = std::make_unique<fb::Transaction>(*Db);
    IsConnected = true;
}

FireBEmbed::~FireBEmbed()
{
    // The transaction goes before the attachment it belongs to; a started one is rolled back.
    Tr.reset();
    Db.reset();
}

void FireBEmbed::Report(const QString &message)
{
    Messages.ShowMessage(message);
}

void FireBEmbed::Report(const fb::Error &error)
{
    LastTrouble = error.Kind();
    if (HeldErrors) {
        HeldErrors->push_back(error);
        return;
    }
    Report(error.Message());
}

FireBEmbed::Batch::Batch(FireBEmbed &db)
    : Db(db)
{
    if (Db.BatchDepth++ > 0)
        return;
    Db.BatchFailed = false;
    if (!Db.IsConnected) {
        Db.BatchFailed = true;
        return;
    }
    try {
        Db.Tr->Start();
    } catch (const fb::Error &e) {
        Db.BatchFailed = true;
        Db.Report(e);
    }
}

FireBEmbed::Batch::~Batch()
{
    if (!Open)
        return;
    Db.BatchFailed = true; // abandoned: nothing of it may land
    Commit();
}

bool FireBEmbed::Batch::Failed() const
{
    return Db.BatchFailed;
}

bool FireBEmbed::Batch::Commit()
{
    if (!Open)
        return !Db.BatchFailed;
    Open = false;
    if (--Db.BatchDepth > 0)
        return !Db.BatchFailed; // the outermost batch decides
    return Db.CommitOrRollback(!Db.BatchFailed);
}

bool FireBEmbed::CommitOrRollback(bool commit)
{
    if (!IsConnected)
        return false;
    try {
        if (commit) {
            Tr->Commit();
            return true;
        }
        Tr->Rollback();
    } catch (const fb::Error &e) {
        Report(e);
        try {
            Tr->Rollback();
        } catch (const fb::Error &) {
            // Already reported; the engine ends the transaction with the attachment.
        }
    }
    return false;
}

// A commit that fails leaves its transaction started with every change in it: rolled back here, or
// those changes would land with the next operation's commit, or make that commit fail again.
void FireBEmbed::CommitOrUndo()
{
    try {
        Tr->Commit();
    } catch (const fb::Error &) {
        try {
            Tr->Rollback();
        } catch (const fb::Error &) {
            // The commit's error is the one to report.
        }
        throw;
    }
}

bool FireBEmbed::ExecuteSql(const QByteArray &sql, const SqlParams &params)
{
    return Run([&](fb::Statement &st) { st.Execute(sql, params); });
}

bool FireBEmbed::ExecuteInOpenTransaction(const QByteArray &sql, const SqlParams &params)
{
    return Run([&](fb::Statement &st) { st.Execute(sql, params); }, false);
}

int FireBEmbed::SelectInteger(const QByteArray &sql, const SqlParams &params)
{
    int value = -1;
    const bool ok = Run([&](fb::Statement &st) {
        st.Execute(sql, params);
        while (st.Fetch()) {
            if (const auto v = st.Int(1))
                value = *v; // a NULL row keeps the value before it: MAX of nothing gives -1
        }
    });
    return ok ? value : -1;
}

QByteArray FireBEmbed::SelectText(const QByteArray &sql, const SqlParams &params)
{
    QByteArray value;
    const bool ok = Run([&](fb::Statement &st) {
        st.Execute(sql, params);
        while (st.Fetch())
            value = st.Text(1).value_or(QByteArray());
    });
    return ok ? value : QByteArray();
}

int FireBEmbed::SelectTextList(const QByteArray &sql, const SqlParams &params, QByteArrayList &list)
{
    list.clear();
    int rows = 0;
    const bool ok = Run([&](fb::Statement &st) {
        st.Execute(sql, params);
        while (st.Fetch()) {
            list.append(st.Text(1).value_or(QByteArray()));
            ++rows;
        }
    });
    if (!ok)
        list.clear();
    return ok && rows > 0 ? rows : -1;
}

int FireBEmbed::SelectIntegerList(const QByteArray &sql, const SqlParams &params, TListe &list)
{
    list.Clear();
    int rows = 0;
    const bool ok = Run([&](fb::Statement &st) {
        st.Execute(sql, params);
        while (st.Fetch()) {
            list.Add(st.Int(1).value_or(0));
            ++rows;
        }
    });
    return ok && rows > 0 ? rows : -1; // after an error the list keeps what was read
}

bool FireBEmbed::ListUserTables(QByteArrayList &list)
{
    list.clear();
    return Run([&](fb::Statement &st) { list = ReadUserTables(st); });
}
