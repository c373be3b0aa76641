/*
 * Checks window placing at two levels: PlaceOnScreen as plain rectangle arithmetic with the
 * available area passed in, then PlaceWindow on real widgets, where the area comes from the
 * offscreen platform's screen. The first needs no application object; the second does.
 */
#include "WindowPlacement.h"

#include "UiApplication.h"

#include <QApplication>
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

TEST(PlaceOnScreen, KeepsTheDesignPlaceWhereItFitsAndMovesItOnlyAsFarAsNeeded)
{
    struct Case {
        const char *what;
        QRect design;
        QRect available;
        QRect placed;
    };
    // Each axis is settled by itself. From x 358 a width of 1142 ends at 1500, 220 past 1280, so x
    // becomes 138. A size is cut only where it exceeds the area, as 1142 to 1024, and then starts
    // at the area's edge. Limits count from the area's origin: 1920 + 1280 - 693 = 2507. An empty
    // area leaves the design place as it is.
    const Case cases[] = {
        {"fits", {358, 251, 1142, 656}, {0, 0, 1920, 1040}, {358, 251, 1142, 656}},
        {"fills the area exactly", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"runs off the right", {358, 251, 1142, 656}, {0, 0, 1280, 1024}, {138, 251, 1142, 656}},
        {"runs off the bottom", {445, 215, 693, 521}, {0, 0, 1280, 700}, {445, 179, 693, 521}},
        {"runs off the right and the bottom", {358, 251, 1142, 656}, {0, 0, 1280, 800}, {138, 144, 1142, 656}},
        {"under a task bar at the top", {10, 5, 300, 200}, {0, 30, 1280, 994}, {10, 30, 300, 200}},
        {"left of the area", {-50, 100, 300, 200}, {0, 0, 1280, 1024}, {0, 100, 300, 200}},
        {"wider than the screen", {358, 251, 1142, 656}, {0, 0, 1024, 768}, {0, 112, 1024, 656}},
        {"larger than the screen", {358, 251, 1142, 656}, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"screen not at 0,0", {358, 251, 1142, 656}, {1920, 0, 1280, 1024}, {1920, 251, 1142, 656}},
        {"beyond a screen not at 0,0", {3000, 900, 693, 521}, {1920, 24, 1280, 1000}, {2507, 503, 693, 521}},
        {"inside a screen left of 0", {-1000, 100, 600, 400}, {-1280, 0, 1280, 1024}, {-1000, 100, 600, 400}},
        {"across the edge of a screen left of 0", {-100, 100, 600, 400}, {-1280, 0, 1280, 1024},
         {-600, 100, 600, 400}},
        {"no screen area known", {358, 251, 1142, 656}, {}, {358, 251, 1142, 656}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text(PlaceOnScreen(c.design, c.available)), text(c.placed)) << c.what;
}

// On Qt's offscreen platform: one screen of 800 x 800 at 0,0.
TEST(PlaceWindow, PutsTheWindowWholeOnTheScreenOfItsDesignPlace)
{
    // Must come first: the screen and the widgets below need the application.
    UiApplication();
    ASSERT_EQ(text(QGuiApplication::primaryScreen()->availableGeometry()), text(QRect(0, 0, 800, 800)));
    struct Case {
        QRect design;
        QRect placed;
    };
    // 445 + 693 passes 800, so x becomes 107, while 215 + 521 = 736 fits and y stays.
    const Case cases[] = {
        {{100, 50, 300, 200}, {100, 50, 300, 200}},
        {{445, 215, 693, 521}, {107, 215, 693, 521}},
        {{358, 251, 1142, 656}, {0, 144, 800, 656}},
        {{2000, 2000, 300, 200}, {500, 600, 300, 200}}, // on no screen: the window's own
    };
    for (const Case &c : cases) {
        QWidget window;
        PlaceWindow(window, c.design);
        EXPECT_EQ(text(window.geometry()), text(c.placed)) << text(c.design);
    }
}

} // namespace
