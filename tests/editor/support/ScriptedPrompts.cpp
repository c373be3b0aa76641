/*
 * Answers the program's prompts from queues that a test fills beforehand, while most of the real
 * dialogs still open. Such a prompt logs the call, takes its next answer, arms a timed step and
 * then calls Real, which blocks in the dialog's own event loop. That loop runs the step, which
 * finds the open dialog and answers it by mouse or key, so arming must come before the call. Where
 * a needed answer is missing, the prompt is noted in Unexpected and refused, so the test fails
 * without hanging.
 */
#include "ScriptedPrompts.h"

#include "ListeMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Leaves the answer untouched when the queue is empty, so the value the caller set beforehand
// serves as the default.
template <typename T> bool next(std::deque<T> &queue, T &answer)
{
    if (queue.empty())
        return false;
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

// About five seconds of tries for a prompt to open.
constexpr int kTries = 2500;
// 2500 waits of 2 ms make 5000 ms, plus the time the steps themselves take.
constexpr int kTryMs = 2;

// Closes the modal window or the popup that is open, refusing it.
void closeWhatIsOpen()
{
    // A popup can stand over a modal dialog, so it is looked for first; one call closes one of
    // them.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

// Runs the step from the event loop until it says it has answered: the prompt it answers opens in
// the call that follows the arming, and its own event loop runs the step. The step is never entered
// twice at once, though it may run nested event loops itself (an entry that opens a dialog). It
// stops once its prompt has returned (settled), answered or not, and with the context's end.
void answerWhenOpen(QObject *context, std::shared_ptr<const bool> settled, std::function<bool()> step,
                    std::function<void()> giveUp, int triesLeft = kTries)
{
    // The first try waits 0 ms and runs as soon as an event loop turns; the later ones wait 2 ms.
    // Qt drops the timer if the context is destroyed first.
    QTimer::singleShot(triesLeft == kTries ? 0 : kTryMs, context,
                       [context, settled = std::move(settled), step = std::move(step), giveUp = std::move(giveUp), triesLeft] {
                           // The flag is tested first, so a leftover step cannot answer a later
                           // prompt by mistake.
                           if (*settled || step())
                               return;
                           if (triesLeft <= 0) {
                               giveUp();
                               return;
                           }
                           // Armed only after the step has returned false, which is why a nested
                           // event loop inside the step cannot start it again.
                           answerWhenOpen(context, settled, step, giveUp, triesLeft - 1);
                       });
}

// The text must match too: with another box in front, the step keeps waiting instead of answering
// the wrong question.
QMessageBox *openBox(const QString &text)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text() == text ? box : nullptr;
}

Prompts::Icon iconOf(const QMessageBox &box)
{
    // Boxes with a question icon or none at all count as Information.
    switch (box.icon()) {
    case QMessageBox::Warning:
        return Prompts::Icon::Warning;
    case QMessageBox::Critical:
        return Prompts::Icon::Critical;
    default:
        return Prompts::Icon::Information;
    }
}

// Moves through the menu with the arrow keys to the entry and presses Enter, as a user does; no
// entry, or one the keys cannot reach: Escape.
void chooseByKeys(QMenu &menu, QAction *wanted)
{
    const QList<QAction *> actions = menu.actions();
    if (wanted && actions.contains(wanted)) {
        // The limit is one press more than there are entries, four for a menu of three, so the
        // loop ends even if the keys never land on the wanted entry.
        for (int i = 0; i <= actions.size() && menu.activeAction() != wanted; ++i)
            QTest::keyClick(&menu, Qt::Key_Down);
    }
    // Without this check, Enter would trigger whichever other entry the keys had stopped on.
    if (!wanted || menu.activeAction() != wanted) {
        QTest::keyClick(&menu, Qt::Key_Escape);
        return;
    }
    QTest::keyClick(&menu, Qt::Key_Return);
}

} // namespace

