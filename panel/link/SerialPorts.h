#pragma once

#include <QString>
#include <QStringList>

// The serial ports the transfer window tries, in order; the first is COM1. The environment variable
// SOLVANE_SERIAL_PORTS, else the setting SerialPorts, replaces the scan: device paths separated by
// ':' (the setting may also be a list).
QStringList SerialPortList();

// The terminal devices present: /dev/ttyS* whose UART is really there, then /dev/ttyUSB* and
// /dev/ttyACM*, each kind in the order of its number; at most 255.
QStringList ScanSerialDevices(const QString &devFolder = QStringLiteral("/dev"),
                              const QString &ttyClassFolder = QStringLiteral("/sys/class/tty"));

QStringList SplitPortList(const QString &text);

// How the memo names a port: "COM1 (/dev/ttyUSB0)".
QString PortLabel(int number, const QString &path);

constexpr int kMaxSerialPorts = 255;
