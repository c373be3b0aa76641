#pragma once

#include "Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class TFormListe;

// The editor's prompts answered from a script: each kind of question takes the next answer of its
// queue, and every question is logged. A question with no answer left is logged as unexpected and
// refused (No, Cancel, no file, not printed, dialog rejected), so nothing ever waits for a person.
// A modal dialog is shown (offscreen) while its script runs on it.
class ScriptedPrompts : public Prompts {
public:
    using DialogScript = std::function<int(QDialog &)>;
    using MenuScript = std::function<QAction *(QMenu &)>;

    struct Entry {
        QString Kind; // inform, yesno, yesnocancel, open, save, print, modal, menu, document
        QString Text; // the message, the caption or the dialog's object name
    };

    void Inform(QWidget *owner, const QString &title, const QString &text, Icon icon) override;
    bool AskYesNo(QWidget *owner, const QString &title, const QString &question) override;
    Answer AskYesNoCancel(QWidget *owner, const QString &title, const QString &question) override;
    QString OpenFileName(QWidget *owner, const QString &caption, const QString &filter) override;
    QString SaveFileName(QWidget *owner, const QString &caption, const QString &filter) override;
    bool ChoosePrinter(QWidget *owner, QPrinter &printer) override;
    int RunModal(QDialog &dialog) override;
    QAction *RunMenu(QMenu &menu, const QPoint &globalPos) override;
    bool OpenDocument(const QString &path) override;

    // The texts logged for one kind, in order.
    QStringList Texts(const QString &kind) const;
    void Clear() { Log.clear(); }

    // Scripts for dialogs: click the named button and return the dialog's result; reject.
    static DialogScript Click(const QString &buttonName);
    static DialogScript Rejected();
    // Clicks the picker's entries with the modifiers (Ctrl: then releases Ctrl).
    static DialogScript Pick(const QStringList &entries, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Picks the entry of the menu with the text.
    static MenuScript Choose(const QString &text);

    std::deque<bool> YesNo;
    std::deque<Answer> YesNoCancel;
    std::deque<QString> OpenNames;
    std::deque<QString> SaveNames;
    std::deque<bool> Printers;
    // Whether a viewer opens the next document; none left: it opens.
    std::deque<bool> Documents;
    // Where a chosen printer prints, as a PDF file; none: the printer as it was given.
    QString PrintFile;
    std::deque<DialogScript> Dialogs;
    std::deque<MenuScript> Menus;

    QList<Entry> Log;
    QStringList Unexpected;
};

// Clicks an entry of the picker's list with QTest.
void ClickPickerEntry(TFormListe &picker, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
