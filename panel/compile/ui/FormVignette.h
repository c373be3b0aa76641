#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "NON CONFORMITE": the installer must promise to take the NF sticker off the CMSI before a
// configuration that breaks the French standard may go to the panel. "J'accepte" stays disabled
// until the promise is ticked.
class TFormConform : public QDialog {
    Q_OBJECT
public:
    // The dialog's results: "J'accepte" gives Yes, "Je refuse" No; closing it otherwise gives
    // Rejected, which counts as a refusal too.
    static constexpr int Yes = QDialog::Accepted;
    static constexpr int No = 2;

    explicit TFormConform(QWidget *owner = nullptr);

    // Shows the dialog modally; true only on "J'accepte".
    static bool Accept(QWidget *owner = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *Check = nullptr;
    QPushButton *Button1 = nullptr; // "J'accepte", enabled while Check is ticked
    QPushButton *Button2 = nullptr; // "Je refuse"

private slots:
    void CheckClick();
};
