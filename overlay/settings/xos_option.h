// The overlay's per-game settings, kept in "VRVOption.ini" beside the library
// in one section per game executable: loaded when the player window makes
// them, written whole when it deletes them.
#pragma once

#include "framework/threading/sync.h"

#include <windows.h>

#include <string>

class D3DWindow;

// A settings page refreshes its controls from the settings.
class XOSOptResponder {
public:
    virtual ~XOSOptResponder() = default;
    virtual void OnOptionsChanged() = 0;
};

// Full path of "VRVOption.ini" beside the overlay library.
std::wstring GetOptionFilePath();

// One settings file and the game's section in it.
class XOSOptFile {
public:
    explicit XOSOptFile(const std::wstring& path);

    // Each read keeps the current value when the file gives a blank one.
    bool ReadBool(const wchar_t* key, bool current);
    std::wstring ReadString(const wchar_t* key, const std::wstring& current);
    int ReadSubtitleSize(int current);
    // False, and the rectangle untouched, without four numbers.
    bool ReadWindowPos(RECT* rect);

    bool WriteBool(const wchar_t* key, bool value);
    bool WriteString(const wchar_t* key, const std::wstring& value);
    bool WriteSubtitleSize(int value);
    bool WriteWindowPos(const RECT& rect);

    const std::wstring& Section() const { return section_; }

private:
    std::wstring Read(const wchar_t* key, const std::wstring& fallback);

    std::wstring section_;
    std::wstring path_;
};

class XOSOption : public KW::System::Threading::Sync::CriticalSection {
public:
    static constexpr UINT32 kDefaultToggleKey = VK_F10;
    static constexpr int kDefaultSubtitleSize = 26;

    // The window is not owned; its rectangle is restored and saved.
    explicit XOSOption(D3DWindow* playerWindow);
    ~XOSOption() override;

    // Every setting but LastFolder back to its default; nothing is written.
    void ResetToDefaults();
    void Load();
    void Save();

    std::wstring GetLastFolder();
    void SetLastFolder(const std::wstring& folder);
    std::wstring GetSkinName();
    void SetSkinName(const std::wstring& name);
    std::wstring GetLangName();
    void SetLangName(const std::wstring& name);
    bool GetKeepFrame();
    void SetKeepFrame(bool keep);
    bool GetShowSubtitle();
    void SetShowSubtitle(bool show);
    int GetSubtitleSize();

    // Read and written by their users directly, under the lock.
    D3DWindow* playerWindow;
    bool showCursorAlways = false;
    bool passEventToHost = false;
    bool rememberWindowPos = true;
    bool rememberLastFolder = true;
    UINT32 toggleKey = kDefaultToggleKey;  // never stored in the file

private:
    std::wstring lastFolder_;
    std::wstring skinName_;
    std::wstring langName_;
    bool keepFrame_ = true;
    bool showSubtitle_ = true;
    int subtitleSize_ = kDefaultSubtitleSize;
};
