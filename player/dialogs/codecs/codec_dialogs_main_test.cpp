// Test program entry: COM for the graphs and pages, the option keys in a
// private copy of the current user's hive.
#include <gtest/gtest.h>
#include <ole2.h>

#include "player/settings/test_support.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    OleInitialize(nullptr);
    OptionTest::UsePrivateCurrentUser();
    const int rc = RUN_ALL_TESTS();
    OptionTest::ReleasePrivateCurrentUser();
    OleUninitialize();
    return rc;
}
