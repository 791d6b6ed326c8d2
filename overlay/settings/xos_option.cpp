#include "overlay/settings/xos_option.h"

#include "framework/system/folders.h"
#include "framework/text/plain_text.h"
#include "overlay/d3dui/d3d_window.h"
#include "overlay/paths/settings_paths.h"

#include <cwctype>
#include <vector>

using KW::System::Threading::Sync::ScopedLock;

namespace {

constexpr DWORD kMaxValue = 65536;

// An entry of that name in a folder beside the library.
bool InLibraryFolder(const wchar_t* folder, const std::wstring& name)
{
    return !name.empty() && PathExists((SettingsPaths::LibraryFilePath(folder) + L"\\" + name).c_str());
}

const wchar_t* BoolText(bool value)
{
    return value ? L"true" : L"false";
}

}  // namespace

std::wstring GetOptionFilePath()
{
    return SettingsPaths::LibraryFilePath(L"VRVOption.ini");
}

XOSOptFile::XOSOptFile(const std::wstring& path) : section_(SettingsPaths::HostPath()), path_(path) {}

std::wstring XOSOptFile::Read(const wchar_t* key, const std::wstring& fallback)
{
    std::vector<wchar_t> buffer(kMaxValue + 1);
    DWORD length =
        GetPrivateProfileStringW(section_.c_str(), key, fallback.c_str(), buffer.data(), kMaxValue, path_.c_str());
    return Trim(std::wstring(buffer.data(), length), L" \t\r\n\v\f");
}

bool XOSOptFile::ReadBool(const wchar_t* key, bool current)
{
    std::wstring value = Read(key, BoolText(current));
    if (value.empty())
        return current;
    for (wchar_t& c : value)
        c = static_cast<wchar_t>(towlower(c));
    return value == L"true";
}

std::wstring XOSOptFile::ReadString(const wchar_t* key, const std::wstring& current)
{
    std::wstring value = Read(key, current);
    return value.empty() ? current : value;
}

int XOSOptFile::ReadSubtitleSize(int current)
{
    std::wstring value = Read(L"SubtitleSize", std::to_wstring(current));
    if (value.empty())
        return current;
    return static_cast<int>(wcstol(value.c_str(), nullptr, 10));
}

bool XOSOptFile::ReadWindowPos(RECT* rect)
{
    std::wstring value = Read(L"WindowPos", L"");
    std::vector<std::wstring> fields;
    size_t at = 0;
    while (at < value.size() && fields.size() < 4) {
        size_t comma = value.find(L',', at);
        if (comma == std::wstring::npos)
            comma = value.size();
        if (comma > at)
            fields.push_back(value.substr(at, comma - at));
        at = comma + 1;
    }
    if (fields.size() < 4)
        return false;
    LONG* sides[4] = {&rect->left, &rect->top, &rect->right, &rect->bottom};
    for (int i = 0; i < 4; ++i)
        *sides[i] = wcstol(fields[i].c_str(), nullptr, 10);
    return true;
}

bool XOSOptFile::WriteString(const wchar_t* key, const std::wstring& value)
{
    return WritePrivateProfileStringW(section_.c_str(), key, value.c_str(), path_.c_str()) == 1;
}

bool XOSOptFile::WriteBool(const wchar_t* key, bool value)
{
    return WriteString(key, BoolText(value));
}

bool XOSOptFile::WriteSubtitleSize(int value)
{
    return WriteString(L"SubtitleSize", std::to_wstring(value));
}

bool XOSOptFile::WriteWindowPos(const RECT& r)
{
    wchar_t text[64];
    swprintf(text, 64, L"%d,%d,%d,%d", static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
             static_cast<int>(r.bottom));
    return WriteString(L"WindowPos", text);
}

XOSOption::XOSOption(D3DWindow* window) : playerWindow(window)
{
    ResetToDefaults();
    Load();
}

XOSOption::~XOSOption()
{
    Save();
}

