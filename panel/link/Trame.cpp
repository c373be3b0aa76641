/*
 * Builds, checks and prints the bytes of one frame in a fixed array, of which only the first Count
 * bytes mean anything. A frame to send is filled first, then given its address, then its CRC,
 * because the CRC covers all the bytes before it. A received frame is copied in whole by
 * SetReceived and then tested with CheckCrc.
 */
#include "Trame.h"

#include "Crc16.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

Trame::Trame(const QString &text, bool hexadecimal)
{
    if (text.isEmpty())
        return;
    QString value;
    bool failed = false;
    const auto endValue = [&] {
        if (failed)
            return;
        // A value that was read leaves Count at 1 or more, so 0 can only mean failure.
        AppendValue(value, hexadecimal);
        // An unreadable hexadecimal value empties the frame and ends the text.
        failed = hexadecimal && Count == 0;
        value.clear();
    };
    for (qsizetype i = 0; i < text.size() && !failed; ++i) {
        // Two separators in a row enclose an empty value: "1, 2" gives 1, 0, 2 in decimal and an
        // empty frame in hexadecimal.
        if (Count >= kMaxBytes)
            throw std::overflow_error("Buffer OverFlow");
        const QChar ch = text[i];
        const bool separator = ch == u' ' || ch == u',' || ch == u'.';
        if (!separator)
            value += ch;
        if (separator)
            endValue();
        // The last character ends a value too: after a final separator, an empty one.
        if (i == text.size() - 1)
            endValue();
    }
}

// Keeps the low byte only: decimal 300 becomes 44 and -1 becomes 255. Unreadable decimal text
// counts as 0, while unreadable hexadecimal drops all the values read so far.
void Trame::AppendValue(const QString &value, bool hexadecimal)
{
    if (Count >= kMaxBytes)
        throw std::overflow_error("Buffer OverFlow");
    bool ok = false;
    unsigned number = 0;
    if (hexadecimal) {
        QString digits = value;
        if (digits.startsWith(u"0x"))
            digits.remove(0, 2);
        else if (digits.startsWith(u'$'))
            digits.remove(0, 1);
        // toUInt would accept a sign or blanks; only hexadecimal digits make a value.
        const bool allHex = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        });
        number = allHex ? digits.toUInt(&ok, 16) : 0;
        if (!allHex || !ok) {
            Count = 0;
            return;
        }
    } else {
        const int decimal = value.toInt(&ok, 10);
        number = ok ? static_cast<unsigned>(decimal) : 0;
    }
    Data[static_cast<std::size_t>(Count++)] = static_cast<std::uint8_t>(number & 0xFFu);
}

Trame::Trame(const std::uint8_t *bytes, int count)
{
    SetReceived(bytes, count);
}

void Trame::SetReceived(const std::uint8_t *bytes, int count)
{
    // Cleared first, so that refused input leaves an empty frame and not the previous one.
    Count = 0;
    if (count <= 0 || count > kMaxBytes || bytes == nullptr)
        return;
    std::memcpy(Data.data(), bytes, static_cast<std::size_t>(count));
    Count = count;
}

int Trame::CopyTo(std::uint8_t *target, int size) const
{
    if (size < Count)
        return 0;
    if (Count > 0)
        std::memcpy(target, Data.data(), static_cast<std::size_t>(Count));
    return Count;
}

// An address above 255, or an empty or full frame, leaves the bytes unchanged without any signal.
void Trame::PrependAddress(unsigned address)
{
    if (address > 255 || Count < 1 || Count >= kMaxBytes)
        return;
    std::memmove(Data.data() + 1, Data.data(), static_cast<std::size_t>(Count));
    Data[0] = static_cast<std::uint8_t>(address);
    ++Count;
}

// Needs two free bytes; a frame of 63 or 64 bytes stays without a CRC. A CRC of 0x1234 is stored
// as 34 12.
void Trame::AppendCrc()
{
    if (Count > kMaxBytes - 2)
        return;
    const std::uint16_t crc = Crc16(Data.data(), static_cast<unsigned>(Count));
    Data[static_cast<std::size_t>(Count++)] = static_cast<std::uint8_t>(crc & 0xFFu);
    Data[static_cast<std::size_t>(Count++)] = static_cast<std::uint8_t>(crc >> 8);
}

bool Trame::CheckCrc() const
{
    // Two bytes would be a CRC with nothing before it.
    if (Count <= 2)
        return false;
    const std::uint16_t crc = Crc16(Data.data(), static_cast<unsigned>(Count - 2));
    return Data[static_cast<std::size_t>(Count - 2)] == (crc & 0xFFu)
        && Data[static_cast<std::size_t>(Count - 1)] == (crc >> 8);
}

// Each byte is followed by a blank, the last one too. Trim it before passing the text back to the
// constructor, which would read an extra empty value there.
QString Trame::ToText(bool hexadecimal) const
{
    QString text;
    for (int i = 0; i < Count; ++i) {
        const unsigned byte = Data[static_cast<std::size_t>(i)];
        if (hexadecimal)
            text += QStringLiteral("0x") + QString::number(byte, 16).rightJustified(2, u'0').toUpper() + u' ';
        else
            text += QString::number(byte) + u' ';
    }
    return text;
}
