#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// The colours the editor's windows share.
inline const QColor kWindowColour(58, 110, 165); // the main window and the start screen
inline const QColor kPanelColour(85, 197, 159);  // the splash, the new-configuration dialog, the rack

// Fills the widget's background with the colour.
inline void SetBackground(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}
