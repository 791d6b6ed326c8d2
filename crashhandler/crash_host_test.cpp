// A program crashes under the handler; this test answers its notices the
// way a user would and checks the dump, the upload and the exit code.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <dbghelp.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "crashhandler/info_dialog.h"
#include "framework/testutil/find_dialog.h"
#include "framework/testutil/local_http_server.h"
#include "framework/testutil/local_https_server.h"
#include "framework/testutil/temp_folder_test.h"

namespace {

// Wine's dbghelp took half a minute for a dump on a loaded machine.
constexpr int kDialogWaitMs = 120000;

std::filesystem::path HostProgram()
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path() / L"crash.host.exe";
}

std::wstring ChildText(HWND dialog, int id)
{
    wchar_t text[4096] = {};
    ::SendMessageTimeoutW(::GetDlgItem(dialog, id), WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                          nullptr);
    return text;
}

// The static text of a message box.
std::wstring MessageText(HWND box)
{
    return ChildText(box, 0xFFFF);
}

// What a dump says of the crash: its exception code, and each module's file
// name with the size of its image.
struct DumpContents {
    DWORD exceptionCode = 0;
    std::vector<std::pair<std::wstring, ULONG32>> modules;
    ULONG32 memoryRanges = 0;
};

DumpContents ReadDump(const std::filesystem::path& path)
{
    DumpContents contents;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return contents;
    HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    void* base = mapping ? ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (base) {
        void* stream = nullptr;
        ULONG size = 0;
        if (::MiniDumpReadDumpStream(base, ExceptionStream, nullptr, &stream, &size))
            contents.exceptionCode = static_cast<MINIDUMP_EXCEPTION_STREAM*>(stream)->ExceptionRecord.ExceptionCode;
        if (::MiniDumpReadDumpStream(base, ModuleListStream, nullptr, &stream, &size)) {
            const auto* list = static_cast<MINIDUMP_MODULE_LIST*>(stream);
            for (ULONG32 i = 0; i < list->NumberOfModules; ++i) {
                const MINIDUMP_MODULE& module = list->Modules[i];
                const auto* name = reinterpret_cast<const MINIDUMP_STRING*>(static_cast<BYTE*>(base) +
                                                                            module.ModuleNameRva);
                contents.modules.emplace_back(std::wstring(name->Buffer, name->Length / sizeof(WCHAR)),
                                              module.SizeOfImage);
            }
        }
        if (::MiniDumpReadDumpStream(base, MemoryListStream, nullptr, &stream, &size))
            contents.memoryRanges = static_cast<MINIDUMP_MEMORY_LIST*>(stream)->NumberOfMemoryRanges;
        ::UnmapViewOfFile(base);
    }
    if (mapping)
        ::CloseHandle(mapping);
    ::CloseHandle(file);
    return contents;
}

// The image size a program file's header gives.
ULONG32 ImageSize(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    in.read(reinterpret_cast<char*>(&dos), sizeof dos);
    IMAGE_NT_HEADERS nt{};
    in.seekg(dos.e_lfanew);
    in.read(reinterpret_cast<char*>(&nt), sizeof nt);
    return nt.OptionalHeader.SizeOfImage;
}

class CrashHostTest : public TempFolderTest {
protected:
    CrashHostTest() : TempFolderTest(L"crash_host") {}

    // Starts the host; false when it could not start.
    bool Start(const std::wstring& host, const std::wstring& folder, const std::wstring& info, const wchar_t* fault)
    {
        std::wstring command = L"\"" + HostProgram().wstring() + L"\" \"" + host + L"\" app/report_log.html \"" +
                               folder + L"\" \"" + info + L"\" " + fault;
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        if (!::CreateProcessW(HostProgram().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                              &pi_))
            return false;
        return true;
    }
    // The exit code, waiting up to 2 minutes; STILL_ACTIVE on a time-out.
    DWORD Finish()
    {
        DWORD code = STILL_ACTIVE;
        if (::WaitForSingleObject(pi_.hProcess, 120000) != WAIT_OBJECT_0)
            ::TerminateProcess(pi_.hProcess, 1);
        else
            ::GetExitCodeProcess(pi_.hProcess, &code);
        ::CloseHandle(pi_.hProcess);
        ::CloseHandle(pi_.hThread);
        pi_ = {};
        return code;
    }
    void TearDown() override
    {
        if (pi_.hProcess)
            Finish();
        TempFolderTest::TearDown();
    }
    std::vector<std::filesystem::path> Dumps()
    {
        std::vector<std::filesystem::path> dumps;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().extension() == L".dmp")
                dumps.push_back(entry.path());
        return dumps;
    }
    void Answer(HWND dialog, int button) { ::PostMessageW(dialog, WM_COMMAND, button, 0); }

    PROCESS_INFORMATION pi_{};
    LocalHttpServer server;
};

TEST_F(CrashHostTest, ClosingWritesNoDumpAndEndsWithTheExceptionCode)
{
    ASSERT_TRUE(Start(L"-", dir_.wstring(), L"-", L"outside"));
    HWND dialog = WaitForDialog(pi_.dwProcessId, 0, CrashHandler::kInfoDialogCaption, kDialogWaitMs);
    ASSERT_TRUE(dialog);
    const std::wstring report = ChildText(dialog, CrashHandler::kReportEditId);
    EXPECT_NE(std::wstring::npos, report.find(L"\r\nAddress: 0x0000000000000010\r\nProcess: crash.host.exe\r\n"))
        << report;
    EXPECT_EQ(L"Module: ", report.substr(report.rfind(L"\r\n") + 2));
    EXPECT_EQ(L"자동으로 오류를 보고합니다(&R)", ChildText(dialog, IDOK));
    Answer(dialog, IDCANCEL);
    EXPECT_EQ(0xC0000005u, Finish());
    EXPECT_TRUE(Dumps().empty());
}

