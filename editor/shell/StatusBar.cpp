/*
 * Paints a fixed-width lamp panel by hand and leaves the remaining width to a child label, which
 * is laid out again at each resize.
 */
#include "StatusBar.h"

#include <QLabel>
#include <QPainter>

TStatusBar::TStatusBar(QWidget *parent) : QWidget(parent), Panel1(new QLabel(this))
{
    setObjectName(QStringLiteral("BarStatus"));
    Panel1->setObjectName(QStringLiteral("StatusPanel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setIndent(4);
    setAutoFillBackground(true);
}

void TStatusBar::SetConnected(bool connected)
{
    Lit = connected;
    update();
}

void TStatusBar::resizeEvent(QResizeEvent *)
{
    // With a width of 300 the label starts at 52 and is 248 wide.
    Panel1->setGeometry(kLampPanelWidth + 2, 0, width() - kLampPanelWidth - 2, height());
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect panel(0, 0, kLampPanelWidth, height());
    painter.setPen(palette().color(QPalette::Mid));
    // The outline is drawn one pixel beyond a rectangle's size, so unshrunk its right and bottom
    // edges would miss the panel.
    painter.drawRect(panel.adjusted(0, 0, -1, -1));
    // A disc as high as the panel, at its left end.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 40, 40));
    painter.setBrush(Lit ? QColor(0, 255, 0) : QColor(255, 0, 0));
    painter.drawEllipse(QRectF(2, 2, height() - 4, height() - 4));
}
