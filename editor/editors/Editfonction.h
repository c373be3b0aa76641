#pragma once

#include "FunctionEditorLogic.h"

#include <QDialog>

class EditorHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TAdresse;

// The modal editor of one function or UGA of a rack: its label, its type and the settings that
// type allows (masked option, blocking group, delay and duration, UGA command mode, the fil de
// l'eau mode of a rack-0 function, a UGA's NF S 61-936 conformity). It shows what its
// FunctionEditorLogic holds, hands every control change to it, and on validation applies the
// change through ElementEdit; it writes nothing itself. Made, run and freed by Open, the node's
// edit operation.
class TFormEditFonct : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 470;
    static constexpr int kClientHeight = 415;

    // Reads the node's record and runs its editor modally through the window's prompts; a record
    // that cannot be read is reported and nothing opens.
    static void Open(TAdresse &node, EditorHost &window);

    // node: a function or a UGA; record: its stored row (Adresse -1 when it has none);
    // typeNames: every function type name by IDTypeFonction.
    TFormEditFonct(TAdresse &node, EditorHost &window, const TInfoFonct &record, const QByteArrayList &typeNames);

    const FunctionEditorLogic &Logic() const { return Editor; }

    QLabel *LabelFonctionCaption = nullptr;
    QLineEdit *LabelFonction = nullptr;
    QLabel *LabelType = nullptr;
    QComboBox *BoxType = nullptr;
    QGroupBox *GroupOption = nullptr;
    QRadioButton *RadioNoOpt = nullptr;
    QRadioButton *RadioSynthese = nullptr;
    QRadioButton *RadioMiroir = nullptr;
    QGroupBox *GroupComUGA = nullptr;
    QRadioButton *BtnUGAImm = nullptr;
    QRadioButton *BtnUGATemp = nullptr;
    QGroupBox *GroupMask = nullptr;
    QCheckBox *CheckFDO = nullptr;
    QPlainTextEdit *MemoFDO = nullptr;
    QGroupBox *GroupBloc = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelNumGroup = nullptr;
    QScrollBar *BarGroupe = nullptr;
    QGroupBox *GroupTempo = nullptr;
    QLabel *LabelRetard = nullptr;
    QLabel *LabelPos = nullptr;
    QScrollBar *BarRetard = nullptr;
    QLabel *LabelDuree = nullptr;
    QLabel *LabelPos2 = nullptr;
    QScrollBar *BarDuree = nullptr;
    QCheckBox *CheckTempUGA = nullptr;
    QPushButton *BtnValid = nullptr;
    QPushButton *BtnAnnuler = nullptr;

private:
    void BuildControls();
    void Connect();
    // Every control from what the logic holds; no handler runs meanwhile.
    void UpdateOptionGroups();
    void BtnValidClick();

    TAdresse &Node;
    EditorHost &Window;
    FunctionEditorLogic Editor;
};
