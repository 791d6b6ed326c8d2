/*
 * Makes font data available to this process through GDI and withdraws it later. AddFont checks the
 * header, then tries a private temporary file and falls back to a memory resource; the paths and
 * handles of what succeeded are kept for RemoveFonts, which the destructor also runs. The system
 * functions are looked up at run time, so each pointer is tested before it is called. The two
 * functions at the end convert narrow text between character sets by way of UTF-16.
 */
#include "splitters/base/font_installer.h"

#include <memory>

namespace {
constexpr DWORD kMaxFontBytes = 64u << 20;  // larger "fonts" are not fonts

// Font headers are big-endian, whatever the byte order of the processor.
uint32_t Be32(const BYTE* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

template <class Fn>
Fn Lookup(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}
}  // namespace

FontInstaller::FontInstaller()
{
    // GetModuleHandleW adds no reference, so there is nothing to free. If a module is not loaded,
    // its lookups yield null.
    HMODULE gdi = GetModuleHandleW(L"gdi32.dll");
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    m_addMemory = Lookup<AddMemFn>(gdi, "AddFontMemResourceEx");
    m_addFile = Lookup<AddFileFn>(gdi, "AddFontResourceExW");
    m_removeMemory = Lookup<RemoveMemFn>(gdi, "RemoveFontMemResourceEx");
    m_removeFile = Lookup<RemoveFileFn>(gdi, "RemoveFontResourceExW");
    m_moveFile = Lookup<MoveFileFn>(kernel, "MoveFileExW");
}

FontInstaller::~FontInstaller()
{
    RemoveFonts();
}

bool FontInstaller::LooksLikeFont(const BYTE* data, DWORD length)
{
    // Twelve bytes cover the largest offset read below, data + 8 with four bytes.
    if (!data || length < 12 || length > kMaxFontBytes)
        return false;
    const uint32_t tag = Be32(data);
    if (tag == 0x74746366)  // 'ttcf'
        return Be32(data + 8) > 0;
    if (tag != 0x00010000 && tag != 0x4F54544F && tag != 0x74727565)  // 1.0, 'OTTO', 'true'
        return false;
    // A table directory that fits in the data.
    const uint32_t tables = uint32_t(data[4]) << 8 | data[5];
    // A 12-byte header is followed by 16 bytes per table: ten tables need at least 172 bytes.
    return tables > 0 && 12 + uint64_t(tables) * 16 <= length;
}

bool FontInstaller::AddFont(const BYTE* data, DWORD length)
{
    if (!LooksLikeFont(data, length))
        return false;
    return AddFontFile(data, length) || AddFontMemory(data, length);
}

bool FontInstaller::AddFontFile(const BYTE* data, DWORD length)
{
    if (!m_addFile)
        return false;
    WCHAR folder[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH, folder);
    if (n == 0 || n > MAX_PATH || !GetTempFileNameW(folder, L"g_font", 0, path))
        return false;
    // The empty file exists now; from here on every failure removes it.
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    bool written = false;
    if (h != INVALID_HANDLE_VALUE) {
        DWORD done = 0;
        // A short write, as on a full disk, counts as a failure.
        written = WriteFile(h, data, length, &done, nullptr) && done == length;
        // The file was opened without sharing, so it must be closed before GDI can read it.
        CloseHandle(h);
    }
    // FR_PRIVATE keeps the font to this process. Removal needs the same path and flag, hence the
    // stored path.
    if (written && m_addFile(path, FR_PRIVATE, nullptr) > 0) {
        m_fontFiles.emplace_back(path);
        return true;
    }
    DeleteFileW(path);
    return false;
}

bool FontInstaller::AddFontMemory(const BYTE* data, DWORD length)
{
    if (!m_addMemory)
        return false;
    DWORD fonts = 0;
    HANDLE h = m_addMemory(const_cast<BYTE*>(data), length, nullptr, &fonts);
    if (!h)
        return false;
    // A handle that brought no fonts is given back at once and not counted as installed.
    if (fonts == 0) {
        if (m_removeMemory)
            m_removeMemory(h);
        return false;
    }
    m_memoryFonts.push_back(h);
    return true;
}

void FontInstaller::RemoveFonts()
{
    if (m_removeMemory) {
        for (HANDLE h : m_memoryFonts)
            m_removeMemory(h);
        m_memoryFonts.clear();
    }
    if (m_removeFile) {
        for (const std::wstring& path : m_fontFiles) {
            // The font is withdrawn before its file is deleted, since GDI may hold the file while
            // it is in use. If deletion still fails, it is put off until the next restart.
            m_removeFile(path.c_str(), FR_PRIVATE, nullptr);
            if (!DeleteFileW(path.c_str()) && m_moveFile)
                m_moveFile(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
        m_fontFiles.clear();
    }
}

UINT CodePageOfCharset(UINT charset)
{
    // These two are code pages already, not GDI character sets, and pass through unchanged.
    if (charset == CP_UTF8 || charset == CP_UTF7)
        return charset;
    CHARSETINFO info = {};
    // With TCI_SRCCHARSET the first argument carries the value itself in the pointer, not the
    // address of a variable.
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<DWORD_PTR>(charset)), &info, TCI_SRCCHARSET))
        return CP_ACP;
    return info.ciACP;
}

CStringA RecodeNarrowText(const CStringA& text, UINT sourceCharset, UINT targetCharset)
{
    const int length = text.GetLength();
    if (length == 0)
        return CStringA();
    std::unique_ptr<WCHAR[]> wide(new (std::nothrow) WCHAR[size_t(length) + 1]());
    // Both buffers are zeroed and have one element to spare, which terminates the text. If the
    // first conversion fails, the result is an empty string.
    std::unique_ptr<char[]> narrow(new (std::nothrow) char[size_t(length) * 6 + 1]());
    if (!wide || !narrow)
        return CStringA();
    int n = MultiByteToWideChar(CodePageOfCharset(sourceCharset), 0, text, length, wide.get(), length);
    if (n > 0)
        WideCharToMultiByte(CodePageOfCharset(targetCharset), 0, wide.get(), n, narrow.get(), length * 6, nullptr,
                            nullptr);
    return CStringA(narrow.get());
}
