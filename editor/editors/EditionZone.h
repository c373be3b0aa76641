#pragma once

#include "ZoneEditorLogic.h"

#include <QDialog>

class EditorHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TZone;

// The zone editor: the zone's label, an immediate or temporised alarm, and whether it forces the
// blocking groups. Validation applies the edit through the model's ElementEdit (which also
// rewrites the zone page's caption) and closes; a refused or failed write keeps the dialog open.
// Made, run and freed by the main window's editor opener for one edit; the zone is not owned.
class TEditZone : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 283;
    static constexpr int kClientHeight = 209;

    TEditZone(QWidget *owner, TZone &node, EditorHost &window);

    void BtnValiderClick();

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QRadioButton *BtnImmediate = nullptr;
    QRadioButton *BtnTempo = nullptr;
    QCheckBox *BtnCheckNoBloc = nullptr;
    QPushButton *BtnValider = nullptr;
    QPushButton *BtnAnnuler = nullptr;

private:
    TZone &Node;
    EditorHost &Window;
    ZoneEditorLogic Logic;
};
