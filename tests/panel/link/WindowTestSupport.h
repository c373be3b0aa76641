#pragma once

#include <gtest/gtest.h>

#include <QApplication>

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
