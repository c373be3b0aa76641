#pragma once

#include "EcsEditorLogic.h"

#include <QDialog>
#include <QSize>

class EditorHost;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class TECS;

// The ECS editor: the ECS's label and the panel port it is wired to, with a picture of the two
// connectors. Validation applies the edit through the model's ElementEdit and closes; a refused
// or failed write keeps the dialog open (the message is already shown). Made, run and freed by
// the main window's editor opener for one edit; the ECS node is not owned.
class TEditECS : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 437;
    static constexpr int kClientHeight = 174;
    // The connectors' picture, drawn by DrawPorts and registered with the main window's pictures.
    static const QString kPortsPicture;
    static constexpr QSize kPortsPictureSize{137, 137};

    TEditECS(QWidget *owner, TECS &node, EditorHost &window);

    static void DrawPorts(QPainter &painter, const QSize &size);

    // Validation.
    void Button1Click();

    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLabel *Label2 = nullptr;
    QRadioButton *BtnPort1 = nullptr;
    QRadioButton *BtnPort2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label3 = nullptr; // "Port1" on the picture
    QLabel *Label4 = nullptr; // "Port2" on the picture
    QPushButton *Button1 = nullptr; // validates
    QPushButton *Button2 = nullptr; // cancels

private:
    TECS &Node;
    EditorHost &Window;
    EcsEditorLogic Logic;
};
