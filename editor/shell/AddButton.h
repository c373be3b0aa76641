#pragma once

#include <QPushButton>

class MainForm;

// One of the panel's two add buttons: held down it repeats its command, released it adds once
// (or opens the zone picker). The work is the main window's.
class AddButton : public QPushButton {
    Q_OBJECT
public:
    AddButton(QWidget *parent, MainForm &window, bool second);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    MainForm &Window;
    bool Second;
};
