#pragma once

#include <QString>

// How the editors show a delay or a duration held in steps of 10 seconds: under a minute as
// seconds, from a minute on as minutes and seconds, each with its numbered unit texts. Stateless.
class TimeCaption {
public:
    static constexpr int kSecondsPerStep = 10;

    // A delay; position 0 keeps the bar's first caption.
    static QString Delay(int position);
    // A duration; 0 is the text for no limit.
    static QString Duration(int position);
};
