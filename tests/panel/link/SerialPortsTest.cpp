/*
 * Checks how port names are found, split and labelled. The scan runs on temporary folders standing
 * for /dev and the system's tty folder, so results don't depend on the machine; the other cases
 * pass plain text or set the variable.
 */
#include "EnvironmentVariable.h"
#include "SerialPorts.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(SerialPorts, ScanKeepsRealUartsThenUsbAndAcmInNumberOrder)
{
    TempDir dev;
    TempDir sys;
    for (const char *name : {"ttyS0", "ttyS1", "ttyS10", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttyAMA0", "tty0", "ttyUSB"})
        ASSERT_TRUE(writeFile(dev.file(QString::fromLatin1(name)), {}));
    // Only ttyS1 survives among the ttyS names: ttyS0 has type 0 and ttyS10 has no type file at
    // all. ttyUSB2 comes before ttyUSB10, where text order would put it after.
    const std::pair<const char *, const char *> uartTypes[] = {{"ttyS0", "0\n"}, {"ttyS1", "4\n"}};
    for (const auto &[name, type] : uartTypes) {
        ASSERT_TRUE(QDir(sys.path()).mkpath(QString::fromLatin1(name)));
        ASSERT_TRUE(writeFile(sys.file(QString::fromLatin1(name) + QStringLiteral("/type")), type));
    }
    const QString folder = QDir(dev.path()).absolutePath();
    EXPECT_EQ(ScanSerialDevices(folder, sys.path()),
              (QStringList{folder + QStringLiteral("/ttyS1"), folder + QStringLiteral("/ttyUSB2"),
                           folder + QStringLiteral("/ttyUSB10"), folder + QStringLiteral("/ttyACM0")}));
}

TEST(SerialPorts, ListTextKeepsPathsAsWritten)
{
    // Upper case stays, and the empty entries left by the two closing colons are dropped.
    EXPECT_EQ(SplitPortList(QStringLiteral("/dev/pts/3:/dev/TTYusb0::")),
              (QStringList{QStringLiteral("/dev/pts/3"), QStringLiteral("/dev/TTYusb0")}));
    EXPECT_TRUE(SplitPortList(QString()).isEmpty());
}

TEST(SerialPorts, EnvironmentReplacesTheScan)
{
    const EnvironmentVariable ports("SOLVANE_SERIAL_PORTS", QStringLiteral("/dev/pts/7:/dev/ttyUSB3"));
    EXPECT_EQ(SerialPortList(), (QStringList{QStringLiteral("/dev/pts/7"), QStringLiteral("/dev/ttyUSB3")}));
}

TEST(SerialPorts, PortLabel)
{
    EXPECT_EQ(PortLabel(4, QStringLiteral("/dev/ttyUSB0")), QStringLiteral("COM4 (/dev/ttyUSB0)"));
}

} // namespace
