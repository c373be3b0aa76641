/*
 * Shows the compile's questions as modal boxes that block until answered; only an explicit Yes or
 * acceptance returns true, so closing a box refuses.
 */
#include "CompileDialogBoxes.h"

#include "FormVignette.h"

#include <QApplication>
#include <QMessageBox>

bool CompileDialogBoxes::AskYesNo(const QString &question)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), question,
                    QMessageBox::Yes | QMessageBox::No, Owner);
    return box.exec() == QMessageBox::Yes;
}

bool CompileDialogBoxes::AcceptNonConformity()
{
    // Owned by the application, like the editor's other dialogs.
    return TFormConform::Accept(nullptr);
}
