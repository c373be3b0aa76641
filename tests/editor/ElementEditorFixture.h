#pragma once

#include "EditorFixture.h"
#include "FunctionAndCmsiEditors.h"
#include "TForm1.h"

#include <QDialog>

#include <functional>
#include <string>

// The configuration of EditorFixture in a main window with the function and CMSI editors plugged
// in, and what the editors' tests share: statements on the database, the tree reloaded from it,
// the whole database as text, and an editor run with a script.
class ElementEditorFixture : public EditorFixture {
public:
    void SetUp() override
    {
        BuildConfiguration();
        RegisterFunctionAndCmsiEditors(Window());
    }
    // The tree rebuilt from the database, which counts as saved.
    void Reload()
    {
        State().LoadConfiguration();
        State().SetSaved(true);
    }
    void Sql(const QByteArray &sql) { ASSERT_TRUE(State().Db().ExecuteSql(sql)) << sql.constData(); }
    // Every row of the database, for edits that must write nothing.
    std::string Snapshot() { return Data.AllRows().join('\n').toStdString(); }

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
