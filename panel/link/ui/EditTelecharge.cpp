#include "EditTelecharge.h"

#include "TexteMulti.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace {

const QColor kFormColour(58, 110, 165);
const QColor kGroupColour(139, 174, 214);
const QString kRed = QStringLiteral("red");
const QString kLime = QStringLiteral("lime");
const QString kLampText = QStringLiteral("black");
// The lamp's rounded ends, and where its text goes on it.
constexpr int kLampRadius = 12;
const QPoint kLampTextPlace(96, 152);

// The read-back lands in the current folder.
const QString kImportFile = QStringLiteral("ImportConfig.hex");

QFont BoldFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// A caption too wide for its button goes on two lines, broken at the blank nearest its middle.
QString FittedCaption(const QString &caption, const QFont &font, int width)
{
    if (QFontMetrics(font).horizontalAdvance(caption) <= width - 8)
        return caption;
    qsizetype best = -1;
    for (qsizetype at = caption.indexOf(u' '); at >= 0; at = caption.indexOf(u' ', at + 1))
        if (best < 0 || std::abs(at - caption.size() / 2) < std::abs(best - caption.size() / 2))
            best = at;
    if (best < 0)
        return caption;
    QString fitted = caption;
    fitted[best] = u'\n';
    return fitted;
}

} // namespace

// Disables the window while it exchanges with the panel: every wait of the exchange lets the
// window's events through, and no click may start another exchange or close the window meanwhile.
// Qt takes the keyboard from a disabled window and gives it to nobody when it comes back: the
// button that had it gets it again, or the next one when the exchange disabled it.
class Exchanging {
public:
    explicit Exchanging(TFormTelech &form) : Form(form), Keyboard(form.focusWidget())
    {
        Form.Busy = true;
        Form.setEnabled(false);
    }
    ~Exchanging()
    {
        Form.setEnabled(true);
        Form.Busy = false;
        if (Form.focusWidget() && Form.focusWidget()->hasFocus())
            return;
        if (Keyboard && Keyboard->isEnabled() && Keyboard->isVisible())
            Keyboard->setFocus(Qt::OtherFocusReason);
        else
            Form.focusNextChild();
    }
    Exchanging(const Exchanging &) = delete;
    Exchanging &operator=(const Exchanging &) = delete;

private:
    TFormTelech &Form;
    QPointer<QWidget> Keyboard;
};

TFormTelech::TFormTelech(QWidget *parent, int cmsiNumber, TelechargeServices services)
    : QDialog(parent)
    , RealPause(this)
    , Compiler(services.Compiler)
    , SessionEnded(std::move(services.SessionEnded))
    , Session(std::move(services.Links), *this, services.Messages ? *services.Messages : *static_cast<MessageSink *>(this),
              services.Pause ? *services.Pause : RealPause, this)
{
    BuildControls(cmsiNumber);
    ClearMemo();
}

TFormTelech::~TFormTelech() = default;

