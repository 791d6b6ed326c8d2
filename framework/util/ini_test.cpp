#include "framework/util/ini.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::wstring ExeFolder()
{
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    return fs::path(module).parent_path().wstring() + L"\\";
}

class IniFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir_ = fs::path(temp) / (L"vaz_ini_test_" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(dir_);
        path_ = (dir_ / L"presets.ini").wstring();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::wstring path_;
};

TEST(CIniPath, EmptyPathIsTheExecutablesOwnIni)
{
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    CIni ini(L"");
    EXPECT_EQ(ini.Path(), fs::path(module).replace_extension(L".ini").wstring());
    EXPECT_EQ(ini.Section(), fs::path(module).stem().wstring());
}

TEST(CIniPath, RelativePathGoesToTheExecutablesFolder)
{
    EXPECT_EQ(CIni(L"config\\a.ini").Path(), ExeFolder() + L"config\\a.ini");
    EXPECT_EQ(CIni(L"D:\\x\\a.ini").Path(), L"D:\\x\\a.ini");
}

TEST_F(IniFile, IntegerConversionRules)
{
    const std::pair<const wchar_t*, int> cases[] = {
        {L"12abc", 12}, {L"abc", 0}, {L" -5", -5}, {L"+8", 8}, {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN},
    };
    CIni ini(path_.c_str());
    for (const auto& [text, expected] : cases) {
        ini.WriteString(L"v", text, L"Numbers");
        EXPECT_EQ(ini.GetInt(L"v", 3), expected) << text;
    }
    EXPECT_EQ(ini.GetInt(L"missing", 17), 17);
    EXPECT_EQ(ini.GetInt(L"v", 1, L"NoSuchSection"), 1);
}

TEST_F(IniFile, BooleanConversionRules)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"1", true},
        {L"0", false},
        {L"2", true},
        {L"true", false},
    };
    CIni ini(path_.c_str());
    for (const auto& [text, expected] : cases) {
        ini.WriteString(L"b", text, L"Flags");
        EXPECT_EQ(ini.GetBool(L"b", !expected), expected) << text;
    }
    EXPECT_TRUE(ini.GetBool(L"missing", true));
}

TEST_F(IniFile, WritesTheDocumentedTextForms)
{
    {
        CIni ini(path_.c_str());
        ini.WriteBool(L"on", true, L"Preset 1");
        ini.WriteBool(L"off", false);
        ini.WriteInt(L"gain", -7);
    }
    CIni reader(path_.c_str());
    EXPECT_EQ(reader.GetString(L"on", nullptr, L"Preset 1"), L"1");
    EXPECT_EQ(reader.GetString(L"off"), L"0");
    EXPECT_EQ(reader.GetString(L"gain"), L"-7");
    EXPECT_EQ(reader.GetString(L"absent"), L"");
    EXPECT_EQ(reader.GetString(L"absent", L"fallback"), L"fallback");

    std::ifstream raw(dir_ / L"presets.ini");
    std::string all((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_NE(all.find("[Preset 1]"), std::string::npos);
    EXPECT_NE(all.find("gain=-7"), std::string::npos);
}

TEST_F(IniFile, SectionArgumentStaysCurrent)
{
    CIni ini(path_.c_str());
    ini.WriteInt(L"a", 1, L"First");
    ini.WriteInt(L"a", 2, L"Second");
    EXPECT_EQ(ini.GetString(L"a", nullptr, L"First"), L"1");
    EXPECT_EQ(ini.GetInt(L"a", 0), 1);  // still First
    ini.SetSection(L"Second");
    EXPECT_EQ(ini.GetInt(L"a", 0), 2);
}

TEST_F(IniFile, SectionNamesComeUpperCasedAllOfThemAndNoneWithoutAFile)
{
    EXPECT_TRUE(CIni(path_.c_str()).SectionNames().empty());
    // More names than the first buffer holds.
    std::ofstream file(fs::path(path_), std::ios::binary);
    file << "[Shortcut7]\r\nCODE=1\r\n";
    for (int n = 0; n < 800; ++n)
        file << "[LongSectionName" << n << "]\r\nk=1\r\n";
    file.close();
    const std::set<std::wstring> names = CIni(path_.c_str()).SectionNames();
    EXPECT_EQ(names.size(), 801u);
    EXPECT_EQ(names.count(L"SHORTCUT7"), 1u);
    EXPECT_EQ(names.count(L"LONGSECTIONNAME799"), 1u);
}

TEST_F(IniFile, LongValuesAreCutTo255Characters)
{
    CIni ini(path_.c_str());
    const std::wstring value(300, L'x');
    ini.WriteString(L"long", value.c_str(), L"S");
    EXPECT_EQ(ini.GetString(L"long"), value.substr(0, 255));
}

}  // namespace
