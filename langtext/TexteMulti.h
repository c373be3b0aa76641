#pragma once

#include <QString>

// The editor's captions and messages by number, 0 to 256. Every number the editor uses gives a
// non-empty French text that Windows-1252 can encode; any other number gives an empty text.
QString TexteMulti(int number);

// The highest number a text can have.
constexpr int kLastTextNumber = 256;
