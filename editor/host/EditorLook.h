#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The colours the editor's windows share.
inline const QColor kWindowColour(58, 110, 165); // the main window and the start screen
inline const QColor kPanelColour(85, 197, 159);  // the splash, the new-configuration dialog, the rack
inline const QColor kMoneyGreen(192, 220, 192);  // the channel editor and its line-device labels

// Fills the widget's background with the colour.
inline void SetBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}
