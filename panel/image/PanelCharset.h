#pragma once

#include <QByteArray>

// The panel shows its texts in code page 437. Only the letters and signs of Windows-1252 that the
// panel's font has in the same shape are carried over; every other byte from 0x80 up becomes a
// blank, so an unknown letter never prints as a wrong one.

// Byte for byte; the result has the length of the text.
QByteArray ToPanelCharset(const QByteArray &cp1252);
