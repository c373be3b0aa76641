#pragma once

#include "DialogPrompts.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

// The editor's real prompts, answered from a timer as a user answers them: every modal window met
// is noted, with whether the hourglass was over it; a message box also with its icon and text,
// then its OK button is clicked; any other modal window goes once to OnDialog, which queues what it
// does there (it runs inside the timer), or is rejected. Only the save dialog is skipped: its
// answer is SaveName.
class RealBoxes : public DialogPrompts {
public:
    struct Met {
        QString Kind; // the window's class
        QString Text; // a box's text
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        bool Hourglass = false;
    };

    RealBoxes()
    {
        Driver.setInterval(5);
        QObject::connect(&Driver, &QTimer::timeout, &Driver, [this] { Answer(); });
        Driver.start();
    }

    QString SaveFileName(QWidget *, const QString &, const QString &) override { return SaveName; }

    QList<QMessageBox::Icon> Icons() const
    {
        QList<QMessageBox::Icon> icons;
        for (const Met &met : Seen)
            if (met.Kind == QLatin1String("QMessageBox"))
                icons.append(met.Icon);
        return icons;
    }

    std::function<void(QDialog &)> OnDialog;
    QString SaveName;
    QList<Met> Seen;

private:
    void Answer()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || Handled.contains(dialog))
            return;
        Handled.append(dialog);
        const QCursor *cursor = QGuiApplication::overrideCursor();
        Met met{QString::fromLatin1(dialog->metaObject()->className()), {}, QMessageBox::NoIcon,
                cursor && cursor->shape() == Qt::WaitCursor};
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            met.Text = box->text();
            met.Icon = box->icon();
            Seen.append(met);
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return;
        }
        Seen.append(met);
        if (OnDialog)
            OnDialog(*dialog);
        else
            dialog->reject();
    }

    QTimer Driver;
    QList<QPointer<QDialog>> Handled;
};
