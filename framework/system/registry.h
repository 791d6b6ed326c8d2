// Registry access for settings and associations: a root and a current key
// path; every value operation opens root + path, does one call and closes the
// key again. Numbers are stored as 4-byte REG_BINARY, texts as REG_SZ. Reads
// never fail: they give the caller's default.
#pragma once

#include <windows.h>

#include <string>

class CRegistry {
public:
    // Longest text WriteString accepts, in characters.
    static constexpr int kMaxStringLength = 2048;

    CRegistry();
    virtual ~CRegistry();

    // Only the four predefined roots are accepted.
    virtual bool SetRootKey(HKEY root);
    virtual bool DeleteKey(const wchar_t* path, bool recursive);
    virtual bool DeleteValue(const wchar_t* name);
    // An empty path makes the root itself current. A failure keeps the
    // previous path.
    virtual bool SetKey(const wchar_t* path, bool create);
    virtual std::wstring ReadString(const wchar_t* name, const wchar_t* defaultValue);
    virtual bool WriteString(const wchar_t* name, const wchar_t* value);
    // Only the elevated service can register an extension; here it fails.
    virtual bool AssociateExtension(const wchar_t* program, const wchar_t* extension, DWORD number);

    // SetKey without creation, opening with the caller's access.
    bool OpenKey(const wchar_t* path, REGSAM access);
    std::wstring GetKeyPath() const { return path_; }
    HKEY GetRootKey() const { return root_; }
    // Whether root + path opens with full access; the current root by default.
    bool KeyExists(const wchar_t* path, HKEY root = nullptr) const;
    bool ValueExists(const wchar_t* name) const;
    DWORD GetValueType(const wchar_t* name) const;  // 0 when unreadable
    int GetSubKeyCount() const;                     // -1 on failure
    int GetValueCount() const;                      // -1 on failure
    bool EnumValueName(int index, std::wstring& name) const;

    int ReadInt(const wchar_t* name, int defaultValue) const;
    BOOL ReadBool(const wchar_t* name, BOOL defaultValue) const;
    COLORREF ReadColor(const wchar_t* name, COLORREF defaultValue) const;
    DWORD ReadDword(const wchar_t* name, DWORD defaultValue) const;

    bool WriteInt(const wchar_t* name, int value);
    bool WriteBool(const wchar_t* name, BOOL value);
    bool WriteColor(const wchar_t* name, COLORREF value);
    bool WriteDword(const wchar_t* name, DWORD value);

protected:
    // The local root and path; forwarding subclasses mirror what they forward.
    void SetLocalRoot(HKEY root) { root_ = root; }
    void SetLocalPath(const wchar_t* path) { path_ = path ? path : L""; }

private:
    HKEY Open(REGSAM access) const;  // current key, null on failure
    bool Read4(const wchar_t* name, DWORD& value) const;
    bool Write4(const wchar_t* name, DWORD value);
    bool MakeCurrent(const wchar_t* path, REGSAM access, bool create);

    HKEY root_;
    std::wstring path_;
};
