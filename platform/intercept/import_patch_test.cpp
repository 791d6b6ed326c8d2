#include "platform/intercept/import_patch.h"

#include <gtest/gtest.h>

namespace {

int WINAPI FakeLength(LPCWSTR)
{
    return 4242;
}

DWORD WINAPI FakeTickCount()
{
    return 7;
}

using LengthFn = int(WINAPI*)(LPCWSTR);

// Out of line: the compiler keeps an import address it loaded once in a
// function, so the patched slot is only read again by a fresh call.
__attribute__((noinline)) int LengthOf(const wchar_t* text)
{
    return lstrlenW(text);
}

TEST(ImportPatch, RedirectsOnlyThePatchedModuleAndRestores)
{
    const wchar_t* volatile text = L"abc";
    ASSERT_EQ(LengthOf(text), 3);
    auto viaExport = reinterpret_cast<LengthFn>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "lstrlenW"));
    ASSERT_NE(viaExport, nullptr);
    {
        intercept::ImportPatch patch;
        const intercept::ImportHook hooks[] = {{"lstrlenW", reinterpret_cast<void*>(&FakeLength)},
                                               {"NoSuchImportAnywhere", reinterpret_cast<void*>(&FakeTickCount)}};
        EXPECT_GE(patch.Apply(GetModuleHandleW(nullptr), hooks, 2), 1);
        EXPECT_EQ(LengthOf(text), 4242);
        // The function itself is untouched; callers outside this module see the real one.
        EXPECT_EQ(viaExport(text), 3);
        ASSERT_NE(patch.Original("lstrlenW"), nullptr);
        EXPECT_EQ(reinterpret_cast<LengthFn>(patch.Original("lstrlenW"))(text), 3);
        EXPECT_EQ(patch.Original("NoSuchImportAnywhere"), nullptr);
        // A second application of the same hook finds nothing left to change.
        intercept::ImportPatch again;
        EXPECT_EQ(again.Apply(GetModuleHandleW(nullptr), hooks, 1), 0);
    }
    EXPECT_EQ(LengthOf(text), 3);
}

TEST(ImportPatch, NothingToPatch)
{
    intercept::ImportPatch patch;
    const intercept::ImportHook hooks[] = {{"lstrlenW", reinterpret_cast<void*>(&FakeLength)}};
    EXPECT_EQ(patch.Apply(nullptr, hooks, 1), 0);
    EXPECT_EQ(patch.Apply(GetModuleHandleW(nullptr), nullptr, 0), 0);
    // A data block that is not an image.
    static const BYTE junk[4096] = {};
    EXPECT_EQ(patch.Apply(reinterpret_cast<HMODULE>(const_cast<BYTE*>(junk)), hooks, 1), 0);
    EXPECT_EQ(patch.PatchedCount(), 0);
}

}  // namespace
