/*
 * Runs the viewer's window in a Qt event loop; a standard exception leaving the loop is shown in a
 * message box and gives exit code 1.
 */
#include "QtTranslation.h"
#include "mainForm.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The file dialog in French, as the window.
    InstallFrenchQtTexts(app);
    imagecheck::TForm1 form;
    form.show();
    try {
        return app.exec();
    } catch (const std::exception &error) {
        QMessageBox::critical(nullptr, QStringLiteral("imagecheck"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
