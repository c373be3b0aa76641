#pragma once

#include <QLocale>
#include <QString>

// Numbers as the window shows them, with the locale's decimal separator and no digit grouping.

// The shortest text that reads back as the same 32-bit value: 12 gives "12", 12.5 "12,5" in French.
QString ShortestText(float value, const QLocale &locale);
// Fixed with the given number of decimals.
QString FixedText(double value, int decimals, const QLocale &locale);
// Whole metres, the nearest.
QString MetresText(double metres);
