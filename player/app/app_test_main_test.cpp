// Test program entry: the play view lives on a single-threaded apartment,
// as it does in the program.
#include <gtest/gtest.h>
#include <objbase.h>

#include "framework/system/folders.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The language files are looked up in the program folder.
    InitProgramFolder();
    const int rc = RUN_ALL_TESTS();
    CoUninitialize();
    return rc;
}
