#pragma once

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QString>

// What the element editors share: a bold font, the element's label typed under its caption (at
// most a given number of characters), and the setting bars.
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

// A horizontal bar of a setting (a delay, a duration, a count, a group). It takes the focus by tab
// or click, so an installer can set it with the arrow keys as well as with the mouse. Qt's scroll
// bar inverts its keys (Right steps down on a horizontal one); here Right and Left step up and
// down, as the bar reads from left to right. The wheel keeps Qt's sense.
class SettingScrollBar : public QScrollBar {
public:
    explicit SettingScrollBar(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Right)
            return triggerAction(SliderSingleStepAdd);
        if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Left)
            return triggerAction(SliderSingleStepSub);
        QScrollBar::keyPressEvent(event);
    }
};

inline QScrollBar *SettingBar(QWidget *parent, const char *name, int pageStep)
{
    auto *bar = new SettingScrollBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setPageStep(pageStep);
    bar->setSingleStep(1);
    return bar;
}
