#include "framework/system/registry.h"

#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Each test program writes under its own key so parallel programs don't meet.
std::wstring TestRoot()
{
    return L"Software\\VazTests\\registry_" + std::to_wstring(GetCurrentProcessId());
}

struct Stored {
    DWORD type = 0;
    std::vector<BYTE> bytes;
    bool found = false;
};

Stored Raw(const std::wstring& key, const wchar_t* name)
{
    Stored s;
    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return s;
    DWORD size = 0;
    if (RegQueryValueExW(k, name, nullptr, &s.type, nullptr, &size) == ERROR_SUCCESS) {
        s.bytes.resize(size);
        s.found = RegQueryValueExW(k, name, nullptr, &s.type, s.bytes.data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(k);
    return s;
}

void PutRaw(const std::wstring& key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(k);
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = TestRoot();
        SHDeleteKeyW(HKEY_CURRENT_USER, root_.c_str());
        ASSERT_TRUE(reg_.SetKey(root_.c_str(), true));
    }
    void TearDown() override { SHDeleteKeyW(HKEY_CURRENT_USER, root_.c_str()); }

    std::wstring root_;
    CRegistry reg_;
};

TEST_F(Registry, NumbersAreFourByteBinaryAndTextsAreStrings)
{
    ASSERT_TRUE(reg_.WriteBool(L"b", TRUE));
    ASSERT_TRUE(reg_.WriteBool(L"b7", 7));  // any true value is stored as 1
    ASSERT_TRUE(reg_.WriteInt(L"i", -2));
    ASSERT_TRUE(reg_.WriteColor(L"c", RGB(0x11, 0x22, 0x33)));
    ASSERT_TRUE(reg_.WriteDword(L"d", 0xA1B2C3D4));
    const std::pair<const wchar_t*, std::vector<BYTE>> expected[] = {
        {L"b", {1, 0, 0, 0}},
        {L"b7", {1, 0, 0, 0}},
        {L"i", {0xFE, 0xFF, 0xFF, 0xFF}},
        {L"c", {0x11, 0x22, 0x33, 0x00}},
        {L"d", {0xD4, 0xC3, 0xB2, 0xA1}},
    };
    for (const auto& [name, bytes] : expected) {
        Stored s = Raw(root_, name);
        ASSERT_TRUE(s.found) << name;
        EXPECT_EQ(s.type, static_cast<DWORD>(REG_BINARY)) << name;
        EXPECT_EQ(s.bytes, bytes) << name;
    }
    EXPECT_EQ(reg_.ReadInt(L"i", 0), -2);
    EXPECT_EQ(reg_.ReadBool(L"b", FALSE), TRUE);
    EXPECT_EQ(reg_.ReadColor(L"c", 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(reg_.ReadDword(L"d", 0), 0xA1B2C3D4u);

    ASSERT_TRUE(reg_.WriteString(L"s", L"한글 text"));
    Stored s = Raw(root_, L"s");
    EXPECT_EQ(s.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(s.bytes.size(), (wcslen(L"한글 text") + 1) * 2);
    EXPECT_EQ(reg_.ReadString(L"s", L"x"), L"한글 text");
    EXPECT_EQ(reg_.GetValueType(L"s"), static_cast<DWORD>(REG_SZ));
}

TEST_F(Registry, ReadsFallBackToTheDefault)
{
    const DWORD dword = 77;
    const unsigned long long eight = 5;
    PutRaw(root_, L"dw", REG_DWORD, &dword, 4);
    PutRaw(root_, L"q", REG_BINARY, &eight, 8);
    PutRaw(root_, L"num", REG_DWORD, &dword, 4);
    const wchar_t expand[] = L"%TEMP%\\x";
    PutRaw(root_, L"ex", REG_EXPAND_SZ, expand, sizeof(expand));

    EXPECT_EQ(reg_.ReadInt(L"missing", 42), 42);
    EXPECT_EQ(reg_.ReadInt(L"q", 42), 42);   // longer than 4 bytes
    EXPECT_EQ(reg_.ReadInt(L"dw", 42), 77);  // REG_DWORD reads like binary
    EXPECT_EQ(reg_.ReadString(L"num", L"def"), L"def");
    EXPECT_EQ(reg_.ReadString(L"missing", L"def"), L"def");
    EXPECT_EQ(reg_.ReadString(L"ex", L"def"), L"%TEMP%\\x");  // not expanded
    EXPECT_EQ(reg_.ReadString(L"missing", nullptr), L"");

    CRegistry elsewhere;
    EXPECT_FALSE(elsewhere.SetKey((root_ + L"\\nothere").c_str(), false));
    EXPECT_EQ(elsewhere.GetKeyPath(), L"");  // a failed SetKey keeps the old path
}

TEST_F(Registry, LongTextsReadBackWhateverWasWritten)
{
    for (int length : {1023, 1024, 1500, 2048}) {
        std::wstring text(length, L'가');
        text.back() = L'z';
        ASSERT_TRUE(reg_.WriteString(L"long", text.c_str())) << length;
        EXPECT_EQ(reg_.ReadString(L"long", L"def"), text) << length;
    }
    std::wstring tooLong(2049, L'a');
    EXPECT_FALSE(reg_.WriteString(L"over", tooLong.c_str()));
    EXPECT_FALSE(Raw(root_, L"over").found);
}

TEST_F(Registry, KeysAndEnumeration)
{
    CRegistry r;
    EXPECT_FALSE(r.SetRootKey(HKEY_CURRENT_CONFIG));
    EXPECT_EQ(r.GetRootKey(), HKEY_CURRENT_USER);
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_USER})
        EXPECT_TRUE(r.SetRootKey(root));

    ASSERT_TRUE(r.SetKey((root_ + L"\\a\\b").c_str(), true));
    EXPECT_EQ(r.GetKeyPath(), root_ + L"\\a\\b");
    EXPECT_TRUE(r.KeyExists((root_ + L"\\a").c_str()));
    EXPECT_FALSE(r.KeyExists((root_ + L"\\a").c_str(), HKEY_USERS));
    EXPECT_EQ(r.GetValueCount(), 0);
    r.WriteInt(L"one", 1);
    r.WriteString(L"two", L"2");
    EXPECT_EQ(r.GetValueCount(), 2);
    std::wstring name;
    std::vector<std::wstring> names;
    for (int i = 0; r.EnumValueName(i, name) && i < 10; ++i)
        names.push_back(name);
    EXPECT_EQ(names.size(), 2u);
    EXPECT_FALSE(r.EnumValueName(2, name));
    EXPECT_TRUE(r.ValueExists(L"two"));
    EXPECT_TRUE(r.DeleteValue(L"two"));
    EXPECT_FALSE(r.ValueExists(L"two"));
    EXPECT_FALSE(r.DeleteValue(L"two"));

    ASSERT_TRUE(r.SetKey(root_.c_str(), false));
    EXPECT_EQ(r.GetSubKeyCount(), 1);
    EXPECT_TRUE(r.SetKey(L"", false));  // the root itself
    EXPECT_EQ(r.GetKeyPath(), L"");

    EXPECT_TRUE(r.DeleteKey((root_ + L"\\missing").c_str(), false));
    EXPECT_FALSE(r.DeleteKey((root_ + L"\\a").c_str(), false));  // has a sub-key
    EXPECT_TRUE(r.KeyExists((root_ + L"\\a\\b").c_str()));
    EXPECT_TRUE(r.DeleteKey((root_ + L"\\a").c_str(), true));
    EXPECT_FALSE(r.KeyExists((root_ + L"\\a").c_str()));

    // Operations on a key that cannot be opened.
    r.SetKey(root_.c_str(), false);
    SHDeleteKeyW(HKEY_CURRENT_USER, root_.c_str());
    EXPECT_EQ(r.GetSubKeyCount(), -1);
    EXPECT_EQ(r.GetValueCount(), -1);
    EXPECT_EQ(r.GetValueType(L"x"), 0u);
    EXPECT_FALSE(r.WriteInt(L"x", 1));
    EXPECT_FALSE(r.WriteString(L"x", L"y"));
}

TEST_F(Registry, PlainRegistryCannotAssociate)
{
    EXPECT_FALSE(reg_.AssociateExtension(L"VazPlayer", L".avi", 0));
}

}  // namespace
