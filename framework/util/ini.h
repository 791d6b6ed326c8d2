// Typed access to an INI file through the wide private-profile functions. Each
// read or write is one pass of the system over the file; nothing is cached.
#pragma once

#include <set>
#include <string>

class CIni {
public:
    // An empty path means "<exe folder>\<exe name>.ini"; a path without a drive
    // letter is placed in the executable's folder.
    explicit CIni(const wchar_t* path = L"");
    virtual ~CIni();

    void SetSection(const wchar_t* section);
    const std::wstring& Section() const { return section_; }
    const std::wstring& Path() const { return path_; }

    // Reads never fail: a missing file, section or key gives the default.
    // A given section becomes the current one for later calls.
    std::wstring GetString(const wchar_t* key, const wchar_t* defaultValue = nullptr, const wchar_t* section = nullptr);
    int GetInt(const wchar_t* key, int defaultValue, const wchar_t* section = nullptr);
    bool GetBool(const wchar_t* key, bool defaultValue, const wchar_t* section = nullptr);

    // The file's sections, upper-cased (the system compares them without case):
    // one pass instead of one per section asked.
    std::set<std::wstring> SectionNames() const;

    void WriteString(const wchar_t* key, const wchar_t* value, const wchar_t* section = nullptr);
    void WriteInt(const wchar_t* key, int value, const wchar_t* section = nullptr);
    void WriteBool(const wchar_t* key, bool value, const wchar_t* section = nullptr);

    static constexpr int kMaxValue = 255;  // longer values are cut on read

private:
    wchar_t lastValue_[kMaxValue + 2];
    std::wstring path_;
    std::wstring section_;
};