void XOSOption::ResetToDefaults()
{
    std::wstring language = SettingsPaths::DefaultLanguageFileName();
    ScopedLock lock(this);
    showCursorAlways = false;
    passEventToHost = false;
    rememberWindowPos = true;
    rememberLastFolder = true;
    skinName_ = L"default";
    langName_ = language.empty() ? L"korean.xml" : language;
    keepFrame_ = true;
    showSubtitle_ = true;
    subtitleSize_ = kDefaultSubtitleSize;
    toggleKey = kDefaultToggleKey;
}

void XOSOption::Load()
{
    std::wstring path = GetOptionFilePath();
    if (path.empty() || !playerWindow)
        return;
    XOSOptFile file(path);
    ScopedLock lock(this);
    showCursorAlways = file.ReadBool(L"ShowCursorAlways", showCursorAlways);
    passEventToHost = file.ReadBool(L"PassEventToHost", passEventToHost);
    rememberWindowPos = file.ReadBool(L"RememberWindowPos", rememberWindowPos);
    RECT position = {};
    bool restore = file.ReadWindowPos(&position) && rememberWindowPos;
    rememberLastFolder = file.ReadBool(L"RememberLastFolder", rememberLastFolder);
    lastFolder_ = file.ReadString(L"LastFolder", lastFolder_);
    if (!PathExists(lastFolder_.c_str()))
        lastFolder_.clear();
    std::wstring skin = file.ReadString(L"SkinName", skinName_);
    if (InLibraryFolder(L"skins", skin))
        skinName_ = skin;
    std::wstring language = file.ReadString(L"LangName", langName_);
    if (InLibraryFolder(L"lang", language))
        langName_ = language;
    keepFrame_ = file.ReadBool(L"KeepFrame", keepFrame_);
    showSubtitle_ = file.ReadBool(L"ShowSubtitle", showSubtitle_);
    subtitleSize_ = file.ReadSubtitleSize(subtitleSize_);
    lock.Unlock();
    // No lock of ours is held across the window's own.
    if (restore)
        playerWindow->SetWindowRect(position);
}

void XOSOption::Save()
{
    std::wstring path = GetOptionFilePath();
    if (path.empty() || !playerWindow)
        return;
    RECT position;
    playerWindow->GetWindowRect(&position);
    XOSOptFile file(path);
    ScopedLock lock(this);
    file.WriteBool(L"ShowCursorAlways", showCursorAlways);
    file.WriteBool(L"PassEventToHost", passEventToHost);
    file.WriteBool(L"RememberWindowPos", rememberWindowPos);
    file.WriteWindowPos(position);
    file.WriteBool(L"RememberLastFolder", rememberLastFolder);
    file.WriteString(L"LastFolder", lastFolder_);
    file.WriteString(L"SkinName", skinName_);
    file.WriteString(L"LangName", langName_);
    file.WriteBool(L"KeepFrame", keepFrame_);
    file.WriteBool(L"ShowSubtitle", showSubtitle_);
    file.WriteSubtitleSize(subtitleSize_);
}

std::wstring XOSOption::GetLastFolder()
{
    ScopedLock lock(this);
    return lastFolder_;
}

void XOSOption::SetLastFolder(const std::wstring& folder)
{
    ScopedLock lock(this);
    lastFolder_ = folder;
}

std::wstring XOSOption::GetSkinName()
{
    ScopedLock lock(this);
    return skinName_;
}

void XOSOption::SetSkinName(const std::wstring& name)
{
    ScopedLock lock(this);
    skinName_ = name;
}

std::wstring XOSOption::GetLangName()
{
    ScopedLock lock(this);
    return langName_;
}

void XOSOption::SetLangName(const std::wstring& name)
{
    ScopedLock lock(this);
    langName_ = name;
}

bool XOSOption::GetKeepFrame()
{
    ScopedLock lock(this);
    return keepFrame_;
}

void XOSOption::SetKeepFrame(bool keep)
{
    ScopedLock lock(this);
    keepFrame_ = keep;
}

bool XOSOption::GetShowSubtitle()
{
    ScopedLock lock(this);
    return showSubtitle_;
}

void XOSOption::SetShowSubtitle(bool show)
{
    ScopedLock lock(this);
    showSubtitle_ = show;
}

int XOSOption::GetSubtitleSize()
{
    ScopedLock lock(this);
    return subtitleSize_;
}
