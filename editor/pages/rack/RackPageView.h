#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <vector>

class EditorHost;
class NamedPicture;
class QLabel;
class QPaintDevice;
class QPushButton;
class RackGroup;
class TAdresse;
class TRack;

// The rack page of the main window (its second page box), shared by every rack: the rack frame
// pictures, the rack group that holds the pictures of the rack shown, rack 1's backgrounds, the
// rack's number, the label of the selected function or UGA, and the print button; the link lists
// below are the lists' own, shown by the function's and UGA's parts. The pages of racks, functions, UGA and
// CMSI put their rack and pictures here; drops on the group's free places and its right button go
// to the model through the rack page's rules; the print button prints the rack shown. A Qt child
// of the rack page's content; made once by the page's registration.
class RackPageView : public QObject {
    Q_OBJECT
public:
    explicit RackPageView(EditorHost &host);
    ~RackPageView() override;

    EditorHost &Host() const { return Main; }
    QWidget *Group() const;

    // Puts the rack on the page, in front, in place of the rack that was there: the pictures of its
    // functions and UGA, rack 1's backgrounds, its number; the window's shown rack.
    void ShowRack(TRack &rack);
    // Takes the rack off the page: its pictures, backgrounds and number go.
    void HideRack(TRack &rack);
    // The rack died: its number and backgrounds go (nothing when it was not on the page).
    void RackGone(const TAdresse *rack);

    // The label of the function or UGA selected alone (empty for none).
    void SetFunctionLabel(const QString &text);

    // The print button: the print dialog, then the rack shown printed on the chosen printer.
    void BtnRackImprimClick();
    // The printout of the rack onto any paint device (a printer, an image, a PDF), fitted to it.
    bool PrintRack(QPaintDevice &device, const TRack &rack) const;
    // The picture of a name, drawn by the window's picture factory.
    QImage PictureOf(const QString &name) const;
    // The rack position under the mouse at the last drag over the group; 0 where it was refused.
    int DropPosition() const { return Position; }

private:
    // The rack on the page, with its number over the frame.
    void SetRack(const TAdresse *rack, int number);
    // Rack 1's backgrounds in the group.
    void ShowBackgrounds(int rackNumber);
    bool GroupDragOver(TAdresse *dragged, const QPoint &pos);
    void GroupDrop(TAdresse *dragged, const QPoint &pos);
    void GroupRightUp(const QPoint &globalPos);
    void FreeBackgrounds();

    EditorHost &Main;
    QPointer<RackGroup> GroupRack;
    QPointer<QLabel> LabelNumRack;
    QPointer<QLabel> LabelFonction;
    QPointer<QPushButton> BtnRackImprim;
    std::vector<QPointer<NamedPicture>> Backgrounds;
    const TAdresse *OnPage = nullptr;
    int Position = 0;
    bool RightButtonDown = false; // pressed on the group: its release opens the rack's menu
};
