#pragma once

#include "DialogPrompts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;
class TFormListe;

// The editor's own prompts (DialogPrompts: Qt's message boxes, file dialogs, popup menus and the
// modal windows' own loops), answered from a script the way a user answers them: from a timer, the
// open box, dialog or menu is found (QApplication::activeModalWidget, activePopupWidget) and given
// a click or keys. Each kind of question takes the next answer of its queue, and every question is
// logged. A question with no answer left is logged as unexpected and refused (No, Cancel, Escape,
// dialog rejected); a prompt that never opens, or a dialog script that leaves its window open for
// long, is closed and reported; so nothing ever waits for a person.
//
// Two stand-ins remain where no real widget can answer on a test machine: the print dialog (no
// printer) and the desktop's document viewer. And a file dialog cannot return a name its file system
// refuses (a file to open that is gone, a folder that is gone), though the program meets such a name
// when the disk changes under the dialog: that name comes back without a dialog.
class ScriptedPrompts : public Prompts {
public:
    using DialogScript = std::function<int(QDialog &)>;
    // The entry to choose among the menu's actions, or none to close it.
    using MenuScript = std::function<QAction *(QMenu &)>;

    struct Entry {
        QString Kind; // inform, yesno, yesnocancel, open, save, print, modal, menu, document
        QString Text; // the message, the caption or the dialog's object name
        Icon BoxIcon = Icon::Information; // the icon of the box that was shown
        bool Hourglass = false;            // the busy cursor was over the prompt when it opened
        QString Folder{};                  // the folder a file dialog showed when it was answered
    };

    void Inform(QWidget *owner, const QString &title, const QString &text, Icon icon) override;
    bool AskYesNo(QWidget *owner, const QString &title, const QString &question) override;
    Answer AskYesNoCancel(QWidget *owner, const QString &title, const QString &question) override;
    QString OpenFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter) override;
    QString SaveFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter) override;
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
    // Chooses the entry of the menu with the text.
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

private:
    // While it lives, the answer to the prompt being asked is tried; it stops with it, answered or
    // not (a prompt that returns at once when the session ends).
    class Answering {
    public:
        explicit Answering(std::shared_ptr<bool> settled) : Settled(std::move(settled)) {}
        ~Answering() { *Settled = true; }
        Answering(const Answering &) = delete;
        Answering &operator=(const Answering &) = delete;

    private:
        std::shared_ptr<bool> Settled;
    };

    // Runs the step from the event loop until it has answered the prompt that opens next; a prompt
    // that never opens is reported (what) and whatever is open closed.
    [[nodiscard]] Answering AnswerWhenOpen(std::function<bool()> step, const QString &what);
    // Notes, on the last entry of the log, what the user sees as the prompt opens.
    void NoteOpened(int entry, const QMessageBox *box = nullptr);
    // Answers the message box with the text, once it is open, by clicking the button.
    [[nodiscard]] Answering ClickBoxButton(const QString &text, int button);
    // Types the name into the file dialog that opens next and presses Enter, accepting the question
    // to replace an existing file; an empty name cancels the dialog with Escape.
    [[nodiscard]] Answering AnswerFileDialog(const QString &name);

    DialogPrompts Real;
    // The answers' timers go with the prompts.
    QObject Context;
};

// Clicks an entry of the picker's list with QTest.
void ClickPickerEntry(TFormListe &picker, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The mouse events of a double click as Qt delivers them: press, release, double click, release.
void DoubleClick(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
