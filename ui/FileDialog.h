#pragma once

#include <QFileDialog>

// Qt's own file dialog as the three programs show it, never the desktop's: a desktop dialog speaks
// the desktop's language and runs a loop of its own, which the end of the session cannot leave.
// It reads wholly in French whatever the system's language: Qt's texts come from its French
// translation (InstallFrenchQtTexts), and the list's sizes, types and dates, which Qt writes in the
// system's language, are written in French here. Each column is at least as wide as its header,
// and the dialog as wide as its columns (within the screen). It opens in the folder given.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget *owner, const QString &caption, const QString &folder, const QString &filter);

    // An existing file chosen in the dialog, or an empty text when it was cancelled.
    static QString OpenFile(QWidget *owner, const QString &caption, const QString &folder, const QString &filter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FitColumns();
    bool Widened = false;
};
