#pragma once

#include "ImageCompiler.h"
#include "LinkWaits.h"
#include "MessageSink.h"
#include "TelechargeSession.h"
#include "TransferView.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// What the transfer window works with; the defaults are the real ones.
struct TelechargeServices {
    LinkSetup Links = LinkSetup::FromSettings();
    ImageCompiler *Compiler = nullptr; // null: the compile buttons send nothing
    MessageSink *Messages = nullptr; // null: message boxes
    TransferPause *Pause = nullptr; // null: the real pause, the window's events let through
    // Whether the editor's session has ended: an exchange in hand then stops at once, the line left
    // as cut. None: it never ends while the window is open.
    std::function<bool()> SessionEnded;
};

// The window that connects to the panel and sends it the configuration of one CMSI. It stays
// disabled while it exchanges with the panel, its events let through by every wait of the exchange;
// the read-back and the frame dump are hidden.
class TFormTelech : public QDialog, private TransferView, private CompileView, private MessagePump, private MessageSink {
    Q_OBJECT

public:
    TFormTelech(QWidget *parent, int cmsiNumber, TelechargeServices services = {});
    ~TFormTelech() override;

    bool IsConnected() const { return Connected; }
    // Runs the compile and, with the flag, the download of its image.
    void CompileAndSend(bool download);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private slots:
    void BtnConnectClick();
    void BtnTelechargeClick();
    void Button1Click();
    void BtnUploadClick();
    void BtnQuitClick();

private:
    friend class Exchanging;

    void BuildControls(int cmsiNumber);
    void ShowConnected();
    void ShowDisconnected(int labelText);
    void SetLamp(bool lit, int labelText);

    // TransferView and CompileView
    void AddLine(const QString &line) override;
    void ClearMemo() override;
    void SetTransferProgress(int position, int maximum) override;
    void SetBusyCursor(bool busy) override;
    void SetMemoAlert(bool alert) override;
    void SetCompileProgress(int position, int maximum) override;
    // MessagePump and MessageSink
    void PumpMessages() override;
    void ShowMessage(const QString &text) override;

    SleepPause RealPause;
    ImageCompiler *Compiler;
    std::function<bool()> SessionEnded;
    TelechargeSession Session;
    bool Connected = false;
    bool Busy = false;

    QLabel *Label1 = nullptr;
    QLabel *Labelnomcentrale = nullptr;
    QPushButton *BtnConnect = nullptr;
    QPushButton *BtnTelecharge = nullptr;
    QPushButton *Button1 = nullptr; // compile only, no download
    QPushButton *BtnUpload = nullptr;
    QPushButton *BtnQuit = nullptr;
    QFrame *ShConnect = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *CheckVerbose = nullptr;
    QProgressBar *ProgressCompil = nullptr;
    QProgressBar *ProgressTransfert = nullptr;
    QPlainTextEdit *Memo = nullptr;
};