void TFormTelech::BuildControls(int cmsiNumber)
{
    setWindowTitle(TexteMulti(185));
    setFixedSize(582, 400);
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);
    setAutoFillBackground(true);
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, kFormColour);
    setPalette(formPalette);

    Label1 = new QLabel(TexteMulti(186), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(BoldFont(19));
    Label1->move(88, 8);
    Label1->adjustSize();

    Labelnomcentrale = new QLabel(QStringLiteral("CMSI n°%1").arg(cmsiNumber), this);
    Labelnomcentrale->setObjectName(QStringLiteral("Labelnomcentrale"));
    Labelnomcentrale->setFont(BoldFont(16));
    Labelnomcentrale->move(8, 40);
    Labelnomcentrale->adjustSize();

    const auto button = [this](const QString &name, const QString &caption, QRect place) {
        auto *b = new QPushButton(this);
        b->setObjectName(name);
        b->setFont(BoldFont(13));
        b->setGeometry(place);
        b->setText(place.height() > 2 * b->fontMetrics().height() ? FittedCaption(caption, b->font(), place.width())
                                                                   : caption);
        return b;
    };
    BtnConnect = button(QStringLiteral("BtnConnect"), TexteMulti(188), {24, 64, 121, 57});
    BtnTelecharge = button(QStringLiteral("BtnTelecharge"), TexteMulti(189), {160, 64, 121, 57});
    Button1 = button(QStringLiteral("Button1"), TexteMulti(190), {296, 64, 121, 25});
    BtnUpload = button(QStringLiteral("BtnUpload"), TexteMulti(191), {296, 96, 121, 25});
    BtnQuit = button(QStringLiteral("BtnQuit"), TexteMulti(192), {432, 64, 121, 57});
    BtnTelecharge->setEnabled(false);
    BtnUpload->setVisible(false);
    for (QPushButton *b : {BtnConnect, BtnTelecharge, Button1, BtnUpload, BtnQuit})
        b->setAutoDefault(false);

    ShConnect = new QFrame(this);
    ShConnect->setObjectName(QStringLiteral("ShConnect"));
    ShConnect->setGeometry(24, 136, 257, 49);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(BoldFont(16));
    SetLamp(false, 193);

    CheckVerbose = new QCheckBox(QStringLiteral("Mode Verbose"), this);
    CheckVerbose->setObjectName(QStringLiteral("CheckVerbose"));
    CheckVerbose->setGeometry(296, 168, 97, 17);
    CheckVerbose->setVisible(false);
    connect(CheckVerbose, &QCheckBox::toggled, this, [this](bool on) { Session.SetVerbose(on); });

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("GroupTransfert"));
    group->setGeometry(24, 192, 537, 105);
    group->setAutoFillBackground(true);
    QPalette groupPalette = group->palette();
    groupPalette.setColor(QPalette::Window, kGroupColour);
    group->setPalette(groupPalette);
    // A heading and its progress bar, one pair for the compile and one for the transfer.
    const auto progressRow = [group](const QString &labelName, int text, const QString &barName, int top) {
        auto *label = new QLabel(TexteMulti(text), group);
        label->setObjectName(labelName);
        label->move(16, top);
        auto *bar = new QProgressBar(group);
        bar->setObjectName(barName);
        bar->setGeometry(16, top + 16, 513, 16);
        bar->setTextVisible(false);
        return bar;
    };
    ProgressCompil = progressRow(QStringLiteral("LabelVerification"), 194, QStringLiteral("ProgressCompil"), 16);
    ProgressTransfert = progressRow(QStringLiteral("LabelTransfert"), 195, QStringLiteral("ProgressTransfert"), 64);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(24, 312, 537, 73);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(BtnConnect, &QPushButton::clicked, this, &TFormTelech::BtnConnectClick);
    connect(BtnTelecharge, &QPushButton::clicked, this, &TFormTelech::BtnTelechargeClick);
    connect(Button1, &QPushButton::clicked, this, &TFormTelech::Button1Click);
    connect(BtnUpload, &QPushButton::clicked, this, &TFormTelech::BtnUploadClick);
    connect(BtnQuit, &QPushButton::clicked, this, &TFormTelech::BtnQuitClick);
}

void TFormTelech::SetLamp(bool lit, int labelText)
{
    const QString colour = lit ? kLime : kRed;
    ShConnect->setStyleSheet(
        QStringLiteral("QFrame#ShConnect { background: %1; border-radius: %2px; }").arg(colour).arg(kLampRadius));
    // Its own text colour, in every state: the window's disabled grey could hardly be read on the
    // lamp during an exchange.
    Label2->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; }").arg(colour, kLampText));
    Label2->setText(TexteMulti(labelText));
    Label2->adjustSize();
    // The text stays on the lamp, clear of its rounded ends: at its place when it fits there, else
    // moved left just as far as a wider desktop font needs.
    const QRect lamp = ShConnect->geometry().adjusted(kLampRadius, 0, -kLampRadius, 0);
    Label2->move(std::max(lamp.left(), std::min(kLampTextPlace.x(), lamp.right() + 1 - Label2->width())),
                 kLampTextPlace.y());
}

