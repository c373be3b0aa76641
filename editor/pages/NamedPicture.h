#pragma once

#include <QPixmap>
#include <QWidget>

class PictureFactory;

// A fixed picture of a page, drawn from the picture factory by name and stretched over the widget:
// the rack frame around the rack group and rack 1's two backgrounds. It takes no mouse events, so
// clicks and drops reach what lies below it. Owned by its parent widget.
class NamedPicture : public QWidget {
    Q_OBJECT
public:
    NamedPicture(QWidget *parent, const PictureFactory &pictures, const QString &name, const QRect &place);

    const QString &Name() const { return PictureName; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString PictureName;
    QPixmap Picture;
};
