#include "player/ui/controls/system_image_list.h"

#include <shellapi.h>

namespace {

// Shared by all instances; the UI thread alone creates and destroys them.
int g_instances = 0;
CImageList* g_small = nullptr;
CImageList* g_large = nullptr;

// The system list of the size, and the icon index of the path in it, by the
// path's extension alone.
HIMAGELIST QueryShell(const wchar_t* path, bool open, bool small, int* index)
{
    SHFILEINFOW info{};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES;
    if (small)
        flags |= SHGFI_SMALLICON;
    if (open)
        flags |= SHGFI_OPENICON;
    auto list = reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(path, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), flags));
    if (index)
        *index = info.iIcon;
    return list;
}

CImageList* AttachShellList(bool small)
{
    HIMAGELIST handle = QueryShell(L".txt", false, small, nullptr);
    auto* list = new CImageList;
    if (handle) {
        list->Attach(handle);
        list->SetBkColor(CLR_NONE);  // icons drawn transparently in any list
    }
    return list;
}

void ReleaseShellList(CImageList*& list)
{
    if (!list)
        return;
    list->Detach();  // the shell's, not ours
    delete list;
    list = nullptr;
}

}  // namespace

CSystemImageList::CSystemImageList()
{
    if (g_instances == 0) {
        g_small = AttachShellList(true);
        g_large = AttachShellList(false);
    }
    ++g_instances;
}

CSystemImageList::~CSystemImageList()
{
    if (g_instances-- == 1) {
        ReleaseShellList(g_large);
        ReleaseShellList(g_small);
    }
}

CImageList* CSystemImageList::GetImageList(bool small) const
{
    return small ? g_small : g_large;
}

int CSystemImageList::GetIconIndex(const wchar_t* path, bool open, bool small) const
{
    int index = 0;
    QueryShell(path, open, small, &index);
    return index;
}
