#pragma once

#include "CmsiEditorLogic.h"

#include <QDialog>

class EditorHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TCMSI;

// The modal editor of one CMSI: its label, the panel's access codes of levels 2 and 3, its option
// switches, the presence of rack 0, the logo the panel shows (none, the built-in one or one
// imported from a small BMP file) and the configuration report. It shows what its CmsiEditorLogic
// holds, hands every control change to it, and on validation applies the change through
// ElementEdit; it writes no row itself, and the imported logo lives in memory only. Made, run and
// freed by Open, the CMSI's edit operation.
class TEditCMSI : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 527;
    static constexpr int kClientHeight = 465;
    // The built-in logo among the window's pictures.
    static const QString kBuiltInLogo;

    // Reads the CMSI's rows and runs its editor modally through the window's prompts; rows that
    // cannot be read are reported and nothing opens.
    static void Open(TCMSI &cmsi, EditorHost &window);

    // label: the CMSI's adresse.Libelle; record: its cmsi row (IDCMSI -1 when it has none). Codes
    // of the record with letters other than A to D are refused with their messages at once.
    TEditCMSI(TCMSI &cmsi, EditorHost &window, const QString &label, const TInfoCMSI &record);

    const CmsiEditorLogic &Logic() const { return Editor; }

    QLabel *LabelCMSI = nullptr;
    QLineEdit *Edit1 = nullptr;
    QGroupBox *GroupCode = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *EditNiv2 = nullptr;
    QLineEdit *EditNiv3 = nullptr;
    QGroupBox *GroupOption = nullptr;
    QCheckBox *CheckFonction = nullptr;
    QCheckBox *CheckS12 = nullptr;
    QCheckBox *CheckBloc = nullptr;
    QCheckBox *CheckAnomalie = nullptr;
    QCheckBox *CheckDgt = nullptr;
    QGroupBox *GroupLogo = nullptr;
    QLabel *Logo = nullptr;
    QRadioButton *RadioLogoDef = nullptr;
    QRadioButton *RadioNoLogo = nullptr;
    QRadioButton *RadioLogoImp = nullptr;
    QPushButton *BtnImportlogo = nullptr;
    QPushButton *BtnValid = nullptr;
    QPushButton *BtnImprim = nullptr;
    QPushButton *BtnAnnul = nullptr;

private:
    void BuildControls();
    void Connect();
    // The logo buttons and the picture from what the logic holds.
    void ShowLogo();
    void CodeChanged(int level, QLineEdit &edit, const QString &typed);
    // A refused entry (a code, a logo file), in a warning box.
    void Refuse(const QString &text);
    void BtnValidClick();
    void BtnImprimClick();
    void BtnImportlogoClick();

    TCMSI &Cmsi;
    EditorHost &Window;
    CmsiEditorLogic Editor;
};
