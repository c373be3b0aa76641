#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks the title and the author of a new configuration (15 characters each). It only asks: the
// caller writes them once the default configuration is loaded. Made, shown and freed by its
// caller.
class TNewConf : public QDialog {
    Q_OBJECT
public:
    static constexpr int Validated = 1;
    static constexpr int Cancelled = 2;

    // Without cancel, the dialog must be validated (the menu's new configuration).
    TNewConf(QWidget *owner, bool cancellable);

    QString Title() const;
    QString Author() const;

    QLineEdit *TitreEdit = nullptr;
    QLineEdit *AuteurEdit = nullptr;
    QPushButton *BtnValid = nullptr;
    QPushButton *BtnAnul = nullptr;

protected:
    void reject() override;

private:
    bool Cancellable;
};
