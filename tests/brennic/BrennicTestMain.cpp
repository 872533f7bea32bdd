#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// The workbench's windows run without a display in these tests.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
