/*
 * Starts the Qt application, shows the calculator window and runs the event loop; an exception
 * from the window becomes a message box and exit code 1.
 */
#include "MessageBoxWarning.h"
#include "QtTranslation.h"
#include "SlvAbac.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Qt's buttons in French, as the window.
    InstallFrenchQtTexts(application);
    try {
        // Declared before the form that receives it, so destroyed after it.
        abaque::MessageBoxWarning warnings;
        abaque::TForm1 Form1(warnings);
        Form1.show();
        return application.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("abaque"), QString::fromLocal8Bit(error.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("abaque"), QString());
    }
    return 1;
}
