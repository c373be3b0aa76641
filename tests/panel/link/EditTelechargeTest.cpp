#include "EditTelecharge.h"
#include "EnvironmentVariable.h"
#include "LinkTestSupport.h"
#include "RecordingMessages.h"
#include "TempDir.h"
#include "TexteMulti.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>


#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// Hands the window the image a compile would have produced.
class FixedImage : public ImageCompiler {
public:
    QString Compile(CompileView &, bool) override { return Path; }
    QString Path;
};

class WindowTest : public ::testing::Test {
protected:
    void Open(SimOptions options = {})
    {
        Panel = StartPanel(std::move(options));
        ASSERT_TRUE(Panel);
        Ports = std::make_unique<EnvironmentVariable>("SOLVANE_SERIAL_PORTS", QString::fromStdString(Panel->DevicePath()));
        TelechargeServices services;
        services.Links.Usb = MakeFakeUsbBus(Usb); // no USB panel unless the test puts one there
        services.Links.ScanTimeout = kPatientScan;
        services.Compiler = &Compiler;
        services.Messages = &Messages;
        services.Pause = RealPause ? nullptr : &Pause;
        Window = std::make_unique<TFormTelech>(nullptr, 3, std::move(services));
        Window->show();
    }
    void Close()
    {
        Window.reset();
        Ports.reset();
        Panel.reset();
    }

    QPushButton *Button(const char *name) const { return Window->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QString Lamp() const { return Window->findChild<QLabel *>(QStringLiteral("Label2"))->text(); }
    QStringList Memo() const
    {
        const QString text = Window->findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    QByteArray PanelMemory(int count) const
    {
        const std::vector<std::uint8_t> bytes = Panel->Memory(0, static_cast<std::size_t>(count));
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    void Connect()
    {
        Button("BtnConnect")->click();
        ASSERT_TRUE(Window->IsConnected()) << Memo().join(u'|').toStdString();
    }

    TempDir Dir;
    std::unique_ptr<PanelSimulator> Panel;
    std::unique_ptr<EnvironmentVariable> Ports;
    FixedImage Compiler;
    RecordingMessages Messages;
    RecordingPause Pause;
    bool RealPause = false; // the window's own pause, which really waits
    std::shared_ptr<FakeUsbState> Usb = std::make_shared<FakeUsbState>();
    std::unique_ptr<TFormTelech> Window;
};

TEST_F(WindowTest, OpensDisconnected)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Window->windowTitle(), TexteMulti(185));
    EXPECT_EQ(Lamp(), TexteMulti(193));
    EXPECT_EQ(Button("BtnConnect")->text(), TexteMulti(188));
    EXPECT_FALSE(Button("BtnTelecharge")->isEnabled());
    EXPECT_FALSE(Button("BtnUpload")->isVisible());
    EXPECT_EQ(Window->findChild<QLabel *>(QStringLiteral("Labelnomcentrale"))->text(), QStringLiteral("CMSI n°3"));
    // Every caption shown is whole: a long one goes on two lines of its button.
    for (const char *name : {"BtnConnect", "BtnTelecharge", "Button1", "BtnQuit"}) {
        const QPushButton *button = Button(name);
        const QStringList lines = button->text().split(u'\n');
        EXPECT_LE(lines.size() * button->fontMetrics().height(), button->height()) << name;
        for (const QString &line : lines)
            EXPECT_LT(button->fontMetrics().horizontalAdvance(line), button->width() - 4) << name;
    }
    EXPECT_EQ(Button("BtnTelecharge")->text().replace(u'\n', u' '), TexteMulti(189));
}

TEST_F(WindowTest, DownloadsAndReadsBackThroughTheConfiguredPort)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Lamp(), TexteMulti(225));
    EXPECT_EQ(Button("BtnConnect")->text(), QStringLiteral("Déconnecter"));
    EXPECT_TRUE(Button("BtnTelecharge")->isEnabled());
    ASSERT_FALSE(Memo().isEmpty());
    EXPECT_EQ(Memo().first(), QStringLiteral("Port COM1 (%1)").arg(QString::fromStdString(Panel->DevicePath())));
    EXPECT_EQ(Memo().at(1), TexteMulti(198) + QStringLiteral("SOLVANE - 1"));

    const QByteArray image = MakeImage(2000, 7);
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, image));
    Button("BtnTelecharge")->click();
    EXPECT_EQ(Memo().last(), TexteMulti(205));
    EXPECT_EQ(PanelMemory(image.size()), image);
    EXPECT_TRUE(Window->isEnabled());

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Button("BtnUpload")->click();
    QDir::setCurrent(before);
    EXPECT_EQ(Memo().last(), TexteMulti(209));
    EXPECT_EQ(readFile(Dir.file(QStringLiteral("ImportConfig.hex"))), image);
    EXPECT_TRUE(Window->IsConnected());
}