// Takes an index, not a reference, because Log can grow while a prompt is open. An index outside
// the log is ignored.
void ScriptedPrompts::NoteOpened(int entry, const QMessageBox *box)
{
    if (entry < 0 || entry >= Log.size())
        return;
    // Read while the prompt is open, to show whether the wait cursor was still set; the pointer is
    // null when no override is active.
    const QCursor *cursor = QGuiApplication::overrideCursor();
    Log[entry].Hourglass = cursor && cursor->shape() == Qt::WaitCursor;
    if (box)
        Log[entry].BoxIcon = iconOf(*box);
}

// The flag is shared between the armed step and the returned Answering, which the caller keeps
// until its prompt has returned. If the tries run out, whatever is open gets closed, so that the
// blocked call can return and the test can report the failure.
ScriptedPrompts::Answering ScriptedPrompts::AnswerWhenOpen(std::function<bool()> step, const QString &what)
{
    auto settled = std::make_shared<bool>(false);
    answerWhenOpen(&Context, settled, std::move(step), [this, what] {
        Unexpected.append(what + QStringLiteral(" never opened"));
        closeWhatIsOpen();
    });
    return Answering(settled);
}

ScriptedPrompts::Answering ScriptedPrompts::ClickBoxButton(const QString &text, int button)
{
    // The caller has just logged its prompt, so the last entry is the right one. The index is
    // taken now because nested prompts may append more before the step runs.
    const int at = Log.size() - 1;
    return AnswerWhenOpen(
        [this, text, button, at] {
            QMessageBox *box = openBox(text);
            if (!box)
                return false;
            NoteOpened(at, box);
            QAbstractButton *chosen = box->button(static_cast<QMessageBox::StandardButton>(button));
            if (!chosen) {
                Unexpected.append(QStringLiteral("no such button in: ") + text);
                // Refused and reported as answered, since trying again would not make the button
                // appear.
                box->reject();
                return true;
            }
            QTest::mouseClick(chosen, Qt::LeftButton);
            return true;
        },
        QStringLiteral("box: ") + text);
}

// An empty name cancels the dialog with Escape; any other is typed into the name field and
// confirmed with Return.
ScriptedPrompts::Answering ScriptedPrompts::AnswerFileDialog(const QString &name)
{
    const int at = Log.size() - 1;
    return AnswerWhenOpen(
        [this, name, at] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return false;
            NoteOpened(at);
            if (at >= 0 && at < Log.size())
                Log[at].Folder = dialog->directory().absolutePath();
            if (name.isEmpty()) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return true;
            }
            // The object name Qt gives the field in its own dialog, so the lookup depends on that
            // dialog being used.
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!edit) {
                Unexpected.append(QStringLiteral("a file dialog without its name field"));
                dialog->reject();
                return true;
            }
            // The question to replace an existing file, if it comes, is accepted: the name was chosen.
            QPointer<QFileDialog> open(dialog);
            // Must be armed before Return is pressed, because the replace question would block
            // inside that key press. Its flag is never set; it stops when the file dialog has gone
            // or is hidden. The question is optional, so giving up reports nothing.
            answerWhenOpen(
                &Context, std::make_shared<bool>(false),
                [open] {
                    if (!open || !open->isVisible())
                        return true;
                    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                    // Only a box belonging to this file dialog is accepted; any other is left
                    // alone.
                    if (!box || box->parent() != open)
                        return false;
                    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
                    return true;
                },
                [] {});
            edit->setFocus();
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            // Still visible after Return means the name was not accepted, so the dialog is
            // cancelled to let the prompt return.
            if (open && open->isVisible()) {
                Unexpected.append(QStringLiteral("the file dialog refused: ") + name);
                open->reject();
            }
            return true;
        },
        QStringLiteral("file dialog: ") + name);
}

// Needs no scripted answer: OK is the only reply, and the call can be checked afterwards in Log.
void ScriptedPrompts::Inform(QWidget *owner, const QString &title, const QString &text, Icon icon)
{
    Log.append({QStringLiteral("inform"), text});
    const Answering answering = ClickBoxButton(text, QMessageBox::Ok);
    Real.Inform(owner, title, text, icon);
}

