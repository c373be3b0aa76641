#pragma once

#include <QApplication>

// The one application of the window helpers' test program, made at its first use and kept until
// the program ends.
inline QApplication &UiApplication()
{
    static int argc = 1;
    static char name[] = "ui_tests";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