// Each exchange disables the window for its time; then the keyboard is back on the button it was
// on, where Space goes on acting: connect, download, disconnect.
TEST_F(WindowTest, TheKeyboardIsBackOnItsButtonAfterEachExchange)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    QApplication::setActiveWindow(Window.get());
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(300)));
    struct Step {
        const char *button;
        bool connectedAfter;
    };
    const Step steps[] = {{"BtnConnect", true}, {"BtnTelecharge", true}, {"BtnConnect", false}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.button);
        QPushButton *button = Button(step.button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(Window->IsConnected(), step.connectedAfter) << Memo().join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), button);
    }
}

TEST_F(WindowTest, FailedDownloadShowsTheDisconnectedStateAndANewDownloadSucceeds)
{
    SimOptions options;
    options.Fault = {SimFault::Exception, 255, 3, 0, 1};
    ASSERT_NO_FATAL_FAILURE(Open(options));
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QByteArray image = MakeImage(300);
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, image));

    Button("BtnTelecharge")->click();
    EXPECT_TRUE(Memo().contains(TexteMulti(202) + QStringLiteral("3")));
    EXPECT_EQ(Memo().last(), TexteMulti(204));
    EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral(" ERREUR FATALE Transfert!!")});
    EXPECT_FALSE(Window->IsConnected());
    EXPECT_EQ(Button("BtnConnect")->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(Button("BtnTelecharge")->isEnabled());
    EXPECT_EQ(Lamp(), TexteMulti(222));

    ASSERT_NO_FATAL_FAILURE(Connect());
    Button("BtnTelecharge")->click();
    EXPECT_EQ(Memo().last(), TexteMulti(205));
    EXPECT_EQ(PanelMemory(image.size()), image);
}

