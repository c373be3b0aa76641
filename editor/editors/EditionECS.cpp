/*
 * Edits the label and the port of one ECS, and draws the picture that shows where the two ports
 * are. The constructor does the whole set-up: widgets, layout, texts, then the values read from
 * the database into Logic and from there to the controls. Nothing is connected to follow the
 * controls while the user edits; Button1Click reads them back into Logic in one go and applies the
 * resulting change. The drawing and the captions laid over it share the same design coordinates,
 * so the sockets and their captions move together.
 */
#include "EditionECS.h"

#include "Classecs.h"
#include "Cp1252.h"
#include "EditOutcomeClose.h"
#include "EditorHost.h"
#include "ElementDialogParts.h"
#include "ElementEdit.h"
#include "PictureFactory.h"
#include "ScreenPlace.h"
#include "TForm1.h"
#include "TexteMulti.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

const QString TEditECS::kPortsPicture = QStringLiteral("PortsECS");

namespace {

// Where the picture sits in the dialog's design, and where its two captions go on it.
constexpr QPoint kPictureAt(292, 8);
// These are dialog coordinates, not picture coordinates; caption and DrawPorts subtract
// kPictureAt. Port 1 thus lands at (76, 96) on the picture and port 2 at (76, 48).
constexpr QPoint kPort1CaptionAt(368, 104);
constexpr QPoint kPort2CaptionAt(368, 56);

// The caption is a child of the picture and belongs to no layout, so it has to size and place
// itself: adjustSize fits it to its text, and the move is relative to the picture's corner. Its
// white text is meant for the dark panel below it.
QLabel *caption(QWidget *picture, const QString &text, const QPoint &designAt)
{
    auto *label = new QLabel(text, picture);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->adjustSize();
    label->move(designAt - kPictureAt);
    return label;
}

// One socket of the back panel, centred on the height of its caption.
void socket(QPainter &p, qreal centreY)
{
    const QRectF body(14, centreY - 13, 52, 26);
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(215, 215, 205));
    p.drawRoundedRect(body, 2, 2);
    const QRectF opening(20, centreY - 8, 40, 16);
    p.setBrush(QColor(35, 35, 35));
    p.drawRect(opening);
    p.setBrush(QColor(35, 35, 35));
    p.drawRect(QRectF(34, centreY + 8, 12, 3));
    p.setPen(QPen(QColor(210, 170, 40), 1.2));
    for (int pin = 0; pin < 8; ++pin) {
        // Eight contacts from x = 23.5 to 23.5 + 7 * 4.6 = 55.7, which keeps them inside the
        // opening that runs from 20 to 60.
        const qreal x = 23.5 + pin * 4.6;
        p.drawLine(QPointF(x, centreY - 7), QPointF(x, centreY - 2));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 190, 0));
    p.drawEllipse(QPointF(69.5, centreY - 9), 2.5, 2.5);
}

} // namespace

// Draws in units of a 137 by 137 square and scales to the size asked for: a width of 274 doubles
// every horizontal measure. The scale, pen, brush and font are not restored, so a caller that goes
// on using the painter must save and restore it.
void TEditECS::DrawPorts(QPainter &p, const QSize &size)
{
    p.scale(size.width() / 137.0, size.height() / 137.0);
    QLinearGradient panel(0, 0, 137, 137);
    panel.setColorAt(0, QColor(70, 80, 92));
    panel.setColorAt(1, QColor(38, 44, 52));
    p.setPen(QPen(QColor(15, 15, 15), 2));
    p.setBrush(panel);
    p.drawRect(QRectF(1, 1, 135, 135));
    // Screws in the corners.
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(QColor(170, 170, 170));
    for (const QPointF &at : {QPointF(8, 8), QPointF(129, 8), QPointF(8, 129), QPointF(129, 129)})
        p.drawEllipse(at, 3, 3);
    p.setPen(QColor(230, 230, 230));
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(0, 12, 137, 16), Qt::AlignCenter, QStringLiteral("ECS"));
    // Port 2 above port 1, each level with its caption.
    socket(p, kPort2CaptionAt.y() - kPictureAt.y() + 8);
    // The added 8 goes from the top of a caption to about its middle. Port 1 is centred at 104 - 8
    // + 8 = 104 and port 2 at 56 - 8 + 8 = 56, so their bodies, 26 units high, do not overlap.
    socket(p, kPort1CaptionAt.y() - kPictureAt.y() + 8);
}

