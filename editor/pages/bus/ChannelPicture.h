#pragma once

#include "PagePicture.h"

#include <QImage>
#include <QString>

// The picture of a channel in its panel on the bus page: the bitmap of its kind with its caption
// at the top left, and the channel's label as its tip. A double click opens the channel's editor,
// the right button its menu; a drag carries the channel to a function, a UGA or a list, and
// functions and UGA dropped on it are linked to it. One per channel panel, for the channel the
// panel shows; a Qt child of the panel.
class ChannelPicture : public PagePicture {
    Q_OBJECT
public:
    ChannelPicture(QWidget *panel, EditorHost &host);

    const QString &Caption() const { return ShownCaption; }
    void SetPicture(const QImage &bitmap, const QString &caption);

protected:
    void paintEvent(QPaintEvent *event) override;
    void Released(Qt::MouseButton button, const QPoint &globalPos) override;
    void DoubleClick() override;

private:
    QImage Bitmap;
    QString ShownCaption;
};
