#pragma once

#include <QDialog>

class QLabel;

// The splash: a borderless box with one line of text, shown while a project loads and while the
// editor closes. Its owner shows it for the length of the work and then closes it.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *owner, const QString &text);
    // Shows it and paints it at once, before the work that follows blocks the event loop.
    void ShowNow();
    QLabel *Label1 = nullptr;
};
