#include "LinkTestSupport.h"
#include "LinkWaits.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// "P" for each turn of the window's events, then the length of each slice waited.
QString repeated(const QString &step, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += step;
    return out;
}

// A wait of known length, on a clock the test moves by each slice it waits and by the time the
// window's events take: the events go through before every slice, and the slices add up to the
// wait's length, never past it.
TEST(EventWaitTest, AWaitOfKnownLengthLetsTheEventsThroughBeforeEachSlice)
{
    struct Case {
        const char *what;
        int limitMs;
        int eventsTakeMs; // how long each turn of the events takes on the clock
        QString steps;
    };
    const Case cases[] = {
        {"a second: a hundred slices", 1000, 0, repeated(QStringLiteral("P10 "), 100)},
        {"25 ms: the last slice is what is left", 25, 0, QStringLiteral("P10 P10 P5 ")},
        {"no time at all: no slice and no turn", 0, 0, QString()},
        {"events that take 5 ms: the slices fill what they leave", 30, 5, QStringLiteral("P10 P10 ")},
        {"events that take longer than the wait: it ends after them", 15, 20, QStringLiteral("P")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t now = 500; // any start
        QString steps;
        class Events : public MessagePump {
        public:
            Events(std::int64_t &now, QString &steps, int takesMs) : Now(now), Steps(steps), TakesMs(takesMs) {}
            void PumpMessages() override
            {
                Steps += QLatin1Char('P');
                Now += TakesMs;
            }
            std::int64_t &Now;
            QString &Steps;
            int TakesMs;
        } events(now, steps, c.eventsTakeMs);
        EventWait wait(&events, c.limitMs, [&now] { return std::chrono::milliseconds(now); });
        for (int slice = wait.NextSlice(); slice > 0; slice = wait.NextSlice()) {
            steps += QString::number(slice) + QLatin1Char(' ');
            now += slice;
        }
        EXPECT_EQ(steps, c.steps);
    }
}

// The pause between exchanges lets the window's events through before each of its slices: a pause
// of known length, on a clock that moves only while they go through, lets them through a known
// number of times.
TEST(SleepPauseTest, APauseLetsTheEventsThroughBeforeEachSliceOfIt)
{
    struct Case {
        int pauseMs;
        int turns;
    };
    const Case cases[] = {{0, 0}, {5, 1}, {100, 10}, {105, 11}};
    for (const Case &c : cases) {
        PumpedClock clock;
        SleepPause pause(&clock, clock.Clock());
        pause.Wait(c.pauseMs);
        EXPECT_EQ(clock.Pumps, c.turns) << c.pauseMs << " ms";
        EXPECT_EQ(clock.NowMs, c.turns * EventWait::kSliceMs) << c.pauseMs << " ms";
    }
}

} // namespace
