#pragma once

class QWidget;

// Where the editor's windows go on the screen, in one place so that a shared placement can take
// its place.
//
// Centres the window on the available area of its screen; a window larger than that area is made
// to fit first.
void CentreOnScreen(QWidget &window);
// Keeps the window's position when it lies whole on the available area of its screen, otherwise
// moves it (and shrinks it when needed) so that it does.
void KeepOnScreen(QWidget &window);
