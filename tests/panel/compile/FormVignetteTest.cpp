/*
 * Drives the non-conformity dialog and the compile's question boxes through their real widgets,
 * checking texts, enabled states and results. Where a dialog runs modally, the clicks are queued
 * on a zero-delay timer first, because the opening call blocks until the dialog closes. The other
 * tests work on a dialog that is built but not shown. All of them depend on the application object
 * created by the suite's set-up.
 */
#include "CompileDialogBoxes.h"
#include "FormVignette.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class FormVignette : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for its whole life, so both are
        // static like the application itself. It must exist before the first widget is built.
        static int argc = 1;
        static char name[] = "panel_compile_ui_tests";
        static char *argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }

    // Shows the dialog modally, lets the test act on it once it is up, and returns its result.
    static int ExecWith(TFormConform &dialog, const std::function<void()> &act)
    {
        // The timer can fire only once exec() runs its event loop, so act finds the dialog open.
        // act has to close the dialog, otherwise exec() does not return.
        QTimer::singleShot(0, &dialog, act);
        return dialog.exec();
    }
};

TEST_F(FormVignette, ShowsThePromiseAndItsButtons)
{
    TFormConform dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("NON CONFORMITE"));
    EXPECT_EQ(dialog.size(), QSize(472, 238));
    // The comparison is exact: trailing spaces count, and the empty QString stands for the blank
    // line.
    EXPECT_EQ(dialog.Memo1->toPlainText().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("La configuration que vous vous apprétez à télécharger"),
                           QStringLiteral("comporte des options non conforme à la norme "), QStringLiteral("francaise!"),
                           QString(), QStringLiteral("Si vous désirez utiliser cette configuration vous devez "),
                           QStringLiteral("retirer la vignette NF du CMSI.")}));
    EXPECT_TRUE(dialog.Memo1->isReadOnly());
    EXPECT_TRUE(dialog.Memo1->font().bold());
    EXPECT_EQ(dialog.Check->text(), QStringLiteral("je m'engage à retirer la vignette  NF du CMSI"));
    EXPECT_FALSE(dialog.Check->isChecked());
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("J'accepte"));
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Je refuse"));
    EXPECT_EQ(dialog.Image1->size(), QSize(57, 65));
    EXPECT_FALSE(dialog.Image1->pixmap().isNull());
    EXPECT_TRUE(dialog.Label1->text().isEmpty());
}

TEST_F(FormVignette, AcceptIsEnabledOnlyWhileThePromiseIsTicked)
{
    TFormConform dialog;
    EXPECT_FALSE(dialog.Button1->isEnabled());
    // click() toggles the box and emits its signals as a user's click would.
    dialog.Check->click();
    EXPECT_TRUE(dialog.Button1->isEnabled());
    dialog.Check->click();
    EXPECT_FALSE(dialog.Button1->isEnabled());
    EXPECT_TRUE(dialog.Button2->isEnabled());
}

TEST_F(FormVignette, ResultOfEachWayOut)
{
    {
        TFormConform dialog;
        const int result = ExecWith(dialog, [&] {
            dialog.Button1->click(); // disabled: nothing happens
            dialog.Check->click();
            dialog.Button1->click();
        });
        EXPECT_EQ(result, TFormConform::Yes);
    }
    {
        TFormConform dialog;
        EXPECT_EQ(ExecWith(dialog, [&] { dialog.Button2->click(); }), TFormConform::No);
    }
    {
        TFormConform dialog;
        // Closing a visible QDialog goes through reject(), hence Rejected without either button
        // being pressed.
        EXPECT_EQ(ExecWith(dialog, [&] { dialog.close(); }), QDialog::Rejected);
    }
}

// The boxes as the compile asks them: the answer is whatever button the user pressed.
TEST_F(FormVignette, CompileQuestionsAsModalBoxes)
{
    CompileDialogBoxes boxes;
    // Call this before the question is asked. The box is created inside AskYesNo, so the timer
    // finds it as the active modal widget; button is captured by value because the lambda runs
    // after pressLater has returned.
    const auto pressLater = [](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [button] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            box->button(button)->click();
        });
    };
    pressLater(QMessageBox::Yes);
    EXPECT_TRUE(boxes.AskYesNo(QStringLiteral("Transférer quand même ?")));
    pressLater(QMessageBox::No);
    EXPECT_FALSE(boxes.AskYesNo(QStringLiteral("Transférer quand même ?")));

    const auto answerVignette = [](bool accept) {
        QTimer::singleShot(0, [accept] {
            auto *dialog = qobject_cast<TFormConform *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            if (accept) {
                // The tick comes first, since Button1 stays disabled without it; refusing needs no
                // tick.
                dialog->Check->click();
                dialog->Button1->click();
            } else {
                dialog->Button2->click();
            }
        });
    };
    answerVignette(true);
    EXPECT_TRUE(boxes.AcceptNonConformity());
    answerVignette(false);
    EXPECT_FALSE(boxes.AcceptNonConformity());
}

} // namespace
