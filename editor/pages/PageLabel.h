#pragma once

#include <QString>

class QColor;
class QLabel;
class QPoint;
class QWidget;

// A label of a page, made by the page that owns it: its name, its place, its colour on the page's
// blue, and its caption shown whole. Owned by the page's content widget.
QLabel *NewPageLabel(QWidget *page, const char *name, const QPoint &at, const QColor &colour,
                     const QString &caption = QString());
// A new caption, the label as large as it.
void SetPageLabel(QLabel &label, const QString &caption);
