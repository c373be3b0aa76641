/*
 * Gives each editor test a configuration built in the database, loaded into the tree and marked
 * saved. Tests take a snapshot, run an editor, then check that rows, tree and saved flag are
 * unchanged.
 */
#include "ElementEditorFixture.h"

#include "TForm1.h"

#include <QApplication>

#include <stdexcept>

namespace {

// One application for the whole program.
[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new EditorApplicationEnvironment);

} // namespace

void ElementEditorFixture::SetUp()
{
    BuildConfiguration();
    State().LoadConfiguration();
    State().SetSaved(true);
    // Cleared last, so prompts from the set-up don't count in the test.
    Ask.Clear();
}

void ElementEditorFixture::Execute(const QByteArray &sql)
{
    if (!State().Db().ExecuteSql(sql))
        throw std::runtime_error(("statement refused: " + sql).toStdString());
}

QByteArray ElementEditorFixture::One(const QByteArray &sql)
{
    const QByteArrayList rows = Data.Rows(sql);
    // Fields are separated by '|'; no row and an empty first field both give an empty result.
    return rows.isEmpty() ? QByteArray() : rows.first().split('|').first();
}

void ElementEditorFixture::RefuseUpdates(const QByteArray &table)
{
    Execute("CREATE EXCEPTION refused_" + table + " 'refused for the test'");
    Execute("CREATE TRIGGER refuse_" + table + " FOR " + table + " BEFORE UPDATE AS BEGIN EXCEPTION refused_" +
            table + "; END");
}

ElementEditorFixture::Snapshot ElementEditorFixture::Take()
{
    // Marked saved first, so a later change to the flag shows.
    State().SetSaved(true);
    return {Data.AllRows(), TreeItems()};
}

void ElementEditorFixture::ExpectUnchanged(const Snapshot &before)
{
    EXPECT_EQ(Data.AllRows(), before.Rows);
    EXPECT_EQ(TreeItems(), before.Tree);
    EXPECT_TRUE(State().Saved);
    EXPECT_EQ(TreeDatabaseDifference(), QString());
}
