#include "AddButton.h"

#include "MainForm.h"

#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>

namespace {

qint64 steadyMilliseconds()
{
    return QDeadlineTimer::current(Qt::PreciseTimer).deadline();
}

} // namespace

AddButton::AddButton(QWidget *parent, MainForm &window, bool second)
    : QPushButton(parent), Window(window), Second(second), Now(steadyMilliseconds)
{
    setObjectName(second ? QStringLiteral("BtnAjouter2") : QStringLiteral("BtnAjouter"));
    setAutoRepeatDelay(kRepeatDelay);
    setAutoRepeatInterval(kRepeatInterval);
    // Qt repeats a held button by clicking it while it is still down; the release's own click
    // comes once it is up, and the release itself says what it does.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (isDown())
            Repeat();
        else if (!Releasing)
            AddFromKeyboard();
    });
}

void AddButton::SetClock(Clock now)
{
    Now = now ? std::move(now) : Clock(steadyMilliseconds);
}

void AddButton::StopRepeat()
{
    Repeating = false;
    setAutoRepeat(false);
}

void AddButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        PressedAt = Now();
        Added = 0;
        Repeating = Window.AddButtonDown(Second);
        // Set before the press, which starts Qt's repeat timer.
        setAutoRepeat(Repeating);
    }
    QPushButton::mousePressEvent(event);
}

void AddButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool left = event->button() == Qt::LeftButton;
    // What the hold called for up to the release, should Qt's timer be late.
    if (left && Repeating && !Adding)
        AddDue();
    QPointer<AddButton> alive(this);
    Releasing = true;
    QPushButton::mouseReleaseEvent(event);
    if (!alive)
        return;
    Releasing = false;
    if (!left)
        return;
    StopRepeat();
    const QPoint pos = event->position().toPoint();
    // The picker opens near the window's corner, shifted by where the button was released.
    Window.AddChild(pos.y(), pos.x(), Second);
}

void AddButton::AddFromKeyboard()
{
    // Space on the button: one add, as a short click does; a picker opens near its middle.
    Window.AddButtonDown(Second);
    Window.AddChild(height() / 2, width() / 2, Second);
}

void AddButton::Repeat()
{
    // A window that an add opened runs the event loop, in which Qt's timer goes on firing.
    if (Repeating && !Adding)
        AddDue();
}

void AddButton::AddDue()
{
    const int due = AddsDue(Now() - PressedAt);
    QPointer<AddButton> alive(this);
    Adding = true;
    // Also when an add throws: the next hold must repeat again.
    const auto done = qScopeGuard([this, alive] {
        if (alive)
            Adding = false;
    });
    while (Repeating && Added < due) {
        ++Added;
        const bool goOn = Window.RepeatAdd(Second);
        if (!alive)
            return;
        if (!goOn)
            StopRepeat();
    }
}
