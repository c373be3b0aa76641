/*
 * Joins dumped lines into one file image and closes it with the check value chained over those
 * lines.
 */
#include "ProjectText.h"

#include "Cp1252.h"
#include "Crc16.h"

QByteArray FormatCrcTrailer(int crc)
{
    // 2565 (0x0A05) gives "|crc=10-5|"; bits above the low sixteen are dropped.
    return "|crc=" + QByteArray::number((crc >> 8) & 0xFF) + '-' + QByteArray::number(crc & 0xFF) + '|';
}

int ProjectLinesCrc(const QByteArrayList &lines)
{
    int crc = 0;
    for (const QByteArray &line : lines)
        crc = Crc16Text(fromCp1252(line), crc);
    return crc;
}

QByteArray SealProjectLines(const QByteArrayList &lines)
{
    QByteArray file;
    for (const QByteArray &line : lines)
        file += line + "\r\n";
    return file + FormatCrcTrailer(ProjectLinesCrc(lines)) + "\r\n";
}
