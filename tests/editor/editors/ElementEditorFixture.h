#pragma once

#include "EditorFixture.h"
#include "TForm1.h"

#include <QByteArrayList>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>

// The configuration of EditorFixture in a main window with every element editor plugged in, and
// what the editors' tests share: statements on the database, the tree reloaded from it, the whole
// database as text, a write the database refuses, and an editor run with a script.
class ElementEditorFixture : public EditorFixture {
public:
    ElementEditorFixture() : EditorFixture(EditorParts::PagesAndEditors) {}
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildConfiguration()); }
    // The tree rebuilt from the database, which counts as saved.
    void Reload()
    {
        State().LoadConfiguration();
        State().SetSaved(true);
    }
    void Sql(const QByteArray &sql) { ASSERT_TRUE(State().Db().ExecuteSql(sql)) << sql.constData(); }
    // Every row of the database, for edits that must write nothing.
    std::string Snapshot() { return Data.AllRows().join('\n').toStdString(); }
    // The first column of the first row, through a separate attachment ("" when there is none).
    QByteArray One(const QByteArray &sql)
    {
        const QByteArrayList rows = Data.Rows(sql);
        return rows.isEmpty() ? QByteArray() : rows.first().split('|').first();
    }
    // Every update of the table's rows is refused from now on, with the engine's message.
    void RefuseUpdates(const QByteArray &table)
    {
        ASSERT_NO_FATAL_FAILURE(Sql("CREATE EXCEPTION refused_" + table + " 'refused for the test'"));
        ASSERT_NO_FATAL_FAILURE(Sql("CREATE TRIGGER refuse_" + table + " FOR " + table +
                                    " BEFORE UPDATE AS BEGIN EXCEPTION refused_" + table + "; END"));
    }

    // The database and the tree before an edit that must change nothing; the configuration then
    // counts as saved.
    struct Before {
        QByteArrayList Rows;
        QStringList Tree;
    };
    Before Take()
    {
        State().SetSaved(true);
        return {Data.AllRows(), TreeItems()};
    }
    void ExpectUnchanged(const Before &before)
    {
        EXPECT_EQ(Data.AllRows(), before.Rows);
        EXPECT_EQ(TreeItems(), before.Tree);
        EXPECT_TRUE(State().Saved);
        EXPECT_EQ(TreeDatabaseDifference(), QString());
    }

    // Opens the node's editor through the main window, with the script queued for the dialog it
    // runs: the dialog's picture is saved under the name, then the script drives it. Returns the
    // dialog's result, 0 while it is still open; a failure when no dialog of kind D opened.
    template <typename D>
    int RunEditor(TAdresse &node, const QString &picture, const std::function<void(D &)> &script)
    {
        int result = -1;
        bool ran = false;
        Ask.Dialogs.push_back([&](QDialog &dialog) {
            auto *editor = qobject_cast<D *>(&dialog);
            if (!editor) {
                ADD_FAILURE() << "another dialog opened: " << dialog.objectName().toStdString();
                return -1;
            }
            ran = true;
            SavePicture(*editor, picture);
            script(*editor);
            result = editor->isVisible() ? 0 : editor->result();
            return editor->result();
        });
        Window().OpenEditor(node);
        EXPECT_TRUE(ran) << "the editor did not open";
        return result;
    }
};
