#pragma once

#include "Prompts.h"

// The editor's prompts as real modal windows: message boxes, Qt's own file dialogs in French
// (FileDialog), the print dialog, the dialog's own event loop, and the desktop's document viewer.
class DialogPrompts : public Prompts {
public:
    void Inform(QWidget *owner, const QString &title, const QString &text, Icon icon) override;
    bool AskYesNo(QWidget *owner, const QString &title, const QString &question) override;
    Answer AskYesNoCancel(QWidget *owner, const QString &title, const QString &question) override;
    QString OpenFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter) override;
    QString SaveFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter) override;
    bool ChoosePrinter(QWidget *owner, QPrinter &printer) override;
    int RunModal(QDialog &dialog) override;
    QAction *RunMenu(QMenu &menu, const QPoint &globalPos) override;
    bool OpenDocument(const QString &path) override;
};
