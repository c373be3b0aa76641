/*
 * Checks that a Qt file dialog, opened after the French texts are installed on the shared
 * application, labels its two buttons in French.
 */
#include "QtTranslation.h"
#include "UiApplication.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// A file dialog as imagecheck and the editor open it: its buttons speak French.
TEST(FrenchQtTexts, TheFileDialogsButtonsAreInFrench)
{
    ASSERT_TRUE(InstallFrenchQtTexts(UiApplication()));
    QFileDialog dialog(nullptr, QStringLiteral("Charger un fichier"), QString(), QStringLiteral("fichier config (*.hex)"));
    // A native dialog would leave no QDialogButtonBox child to find below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    QStringList texts;
    // Button order varies with the platform's style and & marks a shortcut key, so both are evened
    // out before comparing.
    for (const QAbstractButton *button : buttons->buttons())
        texts.append(button->text().remove(u'&'));
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Annuler"), QStringLiteral("Ouvrir")}));
}

} // namespace
