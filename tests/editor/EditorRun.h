#pragma once

#include "EditorFixture.h"

#include <QDialog>

#include <functional>

// Opens the node's editor through the main window, with the script queued for the dialog it runs:
// the dialog's picture is saved under the name, then the script drives it. Returns the dialog's
// result, 0 while it is still open; a failure when no dialog of kind D opened.
template <typename D>
int RunEditor(MainForm &window, ScriptedPrompts &ask, TAdresse &node, const QString &picture,
              const std::function<void(D &)> &script)
{
    int result = -1;
    bool ran = false;
    ask.Dialogs.push_back([&](QDialog &dialog) {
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
    window.OpenEditor(node);
    EXPECT_TRUE(ran) << "the editor did not open";
    return result;
}
