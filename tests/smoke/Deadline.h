#pragma once

#include <QElapsedTimer>

#include <algorithm>

// The time left to a whole scenario: every wait takes from it, so a run that hangs anywhere ends
// at the same bound.
class Deadline {
public:
    explicit Deadline(int ms) : Total(ms) { Clock.start(); }
    int LeftMs() const { return static_cast<int>(std::max<qint64>(0, Total - Clock.elapsed())); }
    qint64 ElapsedMs() const { return Clock.elapsed(); }
    bool Passed() const { return LeftMs() == 0; }

private:
    qint64 Total;
    QElapsedTimer Clock;
};
