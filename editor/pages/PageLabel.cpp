/*
 * Builds a page's coloured labels and fits them to their text, at creation and on each caption
 * change.
 */
#include "PageLabel.h"

#include <QColor>
#include <QLabel>
#include <QPoint>

QLabel *NewPageLabel(QWidget *page, const char *name, const QPoint &at, const QColor &colour, const QString &caption)
{
    auto *label = new QLabel(page);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    SetPageLabel(*label, caption);
    return label;
}

void SetPageLabel(QLabel &label, const QString &caption)
{
    label.setText(caption);
    // setText alone leaves the size as it was, and a longer caption would be cut.
    label.adjustSize();
}
