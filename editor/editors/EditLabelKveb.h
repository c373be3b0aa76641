#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class DeviceLabelList;
class FireBEmbed;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The line-device labels editor: one caption and one edit per line device of a channel, filled
// with the labels typed earlier in the same channel editor, else the stored ones, else the
// defaults. OK hands the texts to the channel editor's label list; nothing is written to the
// database here (the channel editor's validation does that). Made, run and freed by the channel
// editor; the database and the label list are the channel editor's.
class TFormLabelKveb : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 516;
    static constexpr int kDesignHeight = 154;

    TFormLabelKveb(QWidget *owner, FireBEmbed &db, int count, int channelId, DeviceLabelList &labels);

    // OK: the edits' texts become the devices' labels.
    void BtnValidClick();

    const QList<QLabel *> &Captions() const { return CaptionLabels; }
    const QList<QLineEdit *> &Edits() const { return LabelEdits; }
    QStringList Texts() const;

    QScrollArea *Scroller = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BtnValid = nullptr;
    QPushButton *BtnAnnuler = nullptr;

private:
    DeviceLabelList &Labels;
    QList<QLabel *> CaptionLabels;
    QList<QLineEdit *> LabelEdits;
};
