// Runs the tests of a library without Qt, over the test settings store.
#include "support/TestSettings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    quillet::test::installTestSettings();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
