#include "overlay/entry/exception_filter.h"
#include "overlay/testing/client_with_module.h"

#include <gtest/gtest.h>

namespace {

int g_previousCalls = 0;
LONG WINAPI PreviousFilter(EXCEPTION_POINTERS*)
{
    ++g_previousCalls;
    return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI LaterFilter(EXCEPTION_POINTERS*)
{
    return EXCEPTION_CONTINUE_SEARCH;
}

TEST(OverlayExceptionFilter, FaultsElsewhereGoToThePreviousFilterWhichStays)
{
    LPTOP_LEVEL_EXCEPTION_FILTER original = SetUnhandledExceptionFilter(PreviousFilter);
    InstallOverlayExceptionFilter();
    EXCEPTION_RECORD record = {};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.ExceptionAddress = reinterpret_cast<void*>(&PreviousFilter);
    EXCEPTION_POINTERS pointers = {&record, nullptr};
    // A started client owns faults inside its module only.
    ClientWithModule client(GetModuleHandleW(nullptr));
    SetTheHookClient(&client);
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_EXECUTE_HANDLER);
    record.ExceptionAddress = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "Sleep"));
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_EQ(g_previousCalls, 1);
    SetTheHookClient(nullptr);
    EXPECT_EQ(OverlayExceptionFilter(&pointers), EXCEPTION_CONTINUE_EXECUTION);
    EXPECT_FALSE(IsAddressInModule(record.ExceptionAddress, GetModuleHandleW(nullptr)));

    RestoreOverlayExceptionFilter();
    EXPECT_EQ(SetUnhandledExceptionFilter(PreviousFilter), &PreviousFilter);
    // A filter installed after the overlay's is left in place on restore.
    InstallOverlayExceptionFilter();
    SetUnhandledExceptionFilter(LaterFilter);
    RestoreOverlayExceptionFilter();
    EXPECT_EQ(SetUnhandledExceptionFilter(original), &LaterFilter);
}

}  // namespace
