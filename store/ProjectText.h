#pragma once

#include <QByteArray>
#include <QByteArrayList>

// The check line that closes a project file: "|crc=" high byte "-" low byte "|", both in decimal
// without leading zeros. The check value is Crc16Text chained from 0 over the statement lines as
// written (Windows-1252 decoded, without their line end).
QByteArray FormatCrcTrailer(int crc);

int ProjectLinesCrc(const QByteArrayList &lines);

// A whole project file: each line followed by CR LF, then the check line and CR LF.
QByteArray SealProjectLines(const QByteArrayList &lines);
