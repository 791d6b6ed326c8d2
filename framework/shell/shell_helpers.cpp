#include "framework/shell/shell_helpers.h"

#include "platform/atl/atlbase.h"

#include <exdisp.h>
#include <shellapi.h>
#include <tlhelp32.h>
#include <wininet.h>

#include <cctype>
#include <cwchar>
#include <string>

namespace {

bool SystemShellOpen(const wchar_t* address)
{
    return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool SystemBrowserOpen(const wchar_t* address)
{
    const CLSID internetExplorer = {0x0002DF01, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
    CComPtr<IWebBrowser2> browser;
    if (FAILED(CoCreateInstance(internetExplorer, nullptr, CLSCTX_LOCAL_SERVER, IID_IWebBrowser2,
                                reinterpret_cast<void**>(&browser))) ||
        !browser)
        return SystemShellOpen(address);
    browser->put_Visible(VARIANT_TRUE);
    SHANDLE_PTR window = 0;
    if (SUCCEEDED(browser->get_HWND(&window)) && window)
        BringWindowToTop(reinterpret_cast<HWND>(window));
    CComVariant empty;
    CComBSTR url(address);
    return SUCCEEDED(browser->Navigate(url, &empty, &empty, &empty, &empty));
}

BOOL SystemExitWindows(UINT flags, DWORD reason)
{
    return ExitWindowsEx(flags, reason);
}

ShellSeams g_seams;

bool IsWebAddress(const wchar_t* address)
{
    return address && (_wcsnicmp(address, L"http://", 7) == 0 || _wcsnicmp(address, L"https://", 8) == 0) &&
           !wcschr(address, L'"');
}

// Closes an internet handle on every path.
struct InternetHandle {
    HINTERNET h = nullptr;
    ~InternetHandle()
    {
        if (h)
            InternetCloseHandle(h);
    }
};

bool EnableShutdownPrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES tp = {};
    tp.PrivilegeCount = 1;
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    bool ok = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &tp.Privileges[0].Luid) &&
              AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr) && GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return ok;
}

}  // namespace

void SetShellSeams(const ShellSeams& seams)
{
    g_seams = seams;
}

bool OpenURL(const wchar_t* address)
{
    // Anything but a web address could start a program or open a file.
    if (!IsWebAddress(address))
        return false;
    auto shellOpen = g_seams.shellOpen ? g_seams.shellOpen : &SystemShellOpen;
    auto browserOpen = g_seams.browserOpen ? g_seams.browserOpen : &SystemBrowserOpen;
    return shellOpen(address) || browserOpen(address);
}

namespace {

// GET of the address with the time-outs; false when it fails or answers
// with an error status.
bool OpenWebAddress(const wchar_t* address, DWORD timeout, InternetHandle& session, InternetHandle& connection)
{
    session.h = InternetOpenW(L"VazPlayer", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session.h)
        return false;
    InternetSetOptionW(session.h, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout));
    InternetSetOptionW(session.h, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    InternetSetOptionW(session.h, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    connection.h =
        InternetOpenUrlW(session.h, address, nullptr, 0,
                         INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_TRANSFER_BINARY, 0);
    if (!connection.h)
        return false;
    DWORD status = 0, size = sizeof(status);
    if (!HttpQueryInfoW(connection.h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return false;
    return status < 400;
}

}  // namespace

std::wstring DecodeTextBytes(const char* bytes, size_t size)
{
    UINT page = CP_ACP;
    if (size >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        size -= 3;
        page = CP_UTF8;
    } else if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(size), nullptr, 0) > 0) {
        page = CP_UTF8;
    }
    const int wide = MultiByteToWideChar(page, 0, bytes, static_cast<int>(size), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide > 0 ? wide : 0), L'\0');
    if (wide > 0)
        MultiByteToWideChar(page, 0, bytes, static_cast<int>(size), text.data(), wide);
    return text;
}

int IsAsxPlaylistUrl(const wchar_t* address)
{
    try {
        InternetHandle session, connection;
        // An address that cannot be reached is unusable, not a playlist.
        if (!OpenWebAddress(address, 5000, session, connection))
            return 1;
        char buffer[528] = {};
        DWORD read = 0;
        if (!InternetReadFile(connection.h, buffer, 512, &read) || read == 0)
            return 1;
        const int wide = MultiByteToWideChar(CP_ACP, 0, buffer, static_cast<int>(read), nullptr, 0);
        std::wstring text(static_cast<size_t>(wide), L'\0');
        MultiByteToWideChar(CP_ACP, 0, buffer, static_cast<int>(read), text.data(), wide);
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
        const size_t start = text.find_first_not_of(L" \t\r\n");
        if (start == std::wstring::npos)
            return 2;
        return text.find(L"<asx", start) != std::wstring::npos ? 0 : 2;
    } catch (...) {
        return 1;
    }
}

bool WebGetText(const wchar_t* address, std::wstring& text, DWORD timeout)
{
    text.clear();
    try {
        InternetHandle session, connection;
        if (!OpenWebAddress(address, timeout, session, connection))
            return false;
        std::string bytes;
        char buffer[4096];
        for (DWORD read = 0; InternetReadFile(connection.h, buffer, sizeof(buffer), &read) && read > 0;) {
            bytes.append(buffer, read);
            // A playlist or a short answer, never a download.
            if (bytes.size() > kWebTextLimit)
                return false;
        }
        text = DecodeTextBytes(bytes.data(), bytes.size());
        return true;
    } catch (...) {
        return false;
    }
}

bool ExitWindowsWithPrivilege(UINT flags)
{
    OSVERSIONINFOEXW ex = {};
    ex.dwOSVersionInfoSize = sizeof(ex);
    OSVERSIONINFOW plain = {};
    plain.dwOSVersionInfoSize = sizeof(plain);
    DWORD platform = 0;
    if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&ex)))
        platform = ex.dwPlatformId;
    else if (GetVersionExW(&plain))
        platform = plain.dwPlatformId;
    else
        return false;
    if (platform == VER_PLATFORM_WIN32_NT && !EnableShutdownPrivilege())
        return false;
    // Forcing would throw away unsaved work in other programs.
    if (flags & EWX_FORCE)
        flags = (flags & ~static_cast<UINT>(EWX_FORCE)) | EWX_FORCEIFHUNG;
    auto exitWindows = g_seams.exitWindows ? g_seams.exitWindows : &SystemExitWindows;
    return exitWindows(flags, SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_FLAG_PLANNED) != FALSE;
}

int GetProcessorCount()
{
    SYSTEM_INFO info = {};
    GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

int PostMessageToAllThreads(UINT message, WPARAM wParam, LPARAM lParam)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (PostThreadMessageW(entry.th32ThreadID, message, wParam, lParam))
            ++count;
    CloseHandle(snapshot);
    return count;
}
