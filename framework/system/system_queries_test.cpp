/*
 * Checks the version rules, the UAC policy test, the counter conversion, the current-object
 * pointers and resource loading. The rules are fed fixed numbers, while the policy and resource
 * tests build real registry keys and a real module and remove them afterwards. Names of those
 * temporary items contain the process id, so simultaneous runs do not disturb each other. Some
 * expectations describe the Wine prefix the tests run in.
 */
#include "framework/system/current_objects.h"
#include "framework/system/system_queries.h"

#include "platform/mfc/afxstr.h"

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Version 10.0 has minor 0, so it catches a rule that compares minor without regard to major; the
// VER_PLATFORM_WIN32_WINDOWS row shows that the platform counts too.
TEST(VersionRules, SevenOrLaterHoldsOnEveryLaterVersion)
{
    const struct {
        DWORD platform, major, minor;
        bool vista, seven;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, false, false},      {VER_PLATFORM_WIN32_NT, 6, 0, true, false},
        {VER_PLATFORM_WIN32_NT, 6, 1, true, true},        {VER_PLATFORM_WIN32_NT, 6, 2, true, true},
        {VER_PLATFORM_WIN32_NT, 6, 3, true, true},        {VER_PLATFORM_WIN32_NT, 10, 0, true, true},
        {VER_PLATFORM_WIN32_WINDOWS, 6, 1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemQueries::IsVistaOrLater(c.platform, c.major, c.minor), c.vista) << c.major << "." << c.minor;
        EXPECT_EQ(SystemQueries::IsWindows7OrLater(c.platform, c.major, c.minor), c.seven) << c.major << "." << c.minor;
    }
    // The prefix reports Windows 10.
    EXPECT_TRUE(IsVistaOrLater());
    EXPECT_TRUE(IsWindows7OrLater());
}

TEST(UacPolicy, ReadsEnableLuaAndCountsAnUnreadablePolicyAsOn)
{
    const std::wstring key = L"Software\\VazTests\\uac_" + std::to_wstring(GetCurrentProcessId());
    // Removes what an aborted run with the same process id may have left, since the first check
    // needs the key to be absent.
    SHDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    EXPECT_TRUE(SystemQueries::IsUacPolicyOn(HKEY_CURRENT_USER, key.c_str()));    // no key
    EXPECT_TRUE(SystemQueries::IsUacPolicyOn(HKEY_CURRENT_CONFIG, key.c_str()));  // root refused
    // Writing an unrelated value creates the key, which separates "key without EnableLUA" from "no
    // key".
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Other", REG_SZ, L"", 2);
    EXPECT_FALSE(SystemQueries::IsUacPolicyOn(HKEY_CURRENT_USER, key.c_str()));  // no value: default 0
    const DWORD on = 1, off = 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"EnableLUA", REG_DWORD, &on, 4);
    EXPECT_TRUE(SystemQueries::IsUacPolicyOn(HKEY_CURRENT_USER, key.c_str()));
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"EnableLUA", REG_DWORD, &off, 4);
    EXPECT_FALSE(SystemQueries::IsUacPolicyOn(HKEY_CURRENT_USER, key.c_str()));
    SHDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    // Wine's prefix sets EnableLUA to 0.
    EXPECT_FALSE(IsUacEnabled());
}

TEST(PerformanceTime, ConvertsCountsToRounded100nsUnits)
{
    EXPECT_EQ(PerformanceCountTo100ns(3579545, 3579545), 10000000);
    EXPECT_EQ(PerformanceCountTo100ns(1, 3), 3333333);  // 3333333.3 rounds down
    EXPECT_EQ(PerformanceCountTo100ns(2, 3), 6666667);  // 6666666.7 rounds up
    EXPECT_EQ(PerformanceCountTo100ns(12345, 0), 0);
    LONGLONG a = GetPerformanceTime();
    Sleep(20);
    LONGLONG b = GetPerformanceTime();
    EXPECT_GT(a, 0);
    // Sleep(20) is nominally 200000 units; the lower bound leaves room for a wait that ends early.
    EXPECT_GE(b - a, 150000);  // at least 15 ms later
}

TEST(CurrentObjects, DirectorIsReachableOnlyWhileTheViewLives)
{
    EXPECT_EQ(GetPlayView(), nullptr);
    EXPECT_EQ(GetOptionDirector(), nullptr);
    // The buffers only supply two distinct addresses. The pointers are compared and never
    // dereferenced, so no real view or director is needed.
    alignas(8) char view[8], director[8];
    auto* v = reinterpret_cast<CPlayView*>(view);
    auto* d = reinterpret_cast<OvMMPlayer::Option::Director*>(director);
    SetPlayView(v, d);
    EXPECT_EQ(GetPlayView(), v);
    EXPECT_EQ(GetOptionDirector(), d);
    // Clearing the view with one argument must clear the director as well.
    SetPlayView(nullptr);
    EXPECT_EQ(GetPlayView(), nullptr);
    EXPECT_EQ(GetOptionDirector(), nullptr);
}

// Resources are taken from a copy of this program with resources added, set
// as the resource module.
class ResourceData : public ::testing::Test {
protected:
    // The running executable cannot be modified in place, so the resource goes into a copy. The
    // update has to be ended before the copy is loaded, because only then is it written to the
    // file.
    void SetUp() override
    {
        wchar_t temp[MAX_PATH], self[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        copy_ = fs::path(temp) / (L"vaz_res_" + std::to_wstring(GetCurrentProcessId()) + L".exe");
        ASSERT_TRUE(CopyFileW(self, copy_.c_str(), FALSE));
        HANDLE update = BeginUpdateResourceW(copy_.c_str(), FALSE);
        ASSERT_NE(update, nullptr);
        static const char bytes[] = "shader text\0with zero";
        ASSERT_TRUE(UpdateResourceW(update, L"SHADER", MAKEINTRESOURCEW(246), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                    const_cast<char*>(bytes), sizeof(bytes) - 1));
        ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
        // Loading as a data file gives access to the resources without running any code of the
        // copy.
        module_ = LoadLibraryExW(copy_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
        AfxSetResourceHandle(module_);
    }
    void TearDown() override
    {
        // The resource handle is reset before the module is freed, so it never refers to an
        // unloaded module. The file is deleted last, since a mapped file cannot be deleted. This
        // also runs when SetUp failed part way, hence the null check.
        AfxSetResourceHandle(nullptr);
        if (module_)
            FreeLibrary(module_);
        DeleteFileW(copy_.c_str());
    }
    fs::path copy_;
    HMODULE module_ = nullptr;
};

TEST_F(ResourceData, CopiesBytesAndRejectsMissingResources)
{
    std::string bytes = "old";
    ASSERT_TRUE(LoadResourceData(246, bytes, L"SHADER"));
    // The length 21 is 11 characters, the zero byte and 9 more; without it the expected string
    // would end at the zero.
    EXPECT_EQ(bytes, std::string("shader text\0with zero", 21));
    bytes = "old";
    EXPECT_FALSE(LoadResourceData(246, bytes, L"EQLIST"));
    EXPECT_TRUE(bytes.empty());
    bytes = "old";
    EXPECT_FALSE(LoadResourceData(247, bytes, L"SHADER"));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
