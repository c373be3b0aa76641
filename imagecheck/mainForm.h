#pragma once

#include "ImageDecoder.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace imagecheck {

// The viewer's one window: a load button and one memo per table of the image.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // Empties every memo, then lists the image; a file that cannot be read is reported in the
    // window and lists nothing.
    void LoadImageFile(const QString &path);

    // Asks for a file; an empty name means the user cancelled. The file dialog by default.
    void SetFileChooser(std::function<QString(QWidget *)> chooser) { ChooseFile = std::move(chooser); }

    const QPlainTextEdit *Memo(ImageList list) const { return Memos[static_cast<std::size_t>(list)]; }
    QString StatusText() const;

public slots:
    void ChargerClick();

private:
    QPushButton *Charger = nullptr;
    QLabel *Etat = nullptr;
    std::array<QPlainTextEdit *, kImageListCount> Memos{};
    std::function<QString(QWidget *)> ChooseFile;
};

} // namespace imagecheck