// Without a scripted answer it clicks No. The result comes from the real box, not from the queue,
// so the path from button to return value is tested too.
bool ScriptedPrompts::AskYesNo(QWidget *owner, const QString &title, const QString &question)
{
    Log.append({QStringLiteral("yesno"), question});
    bool answer = false;
    if (!next(YesNo, answer))
        Unexpected.append(QStringLiteral("yesno: ") + question);
    const Answering answering = ClickBoxButton(question, answer ? QMessageBox::Yes : QMessageBox::No);
    return Real.AskYesNo(owner, title, question);
}

// Works like AskYesNo, with Cancel as the reply when nothing is scripted.
Prompts::Answer ScriptedPrompts::AskYesNoCancel(QWidget *owner, const QString &title, const QString &question)
{
    Log.append({QStringLiteral("yesnocancel"), question});
    Answer answer = Answer::Cancel;
    if (!next(YesNoCancel, answer))
        Unexpected.append(QStringLiteral("yesnocancel: ") + question);
    const int button = answer == Answer::Yes ? QMessageBox::Yes : answer == Answer::No ? QMessageBox::No : QMessageBox::Cancel;
    const Answering answering = ClickBoxButton(question, button);
    return Real.AskYesNoCancel(owner, title, question);
}

// A name that is not an existing file is returned without opening the dialog, so the log entry
// then gets no folder or cursor state.
QString ScriptedPrompts::OpenFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
{
    Log.append({QStringLiteral("open"), caption + QLatin1Char('|') + filter});
    QString name;
    if (!next(OpenNames, name))
        Unexpected.append(QStringLiteral("open: ") + caption);
    // A file that went away while the dialog was open.
    if (!name.isEmpty() && !QFileInfo(name).isFile())
        return name;
    const Answering answering = AnswerFileDialog(name);
    return Real.OpenFileName(owner, caption, folder, filter);
}

// Only the folder has to exist, as the file may be new. If it exists already, the replace question
// is accepted by the step in AnswerFileDialog.
QString ScriptedPrompts::SaveFileName(QWidget *owner, const QString &caption, const QString &folder, const QString &filter)
{
    Log.append({QStringLiteral("save"), caption + QLatin1Char('|') + filter});
    QString name;
    if (!next(SaveNames, name))
        Unexpected.append(QStringLiteral("save: ") + caption);
    // A folder that went away while the dialog was open.
    if (!name.isEmpty() && !QFileInfo(name).absoluteDir().exists())
        return name;
    const Answering answering = AnswerFileDialog(name);
    return Real.SaveFileName(owner, caption, folder, filter);
}

// Opens no dialog. With a yes and a PrintFile set, the output goes to that file as PDF; otherwise
// the printer is left as it came.
bool ScriptedPrompts::ChoosePrinter(QWidget *, QPrinter &printer)
{
    Log.append({QStringLiteral("print"), QString()});
    bool answer = false;
    if (!next(Printers, answer))
        Unexpected.append(QStringLiteral("print"));
    if (answer && !PrintFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile);
    }
    return answer;
}

int ScriptedPrompts::RunModal(QDialog &dialog)
{
    Log.append({QStringLiteral("modal"), dialog.objectName()});
    DialogScript script;
    if (!next(Dialogs, script))
        Unexpected.append(QStringLiteral("modal: ") + dialog.objectName());
    // The script may close or even delete the dialog, so it is reached through a guarded pointer.
    QPointer<QDialog> open(&dialog);
    const int at = Log.size() - 1;
    const Answering answering = AnswerWhenOpen(
        [this, open, script, at] {
            // Waits for this very dialog to be the active modal one, not just any dialog.
            if (!open || QApplication::activeModalWidget() != open)
                return false;
            NoteOpened(at);
            // An empty script, left by an empty queue, rejects the dialog.
            const int result = script ? script(*open) : int(QDialog::Rejected);
            // A script that leaves its dialog open ends it with its result.
            if (open && open->isVisible())
                open->done(result);
            return true;
        },
        QStringLiteral("dialog: ") + dialog.objectName());
    return Real.RunModal(dialog);
}

