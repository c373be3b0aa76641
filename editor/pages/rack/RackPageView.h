#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

class MainForm;
class NamedPicture;
class QLabel;
class QPaintDevice;
class QPushButton;
class RackGroup;
class TAdresse;
class TRack;

// The rack page of the main window, shared by every rack: the rack frame pictures, the rack group
// that holds the pictures of the rack shown, rack 1's backgrounds, the rack's number, the label of
// the selected function or UGA (its link lists below are the lists' own), and the print button. The pages
// of racks, functions and UGA put their rack and pictures here; drops on the group's free places
// and its right button go to the model through the rack page's rules; the print button prints the
// rack shown. Owned by the main window (a child of the rack page).
class RackPageView : public QObject {
    Q_OBJECT
public:
    explicit RackPageView(MainForm &window);
    ~RackPageView() override;

    MainForm &Window() const { return Main; }
    QWidget *Group() const;

    // The rack on the page, with its number over the frame.
    void SetRack(const TAdresse *rack, int number);
    const TAdresse *RackOnPage() const { return OnPage; }
    // The rack left the page or died: its number and backgrounds go (nothing when it was not on
    // the page).
    void RackGone(const TAdresse *rack);
    // Rack 1's backgrounds in the group.
    void ShowBackgrounds(int rackNumber);

    // The label of the function or UGA selected alone (empty for none).
    void SetFunctionLabel(const QString &text);

    // The print button: the print dialog, then the rack shown printed on the chosen printer.
    void BtnRackImprimClick();
    // The printout of the rack onto any paint device (a printer, an image, a PDF), fitted to it.
    bool PrintRack(QPaintDevice &device, const TRack &rack) const;
    // The picture of a name, drawn by the window's picture factory.
    QImage PictureOf(const QString &name) const;

private:
    bool GroupDragOver(TAdresse *dragged, const QPoint &pos);
    void GroupDrop(TAdresse *dragged, const QPoint &pos);
    void GroupRightUp(const QPoint &globalPos);
    void FreeBackgrounds();

    MainForm &Main;
    QPointer<RackGroup> GroupRack;
    QPointer<QLabel> LabelNumRack;
    QPointer<QLabel> LabelFonction;
    QPointer<QPushButton> BtnRackImprim;
    std::vector<QPointer<NamedPicture>> Backgrounds;
    const TAdresse *OnPage = nullptr;
};
