/*
 * Turns the editor's questions into blocking Qt windows and their results into plain values.
 * Message boxes, the save dialog and the print dialog live on the stack, so they are gone when the
 * call returns. RunModal and RunMenu run objects that the caller keeps, and OpenDocument hands the
 * file over to the desktop.
 */
#include "DialogPrompts.h"

#include "FileDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

QMessageBox::Icon boxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// The extension of the filter's first pattern: "slv" for "Fichier de configuration (*.slv)".
QString filterExtension(const QString &filter)
{
    const int star = filter.indexOf(QLatin1String("*."));
    if (star < 0)
        return QString();
    int end = star + 2;
    while (end < filter.size() && filter.at(end).isLetterOrNumber())
        ++end;
    // In "Fichier de configuration (*.slv)" the star is at 26, the scan runs from 28 to the
    // bracket at 31, and mid(28, 3) gives "slv". For "*.*" the scan stops at once and the result
    // is empty, so no suffix is added.
    return filter.mid(star + 2, end - star - 2);
}

} // namespace

void DialogPrompts::Inform(QWidget *owner, const QString &title, const QString &text, Icon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, owner);
    box.exec();
}

bool DialogPrompts::AskYesNo(QWidget *owner, const QString &title, const QString &question)
{
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Yes | QMessageBox::No, owner);
    // A box closed without an answer does not return Yes, so it counts as a refusal.
    return box.exec() == QMessageBox::Yes;
}

Prompts::Answer DialogPrompts::AskYesNoCancel(QWidget *owner, const QString &title, const QString &question)
{
    QMessageBox box(QMessageBox::Warning, title, question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    // Escape and the title bar's close button report this button, so a dismissed box ends in the
    // default case as Cancel.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString DialogPrompts::OpenFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
{
    return FileDialog::OpenFile(owner, caption, folder, filter);
}

QString DialogPrompts::SaveFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
{
    FileDialog dialog(owner, caption, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without the extension is the file that the caller then writes, with the
    // filter's extension: the dialog asks before replacing that one, not the file of the bare name.
    dialog.setDefaultSuffix(filterExtension(filter));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, the same result as a cancelled dialog.
    return dialog.selectedFiles().value(0);
}

bool DialogPrompts::ChoosePrinter(QWidget *owner, QPrinter &printer)
{
    // The dialog works on the caller's printer itself, so the accepted settings are already in it
    // on return.
    QPrintDialog dialog(&printer, owner);
    return dialog.exec() == QDialog::Accepted;
}

int DialogPrompts::RunModal(QDialog &dialog)
{
    return dialog.exec();
}

QAction *DialogPrompts::RunMenu(QMenu &menu, const QPoint &globalPos)
{
    // Null when the menu is closed without a choice.
    return menu.exec(globalPos);
}

bool DialogPrompts::OpenDocument(const QString &path)
{
    // True means that the desktop took the request, not that a viewer managed to show the
    // document.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
