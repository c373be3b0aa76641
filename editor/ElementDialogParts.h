#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QString>

// What the ECS and zone editors share: a bold font, and the element's label typed under its
// caption, at most a given number of characters.
inline void SetBoldFont(QWidget &widget)
{
    QFont bold = widget.font();
    bold.setBold(true);
    widget.setFont(bold);
}

// The caption and its edit, both children of the dialog; the edit is named "Edit1".
inline QLineEdit *LabelEdit(QDialog &dialog, QLabel *&caption, int maxLength)
{
    caption = new QLabel(&dialog);
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->setMaxLength(maxLength);
    caption->setBuddy(edit);
    return edit;
}
