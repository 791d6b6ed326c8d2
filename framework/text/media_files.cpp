#include "framework/text/media_files.h"

#include "framework/text/file_types.h"
#include "framework/text/ui_text.h"

#include <algorithm>
#include <atomic>

namespace {

CString ExtensionOf(const wchar_t* path)
{
    const CString p(path ? path : L"");
    const int dot = p.ReverseFind(L'.');
    const int slash = std::max(p.ReverseFind(L'\\'), p.ReverseFind(L'/'));
    return dot > slash ? p.Mid(dot) : CString();
}

CString MapKey(CString ext, bool stripDot)
{
    if (stripDot)
        ext.Trim(L'.');
    ext.MakeLower();
    return ext;
}

void DropTrailingSemicolon(CString& s)
{
    if (!s.IsEmpty() && s[s.GetLength() - 1] == L';')
        s = s.Left(s.GetLength() - 1);
}

PIDLIST_ABSOLUTE ShellBrowse(BROWSEINFOW* info)
{
    return SHBrowseForFolderW(info);
}

std::atomic<BrowseForFolderFn> g_browse{&ShellBrowse};

int CALLBACK SelectStartFolder(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

}  // namespace

bool IsMediaFile(const wchar_t* ext)
{
    if (!ext)
        return false;
    for (int row = 0; row < GetAssocExtensionCount(); ++row) {
        const CString e = GetAssocMediaExtension(row);
        if (!e.IsEmpty() && e.CompareNoCase(ext) == 0)
            return true;
    }
    return false;
}

bool IsSubtitleFile(const wchar_t* path)
{
    const CString ext = ExtensionOf(path);
    if (ext.IsEmpty())
        return false;
    for (int i = 0; i < GetSubtitleExtensionCount(); ++i)
        if (ext.CompareNoCase(GetSubtitleExtension(i)) == 0)
            return true;
    return false;
}

void FillExtensionMap(CMapStringToString& map, bool stripDot)
{
    map.RemoveAll();
    for (int row = 0; row < GetAssocExtensionCount(); ++row) {
        const CString e = GetAssocMediaExtension(row);
        if (!e.IsEmpty())
            map.SetAt(MapKey(e, stripDot), GetAssocDescription(row));
    }
}

void FillSubtitleExtensionMap(CMapStringToString& map, bool stripDot)
{
    map.RemoveAll();
    for (int i = 0; i < GetSubtitleExtensionCount(); ++i)
        map.SetAt(MapKey(GetSubtitleExtension(i), stripDot), CString());
}

void BuildMediaFileFilter(CString& filter)
{
    filter = GetUiText(L"//common/all_media_file") + L"|";
    const int count = GetAssocExtensionCount();
    for (int row = 0; row < count; ++row) {
        const CString e = GetAssocMediaExtension(row);
        if (!e.IsEmpty())
            filter += L"*" + e + L";";
    }
    DropTrailingSemicolon(filter);

    filter += L"|" + GetUiText(L"//common/video_file") + L"|";
    int row = 0;
    for (; row < count; ++row) {
        const CString e = GetAssocMediaExtension(row);
        if (e.IsEmpty())
            break;
        filter += L"*" + e + L";";
    }
    DropTrailingSemicolon(filter);

    filter += L"|" + GetUiText(L"//common/audio_file") + L"|";
    for (; row < count; ++row) {
        const CString e = GetAssocMediaExtension(row);
        if (!e.IsEmpty())
            filter += L"*" + e + L";";
    }
    DropTrailingSemicolon(filter);

    filter += L"|" + GetUiText(L"//common/all_file") + L"|*.*||";
}

void BuildSubtitleFileFilter(CString& filter)
{
    filter = GetUiText(L"//common/all_subtitle") + L" " + GetUiText(L"//common/file") + L"|";
    for (int i = 0; i < GetSubtitleExtensionCount(); ++i)
        filter += L"*" + GetSubtitleExtension(i) + L";";
    DropTrailingSemicolon(filter);
    filter += L"|" + GetUiText(L"//common/all_file") + L"|*.*||";
}

void SetBrowseForFolderFunction(BrowseForFolderFn fn)
{
    g_browse.store(fn ? fn : &ShellBrowse);
}

CString BrowseForFolder(HWND parent, const wchar_t* startFolder, UINT flags)
{
    IMalloc* malloc = nullptr;
    if (FAILED(SHGetMalloc(&malloc)) || !malloc)
        return CString();

    wchar_t display[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = parent;
    info.pszDisplayName = display;
    info.lpszTitle = L"Select Folder...";
    info.ulFlags = flags;
    info.lpfn = &SelectStartFolder;
    info.lParam = reinterpret_cast<LPARAM>(startFolder && *startFolder ? startFolder : nullptr);

    CString result;
    if (PIDLIST_ABSOLUTE item = g_browse.load()(&info)) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(item, path))
            result = path;
        malloc->Free(item);
    }
    malloc->Release();
    return result;
}
