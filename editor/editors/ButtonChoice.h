#pragma once

#include <QRadioButton>

#include <initializer_list>

// Checks one button of a group of exclusive radio buttons, or none: a state the user cannot reach
// by clicking, which a dialog shows when what it loaded names no button.
inline void CheckOnly(std::initializer_list<QRadioButton *> buttons, const QRadioButton *checked)
{
    for (QRadioButton *button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(button == checked);
        button->setAutoExclusive(true);
    }
}
