#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the code page of the database, of SQL and of project files. Qt 6 has no codec for
// it, so the table is ours. The five bytes the code page leaves undefined decode to the control
// characters of the same value, and encode back to themselves, so every byte survives a round trip.

QString fromCp1252(const QByteArray &bytes);

// Characters the code page cannot hold become '?'.
QByteArray toCp1252(const QString &text);

bool isCp1252Encodable(const QString &text);
