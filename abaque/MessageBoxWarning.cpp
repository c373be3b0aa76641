/*
 * Shows a warning text in a modal message box and returns once the user closes it.
 */
#include "MessageBoxWarning.h"

#include <QMessageBox>
#include <QWidget>

namespace abaque {

void MessageBoxWarning::Warn(QWidget *window, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, window ? window->windowTitle() : QString(), text, QMessageBox::Ok,
                    window);
    box.exec();
}

} // namespace abaque
