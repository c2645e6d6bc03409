// The main of the window tests: one QApplication for the whole run (on the
// offscreen platform unless a display is asked for), then every test.
#include "widgets/keyboard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quarvane::setUpKeyboard();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
