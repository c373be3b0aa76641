#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <memory>

// One application for the whole test program, made before the first window and gone before main
// ends. Register it once per program with ::testing::AddGlobalTestEnvironment.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { App = std::make_unique<QApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

private:
    int Argc = 1;
    char Name[16] = "window_test";
    char *Argv[2] = {Name, nullptr};
    std::unique_ptr<QApplication> App;
};

// Points the serial port list at the given devices, and gives the environment variable back as it
// was.
class PortsVariable {
public:
    explicit PortsVariable(const QString &ports) : Before(qgetenv(kName))
    {
        qputenv(kName, ports.toLocal8Bit());
    }
    ~PortsVariable()
    {
        if (Before.isNull())
            qunsetenv(kName);
        else
            qputenv(kName, Before);
    }
    PortsVariable(const PortsVariable &) = delete;
    PortsVariable &operator=(const PortsVariable &) = delete;

private:
    static constexpr const char *kName = "SOLVANE_SERIAL_PORTS";
    QByteArray Before;
};
