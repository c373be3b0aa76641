#pragma once

class QWidget;

// Where the editor's windows go, through the shared window placement.
//
// Centres the window on its screen (the design place of the editor's windows), kept whole on the
// screen's free area.
void CentreOnScreen(QWidget &window);
// Keeps the window where it was put, moved just enough to lie whole on the screen's free area.
void KeepOnScreen(QWidget &window);
