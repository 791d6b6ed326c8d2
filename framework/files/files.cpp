#include "framework/files/files.h"

#include "framework/system/folders.h"
#include "framework/system/system_queries.h"
#include "platform/atl/atlbase.h"
#include "platform/atl/atlconv.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/msxml/saxforward.h"

#include <commdlg.h>
#include <psapi.h>

#include <cwctype>
#include <vector>

bool WriteFileBytes(const wchar_t* path, const std::string& bytes)
{
    DeleteFileW(path);
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        DWORD wrote = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        ok = WriteFile(file, bytes.data() + done, chunk, &wrote, nullptr) && wrote == chunk;
        done += wrote;
    }
    CloseHandle(file);
    return ok;
}

bool FileExists(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    DWORD error = GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

namespace {

bool FileHolds(const wchar_t* path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    bool same = GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) == bytes.size();
    if (same) {
        std::string held(bytes.size(), '\0');
        DWORD read = 0;
        same = (bytes.empty() || ReadFile(file, held.data(), static_cast<DWORD>(held.size()), &read, nullptr)) &&
               read == held.size() && held == bytes;
    }
    CloseHandle(file);
    return same;
}

}  // namespace

bool ExtractResourceToFile(int id, const wchar_t* type, const wchar_t* path)
{
    std::string bytes;
    if (!LoadResourceData(id, bytes, type))
        return false;
    // Every start extracts the same file: one already holding these bytes is
    // left as it is, so a reader in another process never sees it half written.
    if (FileHolds(path, bytes))
        return true;
    std::wstring folder = path;
    size_t slash = folder.rfind(L'\\');
    if (slash != std::wstring::npos) {
        folder.resize(slash);
        CreateDirectoryW(folder.c_str(), nullptr);  // may exist already
    }
    // Written beside the target and moved over it in one step.
    const std::wstring temp = std::wstring(path) + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD wrote = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr) && wrote == bytes.size();
    CloseHandle(file);
    ok = ok && MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING);
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

std::wstring FormatXmlIndented(IXMLDOMNode* document)
{
    MSXML2::IMXWriterPtr writer(__uuidof(MSXML2::MXXMLWriter));
    writer->Putencoding(L"UTF-8");
    writer->Putindent(VARIANT_TRUE);
    // A writer with text output may declare UTF-16 whatever its encoding;
    // written to a stream it produces the UTF-8 it declares.
    CComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(hr))
        _com_issue_error(hr);
    writer->Putoutput(_variant_t(static_cast<IUnknown*>(stream.p)));
    MSXML2::ISAXXMLReaderPtr reader(__uuidof(MSXML2::SAXXMLReader));
    MSXML2::ISAXContentHandlerPtr handler(writer);
    // Tolerates writers that refuse the document locator.
    reader->putContentHandler(MSXML2::LocatorTolerantHandler(handler));
    reader->parse(_variant_t(static_cast<IUnknown*>(document)));
    writer->flush();

    HGLOBAL memory = nullptr;
    hr = GetHGlobalFromStream(stream, &memory);
    if (FAILED(hr))
        _com_issue_error(hr);
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        _com_issue_error(hr);
    const char* bytes = static_cast<const char*>(GlobalLock(memory));
    std::string utf8(bytes ? bytes : "", bytes ? static_cast<size_t>(stat.cbSize.QuadPart) : 0);
    GlobalUnlock(memory);
    if (utf8.rfind("\xEF\xBB\xBF", 0) == 0)
        utf8.erase(0, 3);
    return vaz_conv::ToWide(utf8.data(), static_cast<int>(utf8.size()), CP_UTF8);
}

void LowercaseTagNames(std::wstring& text)
{
    bool inName = false;
    for (wchar_t& c : text) {
        if (c == L'<')
            inName = true;
        else if (c == L'=' || c == L'>')
            inName = false;
        else if (inName)
            c = static_cast<wchar_t>(std::towlower(c));
    }
}

std::wstring GetFileNameFromHandle(HANDLE file)
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size) || size.QuadPart == 0)
        return {};
    // One byte: a read-only mapping larger than the file cannot be created.
    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 1, nullptr);
    if (!mapping)
        return {};
    std::wstring name;
    if (void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 1)) {
        wchar_t mapped[MAX_PATH + 1] = {};
        if (GetMappedFileNameW(GetCurrentProcess(), view, mapped, MAX_PATH)) {
            name = mapped;
            // Some systems answer in the \??\X:\ form instead of the device form.
            if (name.rfind(L"\\??\\", 0) == 0 && name.size() > 6 && name[5] == L':')
                name.erase(0, 4);
            wchar_t drives[512] = {};
            DWORD length = GetLogicalDriveStringsW(511, drives);
            for (const wchar_t* drive = drives; length && *drive; drive += wcslen(drive) + 1) {
                if (GetDriveTypeW(drive) != DRIVE_FIXED)
                    continue;
                const wchar_t letter[3] = {drive[0], L':', L'\0'};
                wchar_t device[512] = {};
                if (!QueryDosDeviceW(letter, device, 512))
                    continue;
                size_t n = wcslen(device);
                if (n < MAX_PATH && _wcsnicmp(name.c_str(), device, n) == 0 && (name.size() == n || name[n] == L'\\')) {
                    name = letter + name.substr(n);
                    break;
                }
            }
        }
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return name;
}

namespace FileDialogs {

std::wstring ToSystemFilter(const wchar_t* filter)
{
    std::wstring out = filter ? filter : L"";
    for (wchar_t& c : out)
        if (c == L'|')
            c = L'\0';
    out.push_back(L'\0');
    out.push_back(L'\0');
    return out;
}

std::wstring WithDefaultExtension(const std::wstring& path, const wchar_t* defaultExt)
{
    size_t name = path.find_last_of(L"\\/");
    name = name == std::wstring::npos ? 0 : name + 1;
    if (path.find(L'.', name) != std::wstring::npos || !defaultExt || !*defaultExt)
        return path;
    return path + L"." + defaultExt;
}

}  // namespace FileDialogs

bool RunFileDialogInFolder(bool open, const wchar_t* subFolder, const wchar_t* filter, const wchar_t* defaultExt,
                           FileDialogCallback callback, void* context)
{
    std::wstring initial;
    if (IsPortableMode()) {
        initial = GetDataFilePath(L"playlist");
        EnsureDirectory(initial.c_str());
    } else if (subFolder && *subFolder) {
        initial = GetMyDocumentsFolder() + L"\\" + subFolder + L"\\";
    }
    std::wstring systemFilter = FileDialogs::ToSystemFilter(filter);
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFilter = systemFilter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING | OFN_EXPLORER;
    if (!initial.empty() && DirectoryExists(initial.c_str()))
        ofn.lpstrInitialDir = initial.c_str();
    BOOL chosen = open ? GetOpenFileNameW(&ofn) : GetSaveFileNameW(&ofn);
    if (!chosen)
        return false;
    std::wstring path = FileDialogs::WithDefaultExtension(file.data(), defaultExt);
    return callback ? callback(context, path.c_str()) : true;
}