// Whatever the exchange waits for, the window's events go through while it stays disabled: a USB
// device whose transfers really block until their time limit (slow to answer, slow to take a
// request), the real pause after a busy reply or a silence. How often they go through is the
// waits' own, which the link tests count on a clock they set (and transfer_bench measures on a real
// machine): here, that the window lets its events through every one of them. The simulated line
// that never falls quiet does fall quiet whenever a loaded machine keeps its thread waiting, maybe
// before the window's first turn: the wait for its silence is counted in the link tests only
// (SerialLink), and here the window comes back from it.
TEST_F(WindowTest, TheWindowsEventsGoThroughWhileTheLinkWaits)
{
    constexpr int kImageBytes = 300; // 16 blocks
    const auto serialFault = [](SimFault kind) {
        SimOptions options;
        options.Fault = {kind, 0, 2, 0, 1};
        return options;
    };
    struct Case {
        const char *what;
        SimOptions serial;
        bool slowUsb;
        bool connectWaits; // the connection waits for the panel (the others are over in a moment)
        bool connects;
    };
    const Case cases[] = {
        {"a USB panel whose first try runs out, then busy once, slow to take a request", {}, true, true, true},
        {"a serial panel busy once", serialFault(SimFault::Busy), false, false, true},
        {"a serial panel silent once", serialFault(SimFault::Silent), false, false, true},
        {"a serial line that never falls quiet", serialFault(SimFault::Chatter), false, false, false},
    };
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(kImageBytes)));
    RealPause = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Usb = std::make_shared<FakeUsbState>();
        if (c.slowUsb) {
            Usb->DevicePresent = true;
            Usb->RealTime = true;
            Usb->ReplyDelayMs = TUSB::kTimeout + 100;
            Usb->Answers.push_back(IdentifyReply("SOLVANE"));
        }
        ASSERT_NO_FATAL_FAILURE(Open(c.serial));
        // The turns of the window's events while it is disabled, that is within an exchange; and,
        // of the USB panel's download, those of the pause after its busy reply: between that reply
        // and the request repeated after it (the first turn there only notes the writes so far).
        int turns = 0;
        int turnsInThePause = 0;
        std::size_t answersAfterTheBusyReply = 0;
        int writesBeforeThePause = -1;
        QTimer ticking;
        QObject::connect(&ticking, &QTimer::timeout, [&] {
            turns += Window->isEnabled() ? 0 : 1;
            if (answersAfterTheBusyReply == 0 || Usb->Answers.size() != answersAfterTheBusyReply)
                return;
            if (writesBeforeThePause < 0)
                writesBeforeThePause = Usb->Writes;
            else if (Usb->Writes == writesBeforeThePause)
                ++turnsInThePause;
        });
        ticking.start(1);
        Button("BtnConnect")->click();
        if (c.connectWaits) {
            EXPECT_GT(turns, 0) << "while connecting";
        }
        ASSERT_EQ(Window->IsConnected(), c.connects) << Memo().join(u'|').toStdString();
        if (c.connects) {
            if (c.slowUsb) {
                Usb->ReplyDelayMs = 0;
                Usb->StallNextWriteMs = 300;
                Usb->Answers.push_back(PanelException(101, 6));
                for (int block = 0; block < TelechargeSession::BlockCount(kImageBytes); ++block)
                    Usb->Answers.push_back(PanelReply(101, {}));
                Usb->Answers.push_back(PanelReply(102, {}));
                answersAfterTheBusyReply = Usb->Answers.size() - 1;
            }
            turns = 0;
            Button("BtnTelecharge")->click();
            EXPECT_GT(turns, 0) << "while downloading";
            if (c.slowUsb) {
                EXPECT_GT(turnsInThePause, 0) << "in the pause after the busy reply";
            }
            EXPECT_EQ(Memo().last(), TexteMulti(205));
            EXPECT_EQ(Usb->Answers.size(), 0u);
        }
        EXPECT_TRUE(Window->isEnabled());
        Close();
    }
}

// The lamp's text reads the same while the window is disabled for an exchange.
TEST_F(WindowTest, TheLampsTextKeepsItsColourWhileTheWindowIsDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    QDir().mkpath(QStringLiteral("pictures"));
    auto *label = Window->findChild<QLabel *>(QStringLiteral("Label2"));
    const QImage enabled = label->grab().toImage();
    Window->setEnabled(false);
    const QImage disabled = label->grab().toImage();
    Window->grab().save(QStringLiteral("pictures/transfer_disabled_lamp.png"));
    Window->setEnabled(true);
    EXPECT_TRUE(disabled == enabled) << "the lamp's text is drawn otherwise";
}

TEST_F(WindowTest, WrongImageIsNotSentAndTheWindowSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(30)));
    Button("BtnTelecharge")->click();
    ASSERT_FALSE(Memo().isEmpty());
    EXPECT_TRUE(Memo().last().startsWith(TexteMulti(201)));
    EXPECT_EQ(Panel->Requests(), std::vector<std::uint8_t>{17});
}

TEST_F(WindowTest, ClosedLinkAndBadImageShowDifferentLines)
{
    ASSERT_NO_FATAL_FAILURE(Open()); // not connected
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(300)));
    Window->CompileAndSend(true);
    EXPECT_EQ(Memo(), (QStringList{TexteMulti(202) + QStringLiteral("0"), TexteMulti(211) + TexteMulti(213),
                                   TexteMulti(204)}));
    EXPECT_EQ(Lamp(), TexteMulti(222));
    QDir().mkpath(QStringLiteral("pictures"));
    Window->grab().save(QStringLiteral("pictures/transfer_link_closed.png"));

    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(30)));
    Window->CompileAndSend(true);
    ASSERT_EQ(Memo().size(), 1);
    EXPECT_TRUE(Memo().first().startsWith(TexteMulti(201)));
    EXPECT_EQ(Lamp(), TexteMulti(222));
    EXPECT_TRUE(Panel->Requests().empty());
}