TEST_F(CrashHostTest, ReportWithoutHostKeepsTheDump)
{
    ASSERT_TRUE(Start(L"-", dir_.wstring(), L"-", L"null"));
    HWND dialog = WaitForDialog(pi_.dwProcessId, 0, CrashHandler::kInfoDialogCaption, kDialogWaitMs);
    ASSERT_TRUE(dialog);
    const std::wstring report = ChildText(dialog, CrashHandler::kReportEditId);
    EXPECT_NE(std::wstring::npos, report.find(L"Module: ")) << report;
    EXPECT_EQ(std::wstring::npos, report.find(L"Module: \r")) << report;
    Answer(dialog, IDOK);
    EXPECT_EQ(0xC0000005u, Finish());
    const auto dumps = Dumps();
    ASSERT_EQ(1u, dumps.size());
    const std::wstring name = dumps[0].filename().wstring();
    EXPECT_EQ(0u, name.find(L"crash-host_")) << name;
    EXPECT_EQ(std::wstring::npos, name.find(L' '));
    std::ifstream in(dumps[0], std::ios::binary);
    char signature[4] = {};
    in.read(signature, 4);
    EXPECT_EQ(std::string("MDMP"), std::string(signature, 4));
    in.close();
    // The module list names the program and the handler by their paths, with
    // the sizes their images have.
    const DumpContents dump = ReadDump(dumps[0]);
    EXPECT_EQ(0xC0000005u, dump.exceptionCode);
    EXPECT_GT(dump.memoryRanges, 0u);
    for (const wchar_t* file : {L"crash.host.exe", L"OvCrashHandler.dll"}) {
        const std::filesystem::path path = HostProgram().parent_path() / file;
        const auto found = std::find_if(dump.modules.begin(), dump.modules.end(), [&](const auto& module) {
            return _wcsicmp(module.first.c_str(), path.wstring().c_str()) == 0;
        });
        ASSERT_NE(dump.modules.end(), found) << path;
        EXPECT_EQ(ImageSize(path), found->second) << path;
    }
    EXPECT_GT(dump.modules.size(), 10u);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CrashHostTest, PlainHttpHostGetsNoReportAndTheDumpIsKeptAndNamed)
{
    ASSERT_TRUE(Start(server.Base(), dir_.wstring(), L"0001\r\nclip.avi|1234", L"null"));
    HWND dialog = WaitForDialog(pi_.dwProcessId, 0, CrashHandler::kInfoDialogCaption, kDialogWaitMs);
    ASSERT_TRUE(dialog);
    Answer(dialog, IDOK);
    HWND box = WaitForDialog(pi_.dwProcessId, 0, L"crash.host", kDialogWaitMs);
    ASSERT_TRUE(box);
    const std::wstring text = MessageText(box);
    Answer(box, IDOK);
    EXPECT_EQ(0xC0000005u, Finish());
    const auto dumps = Dumps();
    ASSERT_EQ(1u, dumps.size());
    EXPECT_NE(std::wstring::npos, text.find(dumps[0].wstring())) << text;
    EXPECT_EQ(0u, text.find(L"The web host must use https.")) << text;
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(CrashHostTest, ReportAndDumpAreUploadedOverHttps)
{
    ASSERT_TRUE(LocalHttpsServer::TrustTestRoot(VAZ_TEST_CERTS_DIR "/root.der"));
    LocalHttpsServer https(VAZ_TEST_CERTS_DIR, VAZ_HTTPS_SERVER_SCRIPT, 200, "<result code=\"ok\"/>");
    ASSERT_TRUE(https.Ready());
    ASSERT_TRUE(Start(https.Base().substr(8), dir_.wstring(), L"0001 clip=a.avi|1234", L"null"));
    HWND dialog = WaitForDialog(pi_.dwProcessId, 0, CrashHandler::kInfoDialogCaption, kDialogWaitMs);
    ASSERT_TRUE(dialog);
    const std::wstring report = ChildText(dialog, CrashHandler::kReportEditId);
    Answer(dialog, IDOK);
    EXPECT_EQ(0xC0000005u, Finish());
    EXPECT_TRUE(Dumps().empty());  // sent, so removed
    const auto requests = https.Requests();
    ASSERT_EQ(1u, requests.size());
    const std::string& request = requests[0];
    EXPECT_EQ(0u, request.find("POST /app/report_log.html HTTP/1.1\r\n")) << request.substr(0, 200);
    EXPECT_NE(std::string::npos, request.find("name=\"x_add\"\r\n\r\n0001 clip=a.avi|1234\r\n"));
    std::string narrowReport(report.begin(), report.end());
    EXPECT_NE(std::string::npos, request.find("name=\"x_info\"\r\n\r\n" + narrowReport + "\r\n"));
    const size_t file = request.find("name=\"x_attach\"; filename=\"crash-host_");
    ASSERT_NE(std::string::npos, file);
    EXPECT_NE(std::string::npos, request.find(".dmp\"\r\nContent-Type: application/octet-stream\r\n\r\nMDMP", file));
}

}  // namespace
