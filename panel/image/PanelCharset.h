#pragma once

#include <QByteArray>

// The panel shows its texts in code page 437. Only the letters and signs of Windows-1252 that the
// panel's font has in the same shape are carried over; every other byte from 0x80 up becomes a
// blank, so an unknown letter never prints as a wrong one.

// The code page 437 byte for one Windows-1252 byte.
unsigned char PanelCharFromCp1252(unsigned char cp1252);

// Byte for byte; the result has the length of the text.
QByteArray ToPanelCharset(const QByteArray &cp1252);