// With no script, or a script that returns null, the menu is left with Escape. The chosen action
// may open a dialog of its own while the step is still running.
QAction *ScriptedPrompts::RunMenu(QMenu &menu, const QPoint &globalPos)
{
    Log.append({QStringLiteral("menu"), menu.objectName()});
    MenuScript script;
    if (!next(Menus, script))
        Unexpected.append(QStringLiteral("menu: ") + menu.objectName());
    QPointer<QMenu> open(&menu);
    const int at = Log.size() - 1;
    const Answering answering = AnswerWhenOpen(
        [this, open, script, at] {
            if (!open || QApplication::activePopupWidget() != open)
                return false;
            NoteOpened(at);
            chooseByKeys(*open, script ? script(*open) : nullptr);
            return true;
        },
        QStringLiteral("menu: ") + menu.objectName());
    return Real.RunMenu(menu, globalPos);
}

// Opens nothing and reports success unless a queued answer says otherwise, so an empty queue is
// not noted as unexpected.
bool ScriptedPrompts::OpenDocument(const QString &path)
{
    Log.append({QStringLiteral("document"), path});
    bool opened = true;
    next(Documents, opened);
    return opened;
}

// Keeps the order of the calls: after a yesno, an inform and another yesno, asking for "yesno"
// gives the two questions.
QStringList ScriptedPrompts::Texts(const QString &kind) const
{
    QStringList texts;
    for (const Entry &entry : Log) {
        if (entry.Kind == kind)
            texts.append(entry.Text);
    }
    return texts;
}

ScriptedPrompts::DialogScript ScriptedPrompts::Click(const QString &buttonName)
{
    return [buttonName](QDialog &dialog) {
        auto *button = dialog.findChild<QAbstractButton *>(buttonName);
        // -1 is neither Accepted nor Rejected. RunModal's step then ends the still open dialog
        // with it, so a wrong button name shows in the result.
        if (!button)
            return -1;
        QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    };
}

// Queue this for a refusal the test expects; an empty queue also refuses but is noted in
// Unexpected.
ScriptedPrompts::DialogScript ScriptedPrompts::Rejected()
{
    return [](QDialog &dialog) {
        dialog.reject();
        return dialog.result();
    };
}

ScriptedPrompts::DialogScript ScriptedPrompts::Pick(const QStringList &entries, Qt::KeyboardModifiers modifiers)
{
    return [entries, modifiers](QDialog &dialog) {
        auto *picker = qobject_cast<TFormListe *>(&dialog);
        if (!picker)
            return -1;
        for (const QString &entry : entries)
            ClickPickerEntry(*picker, entry, modifiers);
        // The clicks carry the modifier only as a flag and send no key events, so the release is
        // sent separately, once, after the last entry.
        if (modifiers & Qt::ControlModifier)
            QTest::keyRelease(picker->List(), Qt::Key_Control);
        return dialog.result();
    };
}

// The text must match exactly, including any mnemonic ampersand. The first match wins; with none,
// null makes RunMenu press Escape.
ScriptedPrompts::MenuScript ScriptedPrompts::Choose(const QString &text)
{
    return [text](QMenu &menu) -> QAction * {
        for (QAction *action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };
}

// Does nothing if no entry has exactly this text; with duplicates, the first is clicked.
void ClickPickerEntry(TFormListe &picker, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QListWidget *list = picker.List();
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    // Scrolled into view first, since the rectangle below is in viewport coordinates and a click
    // outside the viewport would miss the entry.
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
}

void DoubleClick(QWidget *widget, const QPoint &pos, Qt::MouseButton button)
{
    // Handlers may delete the widget at any of these events, so the pointer is tested again before
    // each one that follows.
    QPointer<QWidget> target(widget);
    QTest::mousePress(widget, button, {}, pos);
    if (target)
        QTest::mouseRelease(widget, button, {}, pos);
    // QTest::mouseDClick sends the double click event alone, as Qt does after the first release.
    if (target)
        QTest::mouseDClick(widget, button, {}, pos);
    if (target)
        QTest::mouseRelease(widget, button, {}, pos);
}
