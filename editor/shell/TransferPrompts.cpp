/*
 * Passes the transfer's questions and messages on to the shared prompts; in the acceptance dialog,
 * a result other than TFormConform::Yes counts as a refusal.
 */
#include "TransferPrompts.h"

#include "FormVignette.h"
#include "Prompts.h"

#include <QApplication>

bool TransferPrompts::AskYesNo(const QString &question)
{
    return Questions.AskYesNo(QApplication::activeWindow(), QApplication::applicationName(), question);
}

bool TransferPrompts::AcceptNonConformity()
{
    TFormConform dialog;
    return Questions.RunModal(dialog) == TFormConform::Yes;
}

void TransferPrompts::ShowMessage(const QString &text)
{
    Questions.Inform(QApplication::activeWindow(), QApplication::applicationName(), text, Prompts::Icon::Warning);
}
