#include "AddButton.h"

#include "MainForm.h"

#include <QMouseEvent>

AddButton::AddButton(QWidget *parent, MainForm &window, bool second)
    : QPushButton(parent), Window(window), Second(second)
{
    setObjectName(second ? QStringLiteral("BtnAjouter2") : QStringLiteral("BtnAjouter"));
}

void AddButton::mousePressEvent(QMouseEvent *event)
{
    QPushButton::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Window.AutoRepeatAdd(Second);
}

void AddButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The picker opens near the window's corner, shifted by where the button was pressed.
    Window.AddChild(pos.y(), pos.x(), Second);
}
