/*
 * Drives real file dialogs without a person. SaveFileName() and OpenFileName() block in a modal
 * event loop, so each test first queues zero-delay timers that run inside that loop, find the
 * active modal widget and act on it; the results are checked once the call returns. The timers are
 * bound to a local guard object, whose destruction cancels those still pending.
 */
#include "DialogPrompts.h"
#include "EditorFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

// Closes every dialog still open: a test never waits for a person.
void closeDialogsLater(QObject &guard)
{
    // With guard as its context, the ten-second timer dies with it and cannot close the dialogs of
    // a later case.
    QTimer::singleShot(10000, &guard, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget))
                dialog->reject();
        }
    });
}

TEST(DialogPromptsTest, SavingUnderAFilesNameWithoutItsExtensionAsksBeforeReplacingIt)
{
    struct Case {
        const char *filter;
        const char *existing;
        const char *typed;
    };
    // Each typed name lacks the extension that would make it the existing file: "site" under *.slv
    // stands for site.slv.
    const Case cases[] = {
        {"Fichier de configuration (*.slv)", "site.slv", "site"},
        {"Fichier texte (*.txt)", "rapport.txt", "rapport"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        TempDir folder;
        const QString existing = folder.file(QString::fromLatin1(c.existing));
        ASSERT_TRUE(writeFile(existing, "another file"));
        QObject guard;
        closeDialogsLater(guard);
        QString asked;
        QTimer::singleShot(0, &guard, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->selectFile(QString::fromLatin1(c.typed));
            // The question, if any, is declined.
            QTimer::singleShot(0, &guard, [&] {
                // The timer is set before accept(), since the question is asked inside that call
                // and blocks it until answered.
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    asked = box->text();
                    box->button(QMessageBox::No)->click();
                }
            });
            // QFileDialog::accept() is protected; the call through QDialog is public and, being
            // virtual, still runs the file dialog's own.
            static_cast<QDialog *>(dialog)->accept();
            // A declined question leaves the file dialog open, and SaveFileName() would not
            // return.
            if (dialog->isVisible())
                dialog->reject();
        });
        DialogPrompts prompts;
        const QString chosen =
            prompts.SaveFileName(nullptr, QStringLiteral("Enregistrer sous"), folder.path(), QString::fromLatin1(c.filter));
        // The text stays empty if no question came, which fails here.
        EXPECT_TRUE(asked.contains(QString::fromLatin1(c.existing))) << asked.toStdString();
        EXPECT_EQ(chosen, QString());
        EXPECT_EQ(readFile(existing), "another file");
    }
}

TEST(DialogPromptsTest, ANewNameComesBackWithTheFiltersExtension)
{
    TempDir folder;
    QObject guard;
    closeDialogsLater(guard);
    // The folder is empty, so no question is expected and none is answered.
    QTimer::singleShot(0, &guard, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dialog->selectFile(QStringLiteral("nouveau"));
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    DialogPrompts prompts;
    EXPECT_EQ(prompts.SaveFileName(nullptr, QStringLiteral("Enregistrer sous"), folder.path(),
                                   QStringLiteral("Fichier de configuration (*.slv)")),
              folder.file(QStringLiteral("nouveau.slv")));
}

TEST(DialogPromptsTest, FileDialogsAreQtsOwnSoTheEndOfTheSessionClosesThemAndOpenWhereAsked)
{
    TempDir folder;
    DialogPrompts prompts;
    const QString filter = QStringLiteral("Fichier de configuration (*.slv)");
    const std::function<void()> asks[] = {
        [&] { prompts.OpenFileName(nullptr, QStringLiteral("Ouvrir"), folder.path(), filter); },
        [&] { prompts.SaveFileName(nullptr, QStringLiteral("Enregistrer sous"), folder.path(), filter); },
    };
    for (const auto &ask : asks) {
        QObject guard;
        closeDialogsLater(guard);
        bool own = false;
        // Tells a dialog that never appeared from one with the wrong option.
        bool met = false;
        QString shown;
        QTimer::singleShot(0, &guard, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            met = true;
            own = dialog->testOption(QFileDialog::DontUseNativeDialog);
            shown = dialog->directory().absolutePath();
            dialog->reject();
        });
        ask();
        EXPECT_TRUE(met);
        EXPECT_TRUE(own);
        // Both paths pass through QDir, so a difference in form alone does not count.
        EXPECT_EQ(shown, QDir(folder.path()).absolutePath());
    }
}

} // namespace
