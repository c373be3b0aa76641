#pragma once

#include "AddButton.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

// An add button held on a clock the test moves. The button measures its hold on that clock, and
// Qt's own repeat timer of the button fires at its times on it (1000 ms after the press, then every
// 100 ms) rather than on the wall clock's: a hold does the same on a loaded machine as on an idle
// one, and takes no time. Should the press not return (it must not run the hold inside itself), the
// button is released anyway a few seconds later, and Rescued() says so.
class HeldAddButton {
public:
    explicit HeldAddButton(QPushButton *button) : Button(qobject_cast<AddButton *>(button))
    {
        EXPECT_TRUE(Button) << "not an add button";
        if (Button)
            Button->SetClock([this] { return NowMs; });
        Rescue.setSingleShot(true);
        QObject::connect(&Rescue, &QTimer::timeout, [this] {
            if (Button && Button->isDown()) {
                WasRescued = true;
                QTest::mouseRelease(Button, Qt::LeftButton);
            }
        });
    }
    ~HeldAddButton()
    {
        if (Button)
            Button->SetClock({});
    }
    HeldAddButton(const HeldAddButton &) = delete;
    HeldAddButton &operator=(const HeldAddButton &) = delete;

    void Press()
    {
        PressedAt = NowMs;
        NextRepeat = PressedAt + AddButton::kRepeatDelay;
        Rescue.start(5000);
        QTest::mousePress(Button, Qt::LeftButton);
    }
    // The clock moved on to `ms` after the press; Qt's repeat timer fires at each of its times on
    // the way, unless the window's thread is busy elsewhere meanwhile (`timerFires` false).
    void HoldUntil(qint64 ms, bool timerFires = true)
    {
        const qint64 target = PressedAt + ms;
        for (; timerFires && NextRepeat <= target; NextRepeat += AddButton::kRepeatInterval) {
            NowMs = std::max(NowMs, NextRepeat);
            FireRepeatTimer();
        }
        NowMs = std::max(NowMs, target);
    }
    // Qt's repeat timer of the button fired now; false when the button runs none (it does not
    // repeat, or no longer).
    bool FireRepeatTimer()
    {
        if (!Button)
            return false;
        for (const auto &timer : QAbstractEventDispatcher::instance()->registeredTimers(Button)) {
            if (timer.interval == AddButton::kRepeatDelay || timer.interval == AddButton::kRepeatInterval) {
                QTimerEvent event(timer.timerId);
                QCoreApplication::sendEvent(Button, &event);
                return true;
            }
        }
        return false;
    }
    // Released where it was pressed, also when a box that opened meanwhile took the button's
    // pressed look away, as the user's hand lets go.
    void Release()
    {
        Rescue.stop();
        if (Button && !WasRescued)
            QTest::mouseRelease(Button, Qt::LeftButton);
    }
    bool Rescued() const { return WasRescued; }

private:
    QPointer<AddButton> Button;
    qint64 NowMs = 1000000; // any start: the hold counts from the press
    qint64 PressedAt = 0;
    qint64 NextRepeat = 0;
    QTimer Rescue;
    bool WasRescued = false;
};
