/*
 * Lays out a small frameless box with a raised border and one line of text, and forces it onto the
 * screen before the caller starts work that blocks the event loop.
 */
#include "MessageOuverture.h"

#include "EditorLook.h"
#include "ScreenPlace.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

TForm2::TForm2(QWidget *owner, const QString &text)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(458, 81);
    setCursor(Qt::WaitCursor);
    SetBackground(*this, kPanelColour);
    auto *bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bevel->setLineWidth(2);
    bevel->setGeometry(rect());
    Label1 = new QLabel(text, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPixelSize(24);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
    Label1->setGeometry(8, 24, 442, 34);
    CentreOnScreen(*this);
}

void TForm2::ShowNow()
{
    show();
    repaint();
    // Handles the pending window system events so the box really appears. User input is left out,
    // so no click or key can start another command from inside this call.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
