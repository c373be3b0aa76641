#pragma once

#include <QString>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QPrinter;
class QWidget;

// Every question the editor puts to the user goes through here: message boxes, file dialogs, the
// print dialog, popup menus and every modal window (pickers, start screen, editors). The program
// answers with real dialogs (DialogPrompts); tests answer from a script, so nothing waits for a
// person. The owner may be none.
class Prompts {
public:
    enum class Icon { Information, Warning, Critical };
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompts() = default;

    // A box with one OK button.
    virtual void Inform(QWidget *owner, const QString &title, const QString &text, Icon icon) = 0;
    // A warning box with Yes and No; true on Yes.
    virtual bool AskYesNo(QWidget *owner, const QString &title, const QString &question) = 0;
    // A warning box with Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer AskYesNoCancel(QWidget *owner, const QString &title, const QString &question) = 0;

    // The chosen path, or an empty text when the dialog was cancelled. The dialog opens in the
    // folder given.
    virtual QString OpenFileName(QWidget *owner, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    virtual QString SaveFileName(QWidget *owner, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // The print dialog on the given printer; true when the user chose to print.
    virtual bool ChoosePrinter(QWidget *owner, QPrinter &printer) = 0;

    // Runs a dialog modally and returns its result code.
    virtual int RunModal(QDialog &dialog) = 0;
    // Opens a popup menu at a screen position; the chosen entry has fired once, by the menu, when
    // this returns it. None: the menu was closed without a choice.
    virtual QAction *RunMenu(QMenu &menu, const QPoint &globalPos) = 0;

    // Opens a document (the help) with the desktop's viewer; false when no viewer took it.
    virtual bool OpenDocument(const QString &path) = 0;
};
