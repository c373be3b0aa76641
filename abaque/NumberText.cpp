/*
 * Formats numbers as text: ShortestText carries the output of std::to_chars over to the locale
 * character by character, the others let Qt do the formatting.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

QString ShortestText(float value, const QLocale &locale)
{
    char digits[64];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::general);
    QString text;
    for (const char *c = digits; c != written.ptr; ++c) {
        if (*c == '.')
            text += locale.decimalPoint();
        else if (*c == '-' && c == digits)
            text += locale.negativeSign();
        else
            text += QLatin1Char(*c);
    }
    return text;
}

QString FixedText(double value, int decimals, const QLocale &locale)
{
    QLocale plain = locale;
    // Changed on a copy, as the caller's locale is const.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

QString MetresText(double metres)
{
    // Halves go away from zero: 2.5 gives 3.
    return QString::number(std::lround(metres));
}
