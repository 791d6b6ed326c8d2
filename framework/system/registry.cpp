#include "framework/system/registry.h"

#include <shlwapi.h>

#include <vector>

namespace {

bool IsPredefinedRoot(HKEY root)
{
    return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE || root == HKEY_USERS;
}

const wchar_t* NameOrEmpty(const wchar_t* name)
{
    return name ? name : L"";
}

// Closes a key handle at scope exit.
struct KeyHandle {
    HKEY key = nullptr;
    ~KeyHandle()
    {
        if (key)
            RegCloseKey(key);
    }
};

}  // namespace

CRegistry::CRegistry() : root_(HKEY_CURRENT_USER) {}

CRegistry::~CRegistry()
{
    root_ = nullptr;
    path_.clear();
}

bool CRegistry::SetRootKey(HKEY root)
{
    if (!IsPredefinedRoot(root))
        return false;
    root_ = root;
    return true;
}

HKEY CRegistry::Open(REGSAM access) const
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root_, path_.c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool CRegistry::MakeCurrent(const wchar_t* path, REGSAM access, bool create)
{
    if (!path || !*path) {
        path_.clear();
        return true;
    }
    KeyHandle k;
    LONG rc = create
                  ? RegCreateKeyExW(root_, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &k.key, nullptr)
                  : RegOpenKeyExW(root_, path, 0, access, &k.key);
    if (rc != ERROR_SUCCESS)
        return false;
    path_ = path;
    return true;
}

bool CRegistry::SetKey(const wchar_t* path, bool create)
{
    return MakeCurrent(path, KEY_ALL_ACCESS, create);
}

bool CRegistry::OpenKey(const wchar_t* path, REGSAM access)
{
    return MakeCurrent(path, access, false);
}

bool CRegistry::KeyExists(const wchar_t* path, HKEY root) const
{
    KeyHandle k;
    return RegOpenKeyExW(root ? root : root_, NameOrEmpty(path), 0, KEY_ALL_ACCESS, &k.key) == ERROR_SUCCESS;
}

bool CRegistry::DeleteKey(const wchar_t* path, bool recursive)
{
    if (!KeyExists(path))
        return true;  // nothing to delete
    LONG rc = recursive ? SHDeleteKeyW(root_, NameOrEmpty(path)) : RegDeleteKeyW(root_, NameOrEmpty(path));
    return rc == ERROR_SUCCESS;
}

bool CRegistry::DeleteValue(const wchar_t* name)
{
    KeyHandle k;
    k.key = Open(KEY_SET_VALUE);
    return k.key && RegDeleteValueW(k.key, NameOrEmpty(name)) == ERROR_SUCCESS;
}

bool CRegistry::ValueExists(const wchar_t* name) const
{
    KeyHandle k;
    k.key = Open(KEY_ALL_ACCESS);
    return k.key && RegQueryValueExW(k.key, NameOrEmpty(name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

DWORD CRegistry::GetValueType(const wchar_t* name) const
{
    KeyHandle k;
    k.key = Open(KEY_QUERY_VALUE);
    DWORD type = 0;
    if (!k.key || RegQueryValueExW(k.key, NameOrEmpty(name), nullptr, &type, nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    return type;
}

int CRegistry::GetSubKeyCount() const
{
    KeyHandle k;
    k.key = Open(KEY_ALL_ACCESS);
    DWORD count = 0;
    if (!k.key || RegQueryInfoKeyW(k.key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(count);
}

int CRegistry::GetValueCount() const
{
    KeyHandle k;
    k.key = Open(KEY_ALL_ACCESS);
    DWORD count = 0;
    if (!k.key || RegQueryInfoKeyW(k.key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                                   nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return -1;
    return static_cast<int>(count);
}

bool CRegistry::EnumValueName(int index, std::wstring& name) const
{
    KeyHandle k;
    k.key = Open(KEY_ALL_ACCESS);
    if (!k.key || index < 0)
        return false;
    std::vector<wchar_t> buffer(16384);
    DWORD length = static_cast<DWORD>(buffer.size());
    if (RegEnumValueW(k.key, static_cast<DWORD>(index), buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return false;
    name.assign(buffer.data(), length);
    return true;
}

std::wstring CRegistry::ReadString(const wchar_t* name, const wchar_t* defaultValue)
{
    const std::wstring fallback = NameOrEmpty(defaultValue);
    DWORD type = GetValueType(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return fallback;
    KeyHandle k;
    k.key = Open(KEY_READ);
    if (!k.key)
        return fallback;
    // Sized to the stored value, so whatever WriteString stored reads back.
    // A writer in between may grow it; a few retries cover that.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD bytes = 0;
        if (RegQueryValueExW(k.key, NameOrEmpty(name), nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
            return fallback;
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 2, L'\0');
        DWORD size = bytes;
        LONG rc =
            RegQueryValueExW(k.key, NameOrEmpty(name), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
            return fallback;
        return std::wstring(buffer.data());  // up to the first NUL
    }
    return fallback;
}

bool CRegistry::WriteString(const wchar_t* name, const wchar_t* value)
{
    const wchar_t* text = NameOrEmpty(value);
    size_t length = wcslen(text);
    if (length > static_cast<size_t>(kMaxStringLength))
        return false;
    KeyHandle k;
    k.key = Open(KEY_WRITE);
    if (!k.key)
        return false;
    return RegSetValueExW(k.key, NameOrEmpty(name), 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((length + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool CRegistry::AssociateExtension(const wchar_t*, const wchar_t*, DWORD)
{
    return false;
}

bool CRegistry::Read4(const wchar_t* name, DWORD& value) const
{
    KeyHandle k;
    k.key = Open(KEY_READ);
    if (!k.key)
        return false;
    DWORD stored = 0;  // a shorter value leaves the upper bytes zero
    DWORD size = sizeof(stored);
    if (RegQueryValueExW(k.key, NameOrEmpty(name), nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) !=
        ERROR_SUCCESS)
        return false;
    value = stored;
    return true;
}

bool CRegistry::Write4(const wchar_t* name, DWORD value)
{
    KeyHandle k;
    k.key = Open(KEY_WRITE);
    return k.key && RegSetValueExW(k.key, NameOrEmpty(name), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value),
                                   sizeof(value)) == ERROR_SUCCESS;
}

int CRegistry::ReadInt(const wchar_t* name, int defaultValue) const
{
    DWORD v;
    return Read4(name, v) ? static_cast<int>(v) : defaultValue;
}

BOOL CRegistry::ReadBool(const wchar_t* name, BOOL defaultValue) const
{
    DWORD v;
    return Read4(name, v) ? static_cast<BOOL>(v) : defaultValue;
}

COLORREF CRegistry::ReadColor(const wchar_t* name, COLORREF defaultValue) const
{
    DWORD v;
    return Read4(name, v) ? static_cast<COLORREF>(v) : defaultValue;
}

DWORD CRegistry::ReadDword(const wchar_t* name, DWORD defaultValue) const
{
    DWORD v;
    return Read4(name, v) ? v : defaultValue;
}

bool CRegistry::WriteInt(const wchar_t* name, int value)
{
    return Write4(name, static_cast<DWORD>(value));
}
bool CRegistry::WriteBool(const wchar_t* name, BOOL value)
{
    return Write4(name, value ? 1u : 0u);
}
bool CRegistry::WriteColor(const wchar_t* name, COLORREF value)
{
    return Write4(name, value);
}
bool CRegistry::WriteDword(const wchar_t* name, DWORD value)
{
    return Write4(name, value);
}
