/*
 * Encodes integers and texts into bytes and appends them either to a file on disk or to a buffer
 * in memory. The write operations all pass through Put, which picks the target and separates a
 * file that would not open from a write that came short; Fail keeps the error for the caller to
 * check afterwards. Reading, sizing and appending make the same choice between buffer and file,
 * and Commit moves a finished buffer to disk.
 */
#include "Classfile.h"

#include "Cp1252.h"
#include "PanelCharset.h"
#include "SafeFile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

QString cannotWrite(const QString &name, const QString &why)
{
    return QStringLiteral("écriture impossible dans « %1 » : %2").arg(name, why);
}

QString cannotRead(const QString &name, const QString &why)
{
    return QStringLiteral("lecture impossible de « %1 » : %2").arg(name, why);
}

} // namespace

TFichier::TFichier()
    : Memory(true)
{
}

TFichier::TFichier(const QString &name)
    : Name(name)
{
    QFile file(Name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail(cannotWrite(Name, file.errorString()));
}

// Nothing is opened here, so a missing file shows up only in a later call, for example as -1 from
// GetSize.
TFichier::TFichier(const QString &name, ExistingFile)
    : Name(name)
{
}

TFichier::~TFichier() = default;

void TFichier::Fail(const QString &why)
{
    // Later failures are often consequences of the first, so the first text is kept.
    if (Error.isEmpty())
        Error = why;
}

TFichier::PutResult TFichier::Put(const char *bytes, qsizetype size)
{
    if (Memory) {
        Buffer.append(bytes, size);
        return PutResult::Done;
    }
    // A file that cannot be opened is told apart from a write that came short: the operations
    // return 0 for the first only.
    QFile probe(Name);
    // Append mode keeps the existing content; opening for writing alone would truncate it.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
        Fail(cannotWrite(Name, probe.errorString()));
        return PutResult::NotOpened;
    }
    probe.close();
    QString why;
    // fromRawData does not copy: the caller's bytes must stay valid until this call returns.
    if (!AppendToFile(Name, QByteArray::fromRawData(bytes, size), &why)) {
        Fail(cannotWrite(Name, why));
        return PutResult::Short;
    }
    return PutResult::Done;
}

int TFichier::WriteByte(int value)
{
    const char byte = static_cast<char>(value & 0xFF);
    if (Put(&byte, 1) == PutResult::NotOpened)
        return 0;
    // A short write is counted too, since only an unopened file returns early; Failed() tells the
    // difference.
    Counter += 1;
    return 1;
}

int TFichier::WriteWord(int value)
{
    // The high byte goes first: 0x1234 is written as 12 34, and bits above the low 16 are dropped.
    const char bytes[2] = {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    if (Put(bytes, 2) == PutResult::NotOpened)
        return 0;
    Counter += 2;
    return 2;
}

int TFichier::WriteLong(std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>((value >> 24) & 0xFF), static_cast<char>((value >> 16) & 0xFF),
                           static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    return Put(bytes, 4) == PutResult::NotOpened ? 0 : 4;
}

int TFichier::Fill(int value, int count)
{
    // A negative count becomes 0, so it can neither size the array nor lower Counter.
    count = std::max(count, 0);
    const QByteArray bytes(count, static_cast<char>(value & 0xFF));
    if (Put(bytes.constData(), bytes.size()) == PutResult::NotOpened)
        return 0;
    Counter += count;
    return count;
}

int TFichier::WriteString(const QByteArray &cp1252, int width)
{
    if (width < 0)
        return 0;
    QByteArray bytes = ToPanelCharset(cp1252);
    if (width > 0) {
        // Cutting first keeps the padding length from going negative. At width 4, two bytes get
        // two NULs, while five are cut to four with no NUL at the end.
        bytes.truncate(width);
        bytes.append(QByteArray(width - bytes.size(), '\0'));
    } else if (bytes.size() >= LabelMaxBytes) {
        // A label of 40 bytes or more fills all 40 and has no closing NUL, so a reader must stop
        // at 40 as well.
        bytes.truncate(LabelMaxBytes);
    } else {
        bytes.append('\0');
    }
    if (Put(bytes.constData(), bytes.size()) == PutResult::NotOpened)
        return 0;
    const int written = static_cast<int>(bytes.size());
    Counter += written;
    return written;
}

int TFichier::WriteString(const QString &text, int width)
{
    return WriteString(toCp1252(text), width);
}

QByteArray TFichier::ToPanelCharset(const QByteArray &cp1252)
{
    // The leading :: selects the free function; without it this method would call itself.
    return ::ToPanelCharset(cp1252);
}

int TFichier::LabelSize(const QByteArray &cp1252)
{
    // Must agree with what WriteString appends at width 0: 39 characters give 40, and so do 40 or
    // more. The size is taken before the charset conversion, so this holds only while that
    // conversion keeps the length.
    return static_cast<int>(std::min<qsizetype>(cp1252.size() + 1, LabelMaxBytes));
}

int TFichier::LabelSize(const QString &text)
{
    return LabelSize(toCp1252(text));
}

qint64 TFichier::GetSize() const
{
    if (Memory)
        return Buffer.size();
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

bool TFichier::ReadBlock(std::uint8_t *buffer, int count, qint64 offset) const
{
    if (Memory) {
        if (count > 0 && offset >= 0 && offset < Buffer.size()) {
            // Only what exists is copied: with 10 bytes held, asking for 5 at offset 8 copies 2.
            const qint64 n = std::min<qint64>(count, Buffer.size() - offset);
            std::memcpy(buffer, Buffer.constData() + offset, static_cast<std::size_t>(n));
        }
        return true;
    }
    QFile file(Name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (count > 0 && offset >= 0 && file.seek(offset))
        file.read(reinterpret_cast<char *>(buffer), count);
    return true;
}

bool TFichier::AppendFile(const QString &otherName)
{
    QFile other(otherName);
    if (!other.open(QIODevice::ReadOnly)) {
        Fail(cannotRead(otherName, other.errorString()));
        return false;
    }
    const QByteArray bytes = other.readAll();
    // readAll has no error result of its own, so a read that broke off is recognised only by the
    // file's error state.
    if (other.error() != QFileDevice::NoError) {
        Fail(cannotRead(otherName, other.errorString()));
        return false;
    }
    if (Memory) {
        Buffer.append(bytes);
        return true;
    }
    QString why;
    if (!AppendToFile(Name, bytes, &why)) {
        Fail(cannotWrite(Name, why));
        return false;
    }
    return true;
}

bool TFichier::AppendBytes(const QByteArray &bytes)
{
    // Here a short write counts as failure, unlike in the integer writers, which still return
    // their size.
    return Put(bytes.constData(), bytes.size()) == PutResult::Done;
}

bool TFichier::Commit(const QString &name)
{
    if (!Memory) {
        Fail(cannotWrite(name, QStringLiteral("le contenu n'est pas en mémoire")));
        return false;
    }
    QString why;
    if (!WriteWholeFile(name, Buffer, &why)) {
        Fail(cannotWrite(name, why));
        return false;
    }
    return true;
}
