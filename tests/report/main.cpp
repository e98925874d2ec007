// The PDF report tests need a GUI application for fonts and PDF output, on
// the offscreen platform.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        static std::string dir = std::string(TARVO_BINARY_DIR) + "/xdg-runtime-report";
        mkdir(dir.c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
