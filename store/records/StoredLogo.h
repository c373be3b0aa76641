#pragma once

#include <QByteArray>

#include <array>

// cmsi.ImageLogo, the CMSI's imported logo as the database keeps it: each of its 48 values in
// decimal followed by "-". The one writer of that text; the CMSI editor and the compile read it.
inline QByteArray StoredLogoText(const std::array<unsigned char, 48> &logo)
{
    QByteArray text;
    for (const unsigned char value : logo)
        text += QByteArray::number(value) + '-';
    return text;
}