TEST_F(WindowTest, DisconnectClearsTheMemoAndDisablesTheDownload)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    Button("BtnConnect")->click();
    EXPECT_FALSE(Window->IsConnected());
    EXPECT_EQ(Lamp(), TexteMulti(193));
    EXPECT_EQ(Button("BtnConnect")->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(Button("BtnTelecharge")->isEnabled());
    EXPECT_TRUE(Memo().isEmpty());
}

TEST_F(WindowTest, FailedReadBackShowsTheDisconnectedState)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Button("BtnUpload")->click(); // the panel's memory holds no image
    QDir::setCurrent(before);
    EXPECT_EQ(Memo().last(), TexteMulti(207));
    EXPECT_FALSE(Window->IsConnected());
    EXPECT_EQ(Lamp(), TexteMulti(210));
    EXPECT_EQ(Button("BtnConnect")->text(), QStringLiteral("Connecter"));
    EXPECT_FALSE(QFile::exists(Dir.file(QStringLiteral("ImportConfig.hex"))));
}

// The lamp's text, in every state of the window, lies whole on the lamp, clear of its rounded ends.
TEST_F(WindowTest, EveryLampTextLiesOnTheLamp)
{
    QDir().mkpath(QStringLiteral("pictures"));
    const auto expectOnLamp = [this](int text) {
        SCOPED_TRACE(text);
        const auto *label = Window->findChild<QLabel *>(QStringLiteral("Label2"));
        const QWidget *lamp = Window->findChild<QWidget *>(QStringLiteral("ShConnect"));
        EXPECT_EQ(label->text(), TexteMulti(text));
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        const QRect clear = lamp->geometry().adjusted(12, 0, -12, 0);
        EXPECT_TRUE(clear.contains(label->geometry()))
            << label->geometry().x() << "+" << label->geometry().width() << " beyond " << clear.right();
        EXPECT_EQ(label->y(), 152);
        Window->grab().save(QStringLiteral("pictures/transfer_lamp_%1.png").arg(text));
    };
    ASSERT_NO_FATAL_FAILURE(Open());
    expectOnLamp(193);
    Button("Button1")->click(); // compiled, nothing sent
    expectOnLamp(223);
    ASSERT_NO_FATAL_FAILURE(Connect());
    expectOnLamp(225);
    Compiler.Path = Dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(Compiler.Path, MakeImage(300)));
    Button("BtnTelecharge")->click();
    expectOnLamp(221);
    Button("BtnConnect")->click();
    Window->CompileAndSend(true); // the link is closed
    expectOnLamp(222);

    // A new panel, whose memory holds no image.
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    Button("BtnUpload")->click();
    QDir::setCurrent(before);
    expectOnLamp(210);
}

// The panel's refusal is an error: the window's own box shows it with the warning icon.
TEST(TransferWindowBoxes, PanelExceptionIsShownAsAWarning)
{
    SimOptions options;
    options.Fault = {SimFault::Exception, 3, 1, 0, 1};
    const std::unique_ptr<PanelSimulator> panel = StartPanel(options);
    ASSERT_TRUE(panel);
    const EnvironmentVariable ports("SOLVANE_SERIAL_PORTS", QString::fromStdString(panel->DevicePath()));
    TempDir dir;
    FixedImage compiler;
    compiler.Path = dir.file(QStringLiteral("Config.hex"));
    ASSERT_TRUE(writeFile(compiler.Path, MakeImage(300)));
    RecordingPause pause;
    TelechargeServices services;
    services.Links.Usb = MakeFakeUsbBus(std::make_shared<FakeUsbState>());
    services.Links.ScanTimeout = kPatientScan;
    services.Compiler = &compiler;
    services.Pause = &pause; // the messages are the window's own boxes
    TFormTelech window(nullptr, 1, std::move(services));
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("BtnConnect"))->click();
    ASSERT_TRUE(window.IsConnected());

    QStringList shown;
    QList<QMessageBox::Icon> icons;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown.append(box->text());
            icons.append(box->icon());
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    QTimer::singleShot(20000, &window, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->reject();
    });
    window.findChild<QPushButton *>(QStringLiteral("BtnTelecharge"))->click();
    answer.stop();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Débordement Flash!!")});
    EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
}

} // namespace