void TFormTelech::ShowConnected()
{
    Connected = true;
    SetLamp(true, 225);
    BtnConnect->setText(QStringLiteral("Déconnecter"));
    BtnTelecharge->setEnabled(true);
    BtnUpload->setEnabled(true);
}

void TFormTelech::ShowDisconnected(int labelText)
{
    Connected = false;
    SetLamp(false, labelText);
    BtnConnect->setText(QStringLiteral("Connecter"));
    BtnConnect->setEnabled(true);
    BtnTelecharge->setEnabled(false);
    BtnUpload->setEnabled(false);
}

void TFormTelech::BtnConnectClick()
{
    const Exchanging exchanging(*this);
    if (!Connected) {
        if (Session.Connect())
            ShowConnected();
        return;
    }
    if (Session.Disconnect()) {
        ShowDisconnected(193);
        ClearMemo();
    }
}

void TFormTelech::CompileAndSend(bool download)
{
    ClearMemo();
    QString image;
    if (Compiler) {
        try {
            image = Compiler->Compile(*this, download);
        } catch (const std::exception &) {
            AddLine(QStringLiteral("ERREUR DE COMPILATION !!!"));
            image.clear();
        }
    }
    bool downloaded = false;
    int result = TelechargeSession::kBadImage;
    // A session that ended during the compile's questions sends nothing.
    if (download && !image.isEmpty() && !(SessionEnded && SessionEnded())) {
        downloaded = true;
        try {
            result = Session.Download(image);
        } catch (const std::exception &) {
            AddLine(QStringLiteral("ERREUR DE TRANSFERT !!!"));
            result = TelechargeSession::kBadImage;
        }
    }
    BtnConnect->setEnabled(true);
    if (downloaded && result == ToInt(TransferResult::Ok)) {
        SetLamp(true, 221);
        return;
    }
    // After a failed download the link is closed, and the window says so.
    if (downloaded) {
        Session.Disconnect();
        ShowDisconnected(222);
        return;
    }
    SetLamp(false, download ? 222 : 223);
}

void TFormTelech::BtnTelechargeClick()
{
    const Exchanging exchanging(*this);
    CompileAndSend(true);
}

void TFormTelech::Button1Click()
{
    CompileAndSend(false);
}

void TFormTelech::BtnUploadClick()
{
    const Exchanging exchanging(*this);
    if (Session.Upload(kImportFile) == ToInt(TransferResult::Ok))
        return;
    Session.Disconnect();
    ShowDisconnected(210);
}

void TFormTelech::BtnQuitClick()
{
    close();
}

void TFormTelech::closeEvent(QCloseEvent *event)
{
    // The links die with the window: never in the middle of an exchange.
    if (Busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFormTelech::reject()
{
    if (!Busy)
        QDialog::reject();
}

void TFormTelech::AddLine(const QString &line)
{
    Memo->appendPlainText(line);
}

void TFormTelech::ClearMemo()
{
    Memo->clear();
    SetMemoAlert(false);
}

void TFormTelech::SetMemoAlert(bool alert)
{
    QPalette memoPalette = Memo->palette();
    memoPalette.setColor(QPalette::Base, alert ? QColor(Qt::red) : QApplication::palette().color(QPalette::Base));
    Memo->setPalette(memoPalette);
}

void TFormTelech::SetTransferProgress(int position, int maximum)
{
    ProgressTransfert->setRange(0, maximum);
    ProgressTransfert->setValue(position);
}

void TFormTelech::SetCompileProgress(int position, int maximum)
{
    ProgressCompil->setRange(0, maximum);
    ProgressCompil->setValue(position);
}

void TFormTelech::SetBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFormTelech::PumpMessages()
{
    QCoreApplication::processEvents();
    // The editor's end came through these events: nobody waits for the panel any more.
    if (SessionEnded && SessionEnded())
        throw TransferAbandoned();
}

void TFormTelech::ShowMessage(const QString &text)
{
    // The panel's exceptions: a transfer that failed.
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.exec();
}
