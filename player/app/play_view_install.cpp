// "ls": a skin archive handed to the program is copied into the skins folder
// (asking before it replaces a different file of that name) and worn.
#include "player/app/play_view.h"

#include <cstring>
#include <cwchar>

#include "framework/files/media_hash.h"
#include "framework/system/elevation.h"
#include "framework/system/folders.h"
#include "framework/system/system_queries.h"
#include "platform/atl/atlbase.h"
#include "player/app/result_messages.h"

namespace {

constexpr int kMaxCopyPrefixes = 50;

// The outside file-copy object: its fifth method copies (source, target, 0).
const CLSID kFileCopierClass = {0x44054BC5, 0xBC83, 0x4B35, {0x9A, 0x01, 0x9C, 0x7A, 0x02, 0x14, 0xCA, 0xBB}};
const IID kFileCopierInterface = {0x3CE7AAD7, 0xC090, 0x47D8, {0x99, 0x91, 0x89, 0x05, 0xFB, 0x74, 0xB8, 0xC7}};
struct IFileCopier : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Reserved1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Copy(BSTR source, BSTR target, long flags) = 0;
};

bool WholeFileHash(const wchar_t* path, unsigned char digest[16])
{
    MD5Context context;
    MD5Init(&context);
    if (!HashFileRange(&context, path, 0, -1))
        return false;
    std::memcpy(digest, context.digest, 16);
    return true;
}

bool SameContent(const wchar_t* a, const wchar_t* b)
{
    unsigned char first[16], second[16];
    return WholeFileHash(a, first) && WholeFileHash(b, second) && std::memcmp(first, second, 16) == 0;
}

bool HasContent(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (data.nFileSizeHigh || data.nFileSizeLow);
}

std::wstring SingleBackslashes(std::wstring path)
{
    for (size_t at; (at = path.find(L"\\\\")) != std::wstring::npos;)
        path.erase(at, 1);
    return path;
}

}  // namespace

bool CPlayView::InstallSkinFile(const wchar_t* path)
{
    if (!path || !*path)
        return false;
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    std::wstring name = slash ? slash + 1 : path;
    // The name becomes a path inside the skins folder.
    if (!SkinManager::IsSafeSkinName(name.c_str()))
        return false;
    const std::wstring folder = m_skinManager.GetSkinsFolder();
    auto target = [&] { return SingleBackslashes(folder + L"\\" + name); };
    if (_wcsicmp(target().c_str(), path) != 0) {
        if (HasContent(target()) && !SameContent(path, target().c_str()) &&
            ShowResultMessage(kConfirmSkinFileExists) != kResultConfirmed) {
            for (int i = 0; i < kMaxCopyPrefixes && HasContent(target()); ++i)
                name = L"Copy " + name;
        }
        bool copied = false;
        if (IsUacEnabled()) {
            if (!m_fileCopier)
                CreateObjectMaybeElevated(kFileCopierClass, kFileCopierInterface,
                                          reinterpret_cast<void**>(&m_fileCopier));
            if (m_fileCopier) {
                CComBSTR source(path), destination(target().c_str());
                static_cast<IFileCopier*>(m_fileCopier)->Copy(source, destination, 0);
                copied = true;
            }
        }
        if (!copied)
            ::CopyFileW(path, target().c_str(), FALSE);
    }
    m_skinInstalled = m_skinManager.SetSkin(name.c_str()) ? 1 : 0;
    return m_skinInstalled != 0;
}
