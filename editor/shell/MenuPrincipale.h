#pragma once

#include "RecentProject.h"

#include <QDialog>

class MainForm;
class QLabel;
class QPushButton;

// The start screen, shown before the main window when no project is given on the command line:
// reopen the most recent project, start a new configuration or open any project file. The work
// is the main window's; the screen closes with the result the main window reads.
class TMenuConfig : public QDialog {
    Q_OBJECT
public:
    // Results.
    static constexpr int NewMade = 1; // also: a project that failed to load
    static constexpr int Quit = 2;    // closed without a choice
    static constexpr int Opened = 3;

    TMenuConfig(QWidget *owner, MainForm &window);

    void BtnNewConfClick();
    void BtnDernConfClick();
    void BtnOpenClick();

    QLabel *Image1 = nullptr;
    QPushButton *BtnDernConf = nullptr;
    QPushButton *BtnNewConf = nullptr;
    QPushButton *BtnOpen = nullptr;

protected:
    void reject() override;

private:
    // Closes with the result, or stays open on 0.
    void Close(int result);

    MainForm &Window;
    RecentProject Recent;
};
