/*
 * Takes one configuration through compile, transfer and read-back, and compares bytes at both
 * ends. The test acts through the window's buttons: connect, download, which runs the compiler
 * passed in as a service, then upload. The image file left on disk by the compiler is the
 * reference for the panel's memory and for the uploaded file. Each step needs the one before, so a
 * failed connection or compile ends the test at once.
 */
#include "Classcmsi.h"
#include "CmsiCompiler.h"
#include "CompileConfigurations.h"
#include "EditTelecharge.h"
#include "EnvironmentVariable.h"
#include "LinkTestSupport.h"
#include "PanelProtocol.h"
#include "TelechargeSession.h"
#include "TempDir.h"
#include "TexteMulti.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the environment and deletes it.
[[maybe_unused]] ::testing::Environment *const kApplication =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so callers must
    // check the size.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray toBytes(const std::vector<std::uint8_t> &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The whole way of a configuration to the panel: the model's configuration on a real database, the
// real compile behind the transfer window, the simulated panel on a pseudo-terminal, and the
// hidden read-back.
TEST(CompileAndDownload, PanelMemoryAndReadBackEqualTheCompiledImage)
{
    ModelFixture f;
    TCMSI &cmsi = BuildGoldenConfiguration(f);
    ScriptedDialogs dialogs; // accepts the non-conform lines and confirms the download
    CmsiCompiler compiler(cmsi, dialogs, f.Folder());

    const std::unique_ptr<PanelSimulator> panel = StartPanel();
    ASSERT_TRUE(panel);
    const EnvironmentVariable ports("SOLVANE_SERIAL_PORTS", QString::fromStdString(panel->DevicePath()));
    RecordingMessages messages;
    RecordingPause pause;
    TelechargeServices services;
    services.Links.Usb = MakeFakeUsbBus(std::make_shared<FakeUsbState>()); // no USB panel here
    services.Links.ScanTimeout = kPatientScan;
    services.Compiler = &compiler;
    services.Messages = &messages;
    services.Pause = &pause;
    // The services hold plain pointers to the locals above. Declared after them, the window is
    // destroyed first and never outlives what it points to.
    TFormTelech window(nullptr, 1, std::move(services));
    window.show();
    const auto memo = [&window] {
        return window.findChild<QPlainTextEdit *>(QStringLiteral("Memo"))->toPlainText().split(u'\n');
    };
    const auto click = [&window](const char *button) {
        window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    };

    click("BtnConnect");
    ASSERT_TRUE(window.IsConnected()) << memo().join(u'|').toStdString();
    click("BtnTelecharge");
    ASSERT_EQ(compiler.Outcome(), CompileOutcome::ReadyToSend) << memo().join(u'|').toStdString();
    EXPECT_EQ(dialogs.AcceptanceShown, 1);
    EXPECT_EQ(memo().last(), TexteMulti(205)) << memo().join(u'|').toStdString();
    EXPECT_TRUE(messages.Shown.isEmpty());

    const QByteArray image = readAll(compiler.ImagePath());
    // Without a minimum size, an unreadable image would compare zero bytes with zero bytes and
    // pass.
    ASSERT_GE(image.size(), 64);
    EXPECT_EQ(toBytes(panel->Memory(0, static_cast<std::size_t>(image.size()))), image);
    // The last block is filled past the image's end, and nothing else was written.
    const qsizetype sent = qsizetype(TelechargeSession::BlockCount(image.size())) * kBlockSize;
    EXPECT_EQ(toBytes(panel->Memory(static_cast<std::size_t>(image.size()), static_cast<std::size_t>(sent - image.size()))),
              QByteArray(sent - image.size(), char(TelechargeSession::kPadding)));

    TempDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    click("BtnUpload");
    // The upload writes into the current directory, so the old one is restored before any check
    // can fail.
    QDir::setCurrent(before);
    EXPECT_EQ(memo().last(), TexteMulti(209));
    EXPECT_EQ(readAll(current.file(QStringLiteral("ImportConfig.hex"))), image);
    EXPECT_TRUE(window.IsConnected());
}

} // namespace
