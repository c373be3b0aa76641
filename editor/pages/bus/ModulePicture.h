#pragma once

#include "PagePicture.h"

#include <QImage>

// The picture of a remote module on the bus page: its bitmap with its number, framed in red while
// the module is selected and in green otherwise. A click selects the module, the right or middle
// button opens its menu, a drag carries it to another module or bus. Made and freed by the
// module's page; a Qt child of the module group.
class ModulePicture : public PagePicture {
    Q_OBJECT
public:
    ModulePicture(QWidget *group, EditorHost &host, TAdresse &module, const QImage &bitmap);

    int Number() const { return ShownNumber; }
    bool Selected() const { return IsSelected; }
    void SetNumber(int number);
    void SetSelected(bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;
    void Released(Qt::MouseButton button, const QPoint &globalPos) override;
    // A module has no editor.
    void DoubleClick() override {}

private:
    QImage Bitmap;
    int ShownNumber = 0;
    bool IsSelected = false;
};
