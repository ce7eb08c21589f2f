// Runs the tests inside a Qt application, which fonts, images and widgets need; without a
// chosen platform it takes the offscreen one, so listing the tests needs no screen either.
#include "support/TestSettings.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quillet::test::installTestSettings();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
