#include "ScriptedPrompts.h"

#include "ListeMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPrinter>
#include <QTest>

namespace {

template <typename T> bool next(std::deque<T> &queue, T &answer)
{
    if (queue.empty())
        return false;
    answer = std::move(queue.front());
    queue.pop_front();
    return true;
}

} // namespace

void ScriptedPrompts::Inform(QWidget *, const QString &, const QString &text, Icon)
{
    Log.append({QStringLiteral("inform"), text});
}

bool ScriptedPrompts::AskYesNo(QWidget *, const QString &, const QString &question)
{
    Log.append({QStringLiteral("yesno"), question});
    bool answer = false;
    if (!next(YesNo, answer))
        Unexpected.append(QStringLiteral("yesno: ") + question);
    return answer;
}

Prompts::Answer ScriptedPrompts::AskYesNoCancel(QWidget *, const QString &, const QString &question)
{
    Log.append({QStringLiteral("yesnocancel"), question});
    Answer answer = Answer::Cancel;
    if (!next(YesNoCancel, answer))
        Unexpected.append(QStringLiteral("yesnocancel: ") + question);
    return answer;
}

QString ScriptedPrompts::OpenFileName(QWidget *, const QString &caption, const QString &filter)
{
    Log.append({QStringLiteral("open"), caption + QLatin1Char('|') + filter});
    QString name;
    if (!next(OpenNames, name))
        Unexpected.append(QStringLiteral("open: ") + caption);
    return name;
}

QString ScriptedPrompts::SaveFileName(QWidget *, const QString &caption, const QString &filter)
{
    Log.append({QStringLiteral("save"), caption + QLatin1Char('|') + filter});
    QString name;
    if (!next(SaveNames, name))
        Unexpected.append(QStringLiteral("save: ") + caption);
    return name;
}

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
    if (!next(Dialogs, script)) {
        Unexpected.append(QStringLiteral("modal: ") + dialog.objectName());
        return QDialog::Rejected;
    }
    dialog.setResult(0);
    dialog.show();
    QApplication::processEvents();
    const int result = script(dialog);
    dialog.hide();
    return result;
}

QAction *ScriptedPrompts::RunMenu(QMenu &menu, const QPoint &)
{
    Log.append({QStringLiteral("menu"), menu.objectName()});
    MenuScript script;
    if (!next(Menus, script)) {
        Unexpected.append(QStringLiteral("menu: ") + menu.objectName());
        return nullptr;
    }
    return script(menu);
}

bool ScriptedPrompts::OpenDocument(const QString &path)
{
    Log.append({QStringLiteral("document"), path});
    bool opened = true;
    next(Documents, opened);
    return opened;
}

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
        if (!button)
            return -1;
        QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    };
}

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
        if (modifiers & Qt::ControlModifier)
            QTest::keyRelease(picker->List(), Qt::Key_Control);
        return dialog.result();
    };
}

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

void ClickPickerEntry(TFormListe &picker, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QListWidget *list = picker.List();
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    list->scrollToItem(found.first());
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
}
