/*
 * Finds the serial ports to offer. SerialPortList asks three sources in order and stops at the
 * first that serves: the environment variable, the stored setting, then a scan of the device
 * folder. Paths given as text go through SplitPortList, and each route cuts its list to
 * kMaxSerialPorts.
 */
#include "SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

// Names of one kind of device, in the order of their numbers (ttyUSB2 before ttyUSB10).
QStringList NumberedDevices(const QDir &dev, const QString &prefix)
{
    // Anchored and escaped, so that only the prefix followed by digits to the end of the name
    // matches.
    const QRegularExpression pattern(QStringLiteral("^%1(\\d+)$").arg(QRegularExpression::escape(prefix)));
    QList<std::pair<int, QString>> found;
    // Device nodes count as system files for QDir and would be missing without that flag.
    for (const QString &name : dev.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            found.append({match.captured(1).toInt(), name});
    }
    std::sort(found.begin(), found.end());
    QStringList names;
    for (const auto &entry : found)
        names.append(entry.second);
    return names;
}

// The kernel creates ttyS0 to ttyS31 whether or not a UART sits behind them; its type is 0 then.
bool UartPresent(const QString &ttyClassFolder, const QString &name)
{
    QFile type(ttyClassFolder + u'/' + name + QStringLiteral("/type"));
    // A port without a readable type counts as absent.
    if (!type.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const int value = type.readAll().trimmed().toInt(&ok);
    return ok && value != 0;
}

} // namespace

QStringList SplitPortList(const QString &text)
{
    QStringList paths;
    for (const QString &part : text.split(u':', Qt::SkipEmptyParts)) {
        const QString path = part.trimmed();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths.mid(0, kMaxSerialPorts);
}

QStringList ScanSerialDevices(const QString &devFolder, const QString &ttyClassFolder)
{
    const QDir dev(devFolder);
    QStringList paths;
    for (const QString &name : NumberedDevices(dev, QStringLiteral("ttyS")))
        if (UartPresent(ttyClassFolder, name))
            paths.append(dev.filePath(name));
    for (const QString &prefix : {QStringLiteral("ttyUSB"), QStringLiteral("ttyACM")})
        for (const QString &name : NumberedDevices(dev, prefix))
            paths.append(dev.filePath(name));
    // The ttyS ports come first, then ttyUSB, then ttyACM, so a long list loses its ttyACM entries
    // first.
    return paths.mid(0, kMaxSerialPorts);
}

QStringList SerialPortList()
{
    const QByteArray fromEnvironment = qgetenv("SOLVANE_SERIAL_PORTS");
    // A non-empty variable is final, even when no path is left after splitting it.
    if (!fromEnvironment.isEmpty())
        return SplitPortList(QString::fromLocal8Bit(fromEnvironment));
    const QSettings settings(QStringLiteral("Kaldoren"), QStringLiteral("Solvane"));
    const QVariant configured = settings.value(QStringLiteral("SerialPorts"));
    if (configured.isValid()) {
        QStringList paths;
        for (const QString &item : configured.toStringList())
            paths.append(SplitPortList(item));
        // A setting without a usable path does not give an empty list but falls through to the
        // scan.
        if (!paths.isEmpty())
            return paths.mid(0, kMaxSerialPorts);
    }
    return ScanSerialDevices();
}

QString PortLabel(int number, const QString &path)
{
    // The path is filled in last, so a percent sign in it is never taken for a placeholder.
    return QStringLiteral("COM%1 (%2)").arg(number).arg(path);
}
