#pragma once

#include "ImageDecoder.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QListView;
class QPushButton;

namespace imagecheck {

class ListingModel;

// The viewer's one window: a load button and one list per table of the image.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Empties every list, then lists the image; a file that is refused or cannot be read is
    // reported in the window and lists nothing.
    void LoadImageFile(const QString &path);

    // Asks for a file; an empty name means the user cancelled. The file dialog by default.
    void SetFileChooser(std::function<QString(QWidget *)> chooser) { ChooseFile = std::move(chooser); }

    const QListView *List(ImageList list) const { return Lists[static_cast<std::size_t>(list)]; }
    QString StatusText() const;

public slots:
    void ChargerClick();

private:
    QPushButton *Charger = nullptr;
    QLabel *Etat = nullptr;
    std::array<ListingModel *, kImageListCount> Models{};
    std::array<QListView *, kImageListCount> Lists{};
    std::function<QString(QWidget *)> ChooseFile;
};

} // namespace imagecheck
