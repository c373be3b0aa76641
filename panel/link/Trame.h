#pragma once

#include <QString>

#include <array>
#include <cstdint>

// One frame to or from the panel: address, function code, data, CRC-16 low byte first. A frame
// never holds more than 64 bytes; a source that would not fit gives an empty frame instead of a
// partial one.
class Trame {
public:
    static constexpr int kMaxBytes = 64;

    Trame() = default;
    // Bytes written as numbers separated by blanks, commas or full stops; decimal, or hexadecimal
    // with the flag ("0x" or "$" prefixes allowed). Throws std::overflow_error "Buffer OverFlow"
    // past 64 values; an unreadable hexadecimal value gives an empty frame.
    Trame(const QString &text, bool hexadecimal);
    Trame(const std::uint8_t *bytes, int count);

    void SetReceived(const std::uint8_t *bytes, int count);
    void Clear() { Count = 0; }

    // Copies the frame when it fits in size bytes; returns the bytes copied (0 when it does not fit).
    int CopyTo(std::uint8_t *target, int size) const;
    void PrependAddress(unsigned address);
    void AppendCrc();
    bool CheckCrc() const;
    QString ToText(bool hexadecimal) const;

    int Size() const { return Count; }
    const std::uint8_t *Bytes() const { return Data.data(); }
    std::uint8_t At(int index) const { return Data[static_cast<std::size_t>(index)]; }

private:
    void AppendValue(const QString &value, bool hexadecimal);

    std::array<std::uint8_t, kMaxBytes> Data{};
    int Count = 0;
};
