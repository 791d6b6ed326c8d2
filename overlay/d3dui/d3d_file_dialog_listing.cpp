// The file dialog's folder listing: the search, the order, the cells.
#include "overlay/d3dui/d3d_file_dialog.h"

#include "overlay/d3dui/d3d_combo_box.h"
#include "overlay/d3dui/d3d_list_box.h"
#include "overlay/d3dui/d3d_list_view.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_sys_image_list.h"
#include "overlay/d3dui/d3dui_neighbours.h"
#include "overlay/d3dui/grouped_number.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwctype>
#include <map>

namespace {

enum : int {
    kNoLabelText = 0x200053A7, kNotReadyText = 0x200053C5, kDeniedText = 0x200053C6, kDriveErrorText = 0x200053C7,
    kFolderIcon = 8448, kParentIcon = 8449,
};

std::wstring DateText(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME s;
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &s))
        return {};
    wchar_t text[32];
    swprintf(text, ARRAYSIZE(text), L"%4d/%02d/%02d", s.wYear, s.wMonth, s.wDay);
    return text;
}

bool HasDriveLetter(const std::wstring& path)
{
    return path.size() >= 2 && path[1] == L':' && iswalpha(path[0]);
}

}  // namespace

std::wstring CombinePath(const std::wstring& folder, const std::wstring& name)
{
    wchar_t buffer[MAX_PATH] = {};
    if (!PathCombineW(buffer, folder.c_str(), name.c_str()))
        return {};
    return buffer;
}

bool CompareEntries(const FileEntry& a, const FileEntry& b)
{
    if (a.isFile != b.isFile)
        return !a.isFile;
    return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
}

bool D3DFileDialog::SelectFolder(const std::wstring& path)
{
    if (!combo_ || !HasDriveLetter(path) || !PathIsDirectoryW(path.c_str()))
        return false;
    std::wstring wanted = L"[" + path.substr(0, 1) + L":\\]";
    for (int i = 0; i < combo_->List()->GetCount(); ++i) {
        std::wstring item;
        if (combo_->GetItemText(i, &item) < 0 || item != wanted)
            continue;
        if (combo_->SetCurSel(i) == -1)
            return false;
        ShowVolumeLabel(path);
        ShowFolder(path);
        return true;
    }
    return false;
}

void D3DFileDialog::ShowVolumeLabel(const std::wstring& path)
{
    if (!volume_)
        return;
    std::wstring root = path.substr(0, 1) + L":\\";
    wchar_t name[261] = {}, system[261] = {};
    DWORD serial = 0, longest = 0, flags = 0;
    if (!GetVolumeInformationW(root.c_str(), name, ARRAYSIZE(name), &serial, &longest, &flags, system,
                               ARRAYSIZE(system))) {
        ShowDriveError(GetLastError());
        return;
    }
    volume_->SetText(name[0] ? name : D3DOverlayText(kNoLabelText).c_str());
}

void D3DFileDialog::ShowDriveError(DWORD error)
{
    int text = error == ERROR_NOT_READY ? kNotReadyText : error == ERROR_ACCESS_DENIED ? kDeniedText : kDriveErrorText;
    if (volume_)
        volume_->SetText(D3DOverlayText(text).c_str());
}

void D3DFileDialog::ShowFolder(const std::wstring& folder)
{
    if (!list_ || !folder_)
        return;
    list_->DeleteAllItems();
    entries_.clear();
    folder_->SetText(folder.c_str());
    // A drive's root already ends with the separator.
    std::wstring pattern = folder + (!folder.empty() && folder.back() == L'\\' ? L"*.*" : L"\\*.*");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        ShowDriveError(GetLastError());
        return;
    }
    do {
        std::wstring name = found.cFileName;
        FileEntry entry{CombinePath(folder, name), name, false, 0, found.ftLastWriteTime};
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != L".")
                entries_.push_back(std::move(entry));
        } else if (filter_(entry.path)) {
            entry.isFile = true;
            entry.size = (static_cast<UINT64>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
            entries_.push_back(std::move(entry));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    SortEntries();
    FillList();
    startFolder = folder;
}

void D3DFileDialog::SortEntries()
{
    std::stable_sort(entries_.begin(), entries_.end(), CompareEntries);
}

void D3DFileDialog::FillList()
{
    list_->DeleteAllItems();
    AcquireShellImageLists();
    int folderIcon = GetSpecialIconIndex(kFolderIcon), parentIcon = GetSpecialIconIndex(kParentIcon);
    std::map<std::wstring, int> iconOfExtension;  // one shell query per extension
    for (const FileEntry& entry : entries_) {
        std::wstring extension = entry.isFile ? PathFindExtensionW(entry.name.c_str()) : L"";
        int icon;
        if (!entry.isFile) {
            icon = entry.name == L".." ? parentIcon : folderIcon;
        } else {
            std::wstring key = extension;
            std::transform(key.begin(), key.end(), key.begin(), towlower);
            auto known = iconOfExtension.find(key);
            if (known == iconOfExtension.end())
                known = iconOfExtension.emplace(key, GetFileIconIndex(extension.c_str())).first;
            icon = known->second;
        }
        int row = list_->InsertItem(list_->GetItemCount(), entry.name.c_str(), icon);
        if (row < 0)
            continue;
        if (entry.isFile) {
            std::wstring upper = extension.empty() ? L"" : extension.substr(1);
            std::transform(upper.begin(), upper.end(), upper.begin(), towupper);
            list_->SetItemText(row, 1, upper.c_str());
            std::wstring size = FormatGroupedNumber(static_cast<int64_t>(entry.size / 1024)) + L"KB";
            list_->SetItemText(row, 2, size.c_str());
        } else {
            list_->SetItemText(row, 1, L"Dir");
            list_->SetItemText(row, 2, L" ");
        }
        list_->SetItemText(row, 3, DateText(entry.lastWrite).c_str());
    }
    ReleaseShellImageLists();
}
