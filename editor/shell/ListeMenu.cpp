/*
 * Builds a small modal picker around one list widget and turns its raw mouse and key releases into
 * a finished choice. Row 0 is the title; entries are appended below it by the caller. An event
 * filter routes releases to the mouse and key handlers, which share ClickState: 1 keeps a
 * selection open, 2 ends it. Both end in Finish, which closes with result 1 whether or not
 * something was picked, so the caller has to look at the picked lists.
 */
#include "ListeMenu.h"

#include "TexteMulti.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

TFormListe::TFormListe(QWidget *owner, bool zoneMode, const QString &caption)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ListeAdresse(new QListWidget(this)), Zones(zoneMode)
{
    setObjectName(QStringLiteral("TFormListe"));
    setWindowTitle(caption);
    QFont small = font();
    small.setPixelSize(13);
    setFont(small);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListeAdresse);
    ListeAdresse->setObjectName(QStringLiteral("ListeAdresse"));
    ListeAdresse->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListeAdresse->setUniformItemSizes(true);
    QPalette palette = ListeAdresse->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, QColor(0, 0, 64));
    ListeAdresse->setPalette(palette);
    // Mouse events reach the viewport and key events the list itself, so the filter sits on both.
    ListeAdresse->viewport()->installEventFilter(this);
    ListeAdresse->installEventFilter(this);

    auto *title = new QListWidgetItem(TexteMulti(24), ListeAdresse);
    title->setSizeHint(QSize(0, kEntryHeight));
    ListeAdresse->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    ListeAdresse->setFocus();
    resize(kWidth, kEntryHeight * 2 + 35);
}

void TFormListe::AddEntry(const QString &text)
{
    auto *item = new QListWidgetItem(text, ListeAdresse);
    item->setSizeHint(QSize(0, kEntryHeight));
}

void TFormListe::SetHeightFor(int candidates)
{
    // The title takes a row of its own: 9 candidates give 10 rows and a height of 16 * 10 + 35 =
    // 195. From 10 candidates on the height stays at 11 rows, 211, and the list scrolls.
    const int rows = candidates > 9 ? 11 : candidates + 1;
    resize(kWidth, kEntryHeight * rows + 35);
}

bool TFormListe::TitleSelected() const
{
    const QListWidgetItem *title = ListeAdresse->item(0);
    return title && title->isSelected();
}

void TFormListe::CollectSelection()
{
    // Starts below the title and goes by row, so the picks come in list order, not click order.
    // Picks are appended to what is already there.
    for (int row = 1; row < ListeAdresse->count(); ++row) {
        const QListWidgetItem *entry = ListeAdresse->item(row);
        if (!entry->isSelected())
            continue;
        if (Zones) {
            ZoneTexts.append(entry->text());
        } else {
            bool ok = false;
            const int n = entry->text().toInt(&ok);
            if (ok)
                Numbers.append(n);
        }
    }
}

void TFormListe::ListeAdresseMouseUp(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier) {
        // The first Shift-click brings the state from 0 to 1 and waits; the second brings it to 2
        // and takes the range. After a Ctrl-click, one Shift-click is enough.
        ++ClickState;
        if (!TitleSelected() && ClickState > 1)
            CollectSelection();
    } else if (modifiers & Qt::ControlModifier) {
        ClickState = 1;
    } else {
        ClickState = 2;
        if (!TitleSelected())
            CollectSelection();
    }
    // A Shift range or Ctrl-click that takes in the title also counts as no choice: the picks are
    // emptied and the state forced to 2 to close.
    if (TitleSelected()) {
        Numbers.clear();
        ZoneTexts.clear();
        ClickState = 2;
    }
    // State 1 gives 0 and leaves the picker open; state 2 gives 1 and closes it.
    Finish(ClickState - 1);
}

void TFormListe::ListeAdresseKeyUp(int key)
{
    if (key == Qt::Key_Control && !TitleSelected())
        CollectSelection();
    Finish(1);
}

void TFormListe::Finish(int state)
{
    if (state >= 1)
        done(1);
}

bool TFormListe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListeAdresse->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A first Shift-click starts its range at the clicked entry, never at the title line.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QListWidgetItem *clicked = ListeAdresse->itemAt(mouse->position().toPoint());
        if ((mouse->modifiers() & Qt::ShiftModifier) && clicked && ListeAdresse->selectedItems().isEmpty())
            ListeAdresse->setCurrentItem(clicked, QItemSelectionModel::NoUpdate);
        return false;
    }
    if (watched == ListeAdresse->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The list updates its selection first, as it does for a click.
        ListeAdresse->viewport()->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        ListeAdresse->viewport()->installEventFilter(this);
        ListeAdresseMouseUp(static_cast<QMouseEvent *>(event)->modifiers());
        // The list has already had this release, so it must not be delivered again.
        return true;
    }
    if (watched == ListeAdresse && event->type() == QEvent::KeyPress) {
        PressedHere.insert(static_cast<QKeyEvent *>(event)->key());
        return false;
    }
    if (watched == ListeAdresse && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key pressed before the picker opened (the Enter that chose the popup's add entry) is
        // no answer, unless it is the Ctrl or Shift of a selection begun here.
        const bool answer = PressedHere.contains(key->key()) || ClickState == 1;
        // A held key sends repeated releases; only the real one counts.
        if (!key->isAutoRepeat() && answer)
            ListeAdresseKeyUp(key->key());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
