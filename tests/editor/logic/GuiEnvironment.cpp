// One application for the whole test program, on the offscreen platform: painting text needs
// the font database, which only a GUI application opens.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace {

class GuiApplication : public ::testing::Environment {
public:
    void SetUp() override { App = std::make_unique<QGuiApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

private:
    int Argc = 1;
    char Name[16] = "editor_logic";
    char *Argv[2] = {Name, nullptr};
    std::unique_ptr<QGuiApplication> App;
};

[[maybe_unused]] const auto *const Environment = ::testing::AddGlobalTestEnvironment(new GuiApplication);

} // namespace
