#include "framework/util/library_function.h"
#include "framework/util/shell_functions.h"

#include <gtest/gtest.h>

namespace {

using TickFn = DWORD WINAPI();
using NothingFn = void WINAPI();

// A system library the test program does not load by itself.
constexpr const wchar_t* kSpareLibrary = L"cabinet.dll";

TEST(LibraryFunction, FoundEntryPointIsCallable)
{
    LibraryFunction<TickFn> tick;
    ASSERT_TRUE(tick.Load(L"kernel32.dll", "GetTickCount"));
    EXPECT_NE(tick(), 0u);
}

TEST(LibraryFunction, MissingFunctionKeepsTheLibraryUntilRelease)
{
    ASSERT_EQ(GetModuleHandleW(kSpareLibrary), nullptr);
    LibraryFunction<NothingFn> f;
    EXPECT_FALSE(f.Load(kSpareLibrary, "NoSuchExport"));
    EXPECT_EQ(f.Get(), nullptr);
    EXPECT_NE(f.Module(), nullptr);
    EXPECT_NE(GetModuleHandleW(kSpareLibrary), nullptr);
    f.Release();
    EXPECT_EQ(f.Module(), nullptr);
    EXPECT_EQ(GetModuleHandleW(kSpareLibrary), nullptr);
}

TEST(LibraryFunction, MissingLibraryAndEmptyRelease)
{
    LibraryFunction<NothingFn> f;
    f.Release();  // never loaded: nothing happens
    EXPECT_FALSE(f.Load(L"no-such-library-here.dll", "Anything"));
    EXPECT_EQ(f.Module(), nullptr);
    EXPECT_FALSE(static_cast<bool>(f));
}

TEST(LazyLibraryFunction, BindsOnFirstUseOnly)
{
    ASSERT_EQ(GetModuleHandleW(kSpareLibrary), nullptr);
    {
        LazyLibraryFunction<NothingFn> lazy(kSpareLibrary, "NoSuchExport");
        EXPECT_EQ(GetModuleHandleW(kSpareLibrary), nullptr);
        EXPECT_EQ(lazy.Get(), nullptr);
        EXPECT_NE(GetModuleHandleW(kSpareLibrary), nullptr);
    }
    EXPECT_EQ(GetModuleHandleW(kSpareLibrary), nullptr);
}

TEST(ShellFunctions, ProcessWideBindingIsFilledBeforeMain)
{
    EXPECT_NE(g_SHCreateShellItem.Get(), nullptr);
}

}  // namespace