// The database is read last, and nothing here catches an error it throws: the exception then
// leaves the constructor, and the caller gets no dialog.
TEditECS::TEditECS(QWidget *owner, TECS &node, EditorHost &window)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), Node(node), Window(window)
{
    setObjectName(QStringLiteral("EditECS"));
    SetBoldFont(*this);
    Edit1 = LabelEdit(*this, Label1, EcsEditorLogic::kMaxLabelLength);
    Label2 = new QLabel(this);
    BtnPort1 = new QRadioButton(this);
    BtnPort1->setObjectName(QStringLiteral("BtnPort1"));
    BtnPort2 = new QRadioButton(this);
    BtnPort2->setObjectName(QStringLiteral("BtnPort2"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kPortsPictureSize);
    Image1->setPixmap(Window.Pictures().Picture(kPortsPicture, kPortsPictureSize));
    // Made as children of Image1, so they are drawn over the pixmap and move with it.
    Label3 = caption(Image1, QStringLiteral("Port1"), kPort1CaptionAt);
    Label4 = caption(Image1, QStringLiteral("Port2"), kPort2CaptionAt);

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(Label1);
    left->addWidget(Edit1);
    left->addSpacing(6);
    left->addWidget(Label2);
    // Only their captions take a click.
    left->addWidget(BtnPort1, 0, Qt::AlignLeft);
    left->addWidget(BtnPort2, 0, Qt::AlignLeft);
    left->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    left->addLayout(buttons);
    auto *whole = new QHBoxLayout(this);
    // The right margin comes to 437 - 292 - 137 = 8, which puts the picture at x = 292 at the
    // design width, as kPictureAt says. Changing the width, the picture's place or its size alone
    // changes this margin.
    whole->setContentsMargins(8, kPictureAt.y(), kClientWidth - kPictureAt.x() - kPortsPictureSize.width(), 8);
    whole->setSpacing(14);
    whole->addLayout(left, 1);
    whole->addWidget(Image1, 0, Qt::AlignTop);
    // The design size, or what the texts need when they are longer.
    whole->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(whole->minimumSize()));

    setWindowTitle(TexteMulti(227));
    Label1->setText(TexteMulti(228));
    Label2->setText(TexteMulti(229));
    BtnPort1->setText(TexteMulti(230));
    BtnPort2->setText(TexteMulti(231));
    Button1->setText(TexteMulti(232));
    Button2->setText(TexteMulti(233));

    // An ECS without its row reads -1: it opens on port 2, and validation reports the row.
    FireBEmbed &db = Node.Form().Db();
    Logic.Load(fromCp1252(db.GetAddressLabel(Node.GetId())), db.GetEcsPort(Node.GetId()));
    Edit1->setText(Logic.Label());
    // The two buttons share a parent and so exclude each other. One of these calls checks a
    // button, and the other, given false, finds its button already unchecked; exactly one ends up
    // checked.
    BtnPort1->setChecked(!Logic.PortTwo());
    BtnPort2->setChecked(Logic.PortTwo());
    CentreOnScreen(*this);
}

// The only place where the controls are copied into Logic, so cancelling leaves no trace of what
// was typed. CloseAfter receives the outcome of Apply and decides from it whether the dialog
// closes.
void TEditECS::Button1Click()
{
    Logic.SetLabel(Edit1->text());
    Logic.SetPortTwo(!BtnPort1->isChecked());
    ElementEdit edit(Node.Form());
    CloseAfter(*this, edit.Apply(Node, Logic.Change()));
}
