// The crash report's parts and the handler's settings.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "crashhandler/crash_report.h"
#include "crashhandler/crash_settings.h"

extern "C" BOOL WINAPI SetDumpFilePath(const wchar_t* path);
extern "C" BOOL WINAPI SetHttpInfo(const wchar_t* host, const wchar_t* objectPath);
extern "C" BOOL WINAPI SetAdditionalInfo(const wchar_t* text);

using namespace CrashHandler;

namespace {

TEST(CrashDumpName, FolderNameAndTime)
{
    SYSTEMTIME t{};
    t.wYear = 2026;
    t.wMonth = 3;
    t.wDay = 4;
    t.wHour = 5;
    t.wMinute = 6;
    t.wSecond = 7;
    struct Case {
        const wchar_t* folder;
        const wchar_t* program;
        const wchar_t* expected;
    } cases[] = {
        {L"", L"C:\\Prog\\VazPlayer.exe", L"C:\\Prog\\VazPlayer_20260304-050607.dmp"},
        {L"D:\\dumps\\", L"C:\\Prog\\VazPlayer.exe", L"D:\\dumps\\VazPlayer_20260304-050607.dmp"},
        {L"D:\\dumps", L"C:\\Prog\\VazPlayer.exe", L"D:\\dumps\\VazPlayer_20260304-050607.dmp"},
        {L"", L"C:\\My Prog\\my play.er.v2.exe", L"C:\\My Prog\\my_play-er-v2_20260304-050607.dmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DumpFilePath(c.folder, c.program, t)) << c.program;

    // What does not fit in 259 characters is left off.
    const std::wstring deep = L"C:\\" + std::wstring(228, L'd') + L"\\";
    EXPECT_EQ(deep + L"VazPlayer_20260304-050607", DumpFilePath(deep, L"C:\\VazPlayer.exe", t));
    const std::wstring deeper = L"C:\\" + std::wstring(250, L'd') + L"\\";
    EXPECT_EQ(deeper + L".dmp", DumpFilePath(deeper, L"C:\\VazPlayer.exe", t));
}

TEST(CrashReport, DescribesTheFault)
{
    const void* inside = reinterpret_cast<const void*>(&ModuleAt);
    const std::wstring report = BuildCrashReport(0xC0000005, inside);
    const std::wstring program = ProgramPath();
    wchar_t address[64];
    swprintf(address, 64, L"Address: 0x%016llX\r\n",
             static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(inside)));
    EXPECT_EQ(0u, report.find(L"Version: ")) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"\r\nBuild: "));
    EXPECT_NE(std::wstring::npos,
              report.find(L"\r\nHash: " + FileMd5(program) + L"\r\nException Code: 0xc0000005\r\n"));
    EXPECT_NE(std::wstring::npos, report.find(address)) << report;
    EXPECT_NE(std::wstring::npos, report.find(L"\r\nProcess: " + program.substr(program.rfind(L'\\') + 1) + L"\r\n"));
    EXPECT_EQ(L"Module: " + program, report.substr(report.rfind(L"\r\n") + 2));
    EXPECT_EQ(32u, FileMd5(program).size());
    EXPECT_EQ(L"", FileMd5(L"C:\\no\\such\\file"));

    const std::wstring nowhere = BuildCrashReport(0x80000003, reinterpret_cast<const void*>(0x10));
    EXPECT_NE(std::wstring::npos, nowhere.find(L"Address: 0x0000000000000010\r\n"));
    EXPECT_EQ(L"Module: ", nowhere.substr(nowhere.rfind(L"\r\n") + 2));
}

TEST(CrashSettings, SettersRefuseEmptyAndOversizedTexts)
{
    EXPECT_FALSE(SetDumpFilePath(L""));
    EXPECT_FALSE(SetDumpFilePath(nullptr));
    EXPECT_TRUE(SetDumpFilePath(L"C:\\dumps\\"));
    EXPECT_STREQ(L"C:\\dumps\\", GetSettings().dumpFolder);
    EXPECT_FALSE(SetDumpFilePath(std::wstring(260, L'x').c_str()));
    EXPECT_STREQ(L"C:\\dumps\\", GetSettings().dumpFolder);
    EXPECT_TRUE(SetDumpFilePath(std::wstring(259, L'x').c_str()));

    EXPECT_FALSE(SetHttpInfo(L"", L"app/report_log.html"));
    EXPECT_TRUE(SetHttpInfo(L"https://127.0.0.1:9", L"app/report_log.html"));
    EXPECT_STREQ(L"app/report_log.html", GetSettings().uploadPath);
    EXPECT_FALSE(SetHttpInfo(L"h", std::wstring(260, L'p').c_str()));
    EXPECT_STREQ(L"https://127.0.0.1:9", GetSettings().uploadHost);

    EXPECT_FALSE(SetAdditionalInfo(L""));
    EXPECT_TRUE(SetAdditionalInfo(std::wstring(8191, L'a').c_str()));
    EXPECT_FALSE(SetAdditionalInfo(std::wstring(8192, L'a').c_str()));
}

}  // namespace
