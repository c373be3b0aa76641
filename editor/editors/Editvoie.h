#pragma once

#include "ChannelEditorLogic.h"

#include <QDialog>
#include <QStringList>

class EditorHost;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class TVoieTrans;

// The channel editor: direction, mode, line devices (type, count, labels), delay and duration,
// input filter, normally open or closed input and output command mode of one channel of a remote
// module. The logic (ChannelEditorLogic) holds every value and decides what is shown; each user
// action goes to it and the widgets are then set from it again. Validation applies the edit
// through the model's ElementEdit, asking text 226 first when the change drops the channel's
// links; a refused or failed write keeps the dialog open. Nothing is written before validation or
// removal. Made, run and freed by the main window's editor opener; the channel is not owned.
class TFormEditVoie : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 382;
    static constexpr int kClientHeight = 390;

    TFormEditVoie(QWidget *owner, TVoieTrans &node, EditorHost &window);

    const ChannelEditorLogic &Logic() const { return Edit; }

    void BtnValidClick();
    // Removes the channel's configuration (links and voietrans row; label and devices stay).
    void BtnSuprimVoieClick();
    // Opens the line-device labels editor for the devices the count stands for.
    void BtnEditerKVEBClick();

    QGroupBox *GroupType = nullptr;
    QRadioButton *RadioBtnEntree = nullptr;
    QRadioButton *RadioBtnSortie = nullptr;
    QCheckBox *CheckSysteme = nullptr;
    QCheckBox *CheckReboucle = nullptr;
    QLabel *LabelLibelle = nullptr; // the caption of LabelFonction
    QLineEdit *LabelFonction = nullptr;
    QLabel *LabelType = nullptr;
    QComboBox *BoxMode = nullptr;
    QGroupBox *GroupInterface = nullptr;
    QRadioButton *RadioNO = nullptr;
    QRadioButton *RadioNF = nullptr;
    QGroupBox *GroupModeCom = nullptr;
    QRadioButton *RadioEmission = nullptr;
    QRadioButton *RadioImpulsionnel = nullptr;
    QRadioButton *RadioRupture = nullptr;
    QGroupBox *GroupNbKveb = nullptr;
    QRadioButton *RadioKVEB = nullptr;
    QRadioButton *RadioGorn = nullptr;
    QRadioButton *RadioDM = nullptr;
    QRadioButton *RadioKVEBnocp = nullptr;
    QComboBox *ComboTypeGorn = nullptr;
    QScrollBar *BarNbKveb = nullptr;
    QLabel *LabelNbkveb = nullptr;
    QPushButton *BtnEditerKVEB = nullptr;
    QGroupBox *GroupTempo = nullptr;
    QLabel *LabelRetard = nullptr;
    QScrollBar *BarRetard = nullptr;
    QLabel *LabelPos = nullptr;
    QLabel *LabelDuree = nullptr;
    QScrollBar *BarDuree = nullptr;
    QLabel *LabelPos2 = nullptr;
    QGroupBox *GroupFiltre = nullptr;
    QLabel *LabelFiltre = nullptr;
    QComboBox *BoxFiltrage = nullptr;
    QLabel *LabelSec = nullptr;
    QPushButton *BtnValid = nullptr;
    QPushButton *BtnSuprimVoie = nullptr;
    QPushButton *BtnAnnul = nullptr;

private:
    void BuildControls();
    void SetCaptions();
    void ConnectControls();
    // A user action: the logic acts, then the widgets show its state. Ignored while the widgets
    // are being set from the logic, so that setting a widget never acts twice.
    template <typename Action> void Act(Action &&action);
    // Every widget from the logic.
    void ShowControls();
    ChannelEditorLogic::ModeSource ModesFromDatabase();

    TVoieTrans &Node;
    EditorHost &Window;
    ChannelEditorLogic Edit;
    QStringList ShownModes;
    bool Showing = false;
};
