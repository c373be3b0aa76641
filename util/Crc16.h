#pragma once

#include <QString>
#include <cstdint>

// The one CRC-16 of the toolset: reflected polynomial 0xA001, no final inversion, computed bit by
// bit. Over bytes from 0xFFFF it is CRC-16/MODBUS (panel frames, module records, the downloaded
// image); over the 16-bit code units of a text from 0 it checks project files.

// Each 16-bit unit of the text is XORed whole into the register, then shifted eight times.
int Crc16Text(const QString &text, int crc);

std::uint16_t Crc16Bytes(const std::uint8_t *bytes, unsigned count, std::uint16_t crc);

// Crc16Bytes from 0xFFFF.
std::uint16_t Crc16(const std::uint8_t *bytes, unsigned count);
