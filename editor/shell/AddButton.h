#pragma once

#include <QPushButton>

#include <functional>

class MainForm;

// One of the panel's two add buttons. Held down, it repeats its command through Qt's own
// auto-repeat: its first child 1000 ms after it went down, then one every 100 ms; released, it adds
// once (or opens the zone picker) when the hold added nothing. Space on it adds once. Qt's repeat
// timer paces the adds and may fire late; the time held, on the button's clock, decides how many
// there are, so that a hold of 2.55 s adds sixteen children whatever the machine's load. The work
// is the main window's; nothing runs inside the press or the release but that work.
class AddButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kRepeatDelay = 1000;   // ms before a held button adds its first child
    static constexpr int kRepeatInterval = 100; // ms between the following ones

    // How many children a button held down this long has added.
    static constexpr int AddsDue(qint64 heldMs)
    {
        return heldMs < kRepeatDelay ? 0 : static_cast<int>((heldMs - kRepeatDelay) / kRepeatInterval) + 1;
    }

    // Milliseconds, never going back.
    using Clock = std::function<qint64()>;

    AddButton(QWidget *parent, MainForm &window, bool second);

    // The clock a hold is measured on; an empty one is the steady clock.
    void SetClock(Clock now);

    // Ends the repeat of a hold: the button adds nothing more until it is pressed again.
    void StopRepeat();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Qt's repeat fired while the button is held.
    void Repeat();
    // Adds what the time held calls for and has not been added yet.
    void AddDue();
    void AddFromKeyboard();

    MainForm &Window;
    bool Second;
    Clock Now;
    qint64 PressedAt = 0;
    int Added = 0;          // children added by this hold
    bool Repeating = false; // the hold repeats
    bool Adding = false;    // a window opened by an add is on screen: the repeat waits for it
    bool Releasing = false; // the click Qt sends within a mouse release, which the release handles
};
