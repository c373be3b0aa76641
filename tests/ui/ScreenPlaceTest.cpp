/*
 * Runs CentreOnScreen and KeepOnScreen on real widgets that are not shown, and compares the
 * geometry each one leaves with the expected rectangle. Rectangles are compared as text, so a
 * failure prints readable numbers.
 */
#include "ScreenPlace.h"

#include "UiApplication.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

std::string text(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// On Qt's offscreen platform: one screen of 800 x 800 at 0,0.
TEST(ScreenPlace, CentresOrKeepsTheWindowWholeOnTheScreen)
{
    UiApplication();
    // The expected places below hold only for this screen size, so another one stops the test
    // here.
    ASSERT_EQ(text(QGuiApplication::primaryScreen()->geometry()), text(QRect(0, 0, 800, 800)));
    struct Case {
        const char *What;
        void (*Place)(QWidget &);
        QRect Before;
        QRect Placed;
    };
    // Centring gives x (800 - 300) / 2 = 250; a width of 1000 is cut to 800 at x 0.
    const Case cases[] = {
        {"centred", CentreOnScreen, {10, 10, 300, 200}, {250, 300, 300, 200}},
        {"centred, wider than the screen", CentreOnScreen, {10, 10, 1000, 200}, {0, 300, 800, 200}},
        {"kept where it fits", KeepOnScreen, {100, 50, 300, 200}, {100, 50, 300, 200}},
        {"kept, moved back onto the screen", KeepOnScreen, {700, 700, 300, 200}, {500, 600, 300, 200}},
    };
    for (const Case &c : cases) {
        QWidget window;
        window.setGeometry(c.Before);
        c.Place(window);
        EXPECT_EQ(text(window.geometry()), text(c.Placed)) << c.What;
    }
}

} // namespace
