// Fonts that arrive inside a media file, made available to this process while
// the file is open; and narrow-text conversion between GDI character sets.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"

class FontInstaller {
public:
    FontInstaller();
    virtual ~FontInstaller();
    FontInstaller(const FontInstaller&) = delete;
    FontInstaller& operator=(const FontInstaller&) = delete;

    // True when the font was added (as a private temporary file, else from memory).
    bool AddFont(const BYTE* data, DWORD length);
    void RemoveFonts();

    size_t InstalledCount() const { return m_memoryFonts.size() + m_fontFiles.size(); }
    const std::vector<std::wstring>& FontFiles() const { return m_fontFiles; }

    // Font data GDI is handed at all: a TrueType/OpenType header or collection, of a sane size.
    static bool LooksLikeFont(const BYTE* data, DWORD length);

private:
    bool AddFontFile(const BYTE* data, DWORD length);
    bool AddFontMemory(const BYTE* data, DWORD length);

    using AddMemFn = HANDLE(WINAPI*)(PVOID, DWORD, PVOID, DWORD*);
    using AddFileFn = int(WINAPI*)(LPCWSTR, DWORD, PVOID);
    using RemoveMemFn = BOOL(WINAPI*)(HANDLE);
    using RemoveFileFn = BOOL(WINAPI*)(LPCWSTR, DWORD, PVOID);
    using MoveFileFn = BOOL(WINAPI*)(LPCWSTR, LPCWSTR, DWORD);

    std::vector<HANDLE> m_memoryFonts;
    std::vector<std::wstring> m_fontFiles;
    AddMemFn m_addMemory = nullptr;
    AddFileFn m_addFile = nullptr;
    RemoveMemFn m_removeMemory = nullptr;
    RemoveFileFn m_removeFile = nullptr;
    MoveFileFn m_moveFile = nullptr;
};

UINT CodePageOfCharset(UINT charset);
CStringA RecodeNarrowText(const CStringA& text, UINT sourceCharset, UINT targetCharset);
