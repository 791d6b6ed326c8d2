#include "framework/util/ini.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

struct ModuleParts {
    wchar_t drive[_MAX_DRIVE] = {};
    wchar_t dir[_MAX_DIR] = {};
    wchar_t name[_MAX_FNAME] = {};
};

ModuleParts SplitModulePath()
{
    wchar_t module[256] = {};
    GetModuleFileNameW(nullptr, module, 256);
    module[255] = L'\0';
    ModuleParts parts;
    _wsplitpath_s(module, parts.drive, _MAX_DRIVE, parts.dir, _MAX_DIR, parts.name, _MAX_FNAME, nullptr, 0);
    return parts;
}

bool HasDriveDesignator(const std::wstring& path)
{
    wchar_t drive[_MAX_DRIVE] = {};
    _wsplitpath_s(path.c_str(), drive, _MAX_DRIVE, nullptr, 0, nullptr, 0, nullptr, 0);
    return drive[0] != L'\0';
}

}  // namespace

CIni::CIni(const wchar_t* path) : lastValue_{}
{
    const ModuleParts exe = SplitModulePath();
    path_ = path ? path : L"";
    if (path_.empty())
        path_ = std::wstring(exe.drive) + exe.dir + exe.name + L".ini";
    else if (!HasDriveDesignator(path_))
        path_ = std::wstring(exe.drive) + exe.dir + path_;
    section_ = exe.name;  // the application's name
}

CIni::~CIni() = default;

void CIni::SetSection(const wchar_t* section)
{
    section_ = section ? section : L"";
}

std::wstring CIni::GetString(const wchar_t* key, const wchar_t* defaultValue, const wchar_t* section)
{
    if (section)
        SetSection(section);
    wchar_t buffer[kMaxValue + 1] = {};
    GetPrivateProfileStringW(section_.c_str(), key, defaultValue ? defaultValue : L"", buffer, kMaxValue + 1,
                             path_.c_str());
    buffer[kMaxValue] = L'\0';
    wcscpy_s(lastValue_, buffer);
    return lastValue_;
}

std::set<std::wstring> CIni::SectionNames() const
{
    std::set<std::wstring> names;
    std::wstring buffer(4096, L'\0');
    for (;;) {
        const DWORD got = GetPrivateProfileSectionNamesW(buffer.data(), static_cast<DWORD>(buffer.size()), path_.c_str());
        // The system returns size - 2 when the list was cut.
        if (got + 2 < buffer.size())
            break;
        buffer.assign(buffer.size() * 2, L'\0');
    }
    for (const wchar_t* name = buffer.c_str(); *name; name += wcslen(name) + 1) {
        std::wstring upper(name);
        CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
        names.insert(upper);
    }
    return names;
}

int CIni::GetInt(const wchar_t* key, int defaultValue, const wchar_t* section)
{
    wchar_t text[260];
    swprintf(text, 260, L"%d", defaultValue);
    const std::wstring value = GetString(key, text, section);
    // Decimal prefix only; out-of-range values saturate at the 32-bit limits.
    long long n = std::wcstoll(value.c_str(), nullptr, 10);
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return static_cast<int>(n);
}

bool CIni::GetBool(const wchar_t* key, bool defaultValue, const wchar_t* section)
{
    return GetInt(key, defaultValue ? 1 : 0, section) != 0;
}

void CIni::WriteString(const wchar_t* key, const wchar_t* value, const wchar_t* section)
{
    if (section)
        SetSection(section);
    WritePrivateProfileStringW(section_.c_str(), key, value, path_.c_str());
}

void CIni::WriteInt(const wchar_t* key, int value, const wchar_t* section)
{
    wchar_t text[16];
    _itow_s(value, text, 10);
    WriteString(key, text, section);
}

void CIni::WriteBool(const wchar_t* key, bool value, const wchar_t* section)
{
    WriteString(key, value ? L"1" : L"0", section);
}
