/*
 * Lists the skins found on disk and switches between them, leaving the loading itself to the
 * owner. Scan fills the name list that lookups by index and by name read, so indexes hold only
 * until the next scan. SetSkin needs no scan: it checks the name, builds the paths and asks the
 * owner to load. The worn name changes, and is stored, only after a load that succeeded.
 */
#include "player/ui/skin/skin_manager.h"

#include <windows.h>

#include <cwchar>

#include "framework/system/folder_names.h"
#include "framework/system/folders.h"

namespace {

bool IsArchiveName(const wchar_t* name)
{
    // The last dot decides: "Blue.v2.zip" is an archive, "Old.zip.bak" is not.
    const wchar_t* dot = std::wcsrchr(name, L'.');
    return dot && (_wcsicmp(dot, L".zip") == 0 || _wcsicmp(dot, L".xsf") == 0);
}

}  // namespace

std::wstring SkinManager::Absolute(const std::wstring& relative) const
{
    return m_root.empty() ? GetProgramFilePath(relative.c_str()) : m_root + L"\\" + relative;
}

int SkinManager::Scan()
{
    m_names.clear();
    const std::wstring folder = Absolute(GetFolderName());
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder without the skin document is left out, so it takes no index.
            if (IsSkinFolder((folder + L"\\" + name).c_str()))
                m_names.push_back(name);
        } else if (IsArchiveName(name.c_str())) {
            m_names.push_back(name);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return GetCount();
}

std::wstring SkinManager::GetSkinName(int index) const
{
    return index >= 0 && index < GetCount() ? m_names[index] : std::wstring();
}

int SkinManager::FindSkin(const wchar_t* name) const
{
    // Case is ignored here, while IsCurrentSkin compares exactly; a null name ends the loop at
    // once.
    for (int i = 0; name && i < GetCount(); ++i)
        if (_wcsicmp(m_names[i].c_str(), name) == 0)
            return i;
    return -1;
}

bool SkinManager::IsSkinFolder(const wchar_t* folder)
{
    const DWORD attributes = ::GetFileAttributesW((std::wstring(folder) + L"\\skin.xml").c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int SkinManager::GetCurrentIndex() const
{
    for (int i = 0; i < GetCount(); ++i)
        if (IsCurrentSkin(m_names[i].c_str()))
            return i;
    return -1;
}

bool SkinManager::IsSafeSkinName(const wchar_t* name)
{
    return IsNameInsideFolder(name);
}

bool SkinManager::Apply(const std::wstring& name)
{
    if (!m_owner || !IsSafeSkinName(name.c_str()))
        return false;
    const std::wstring path = Absolute(std::wstring(GetFolderName()) + L"\\" + name);
    const std::wstring fallback = Absolute(std::wstring(GetFolderName()) + L"\\default");
    // Both loaders get the same path, and the archive is tried only when the folder fails.
    return m_owner->LoadSkinFolder(path.c_str(), fallback.c_str()) ||
           m_owner->LoadSkinArchive(path.c_str(), fallback.c_str());
}

bool SkinManager::SetSkin(const wchar_t* name)
{
    // False also means "already worn", which SelectSkin answers with true before it gets here.
    if (!name || m_current == name || !Apply(name))
        return false;
    m_current = name;
    m_owner->StoreSkinName(name);
    return true;
}

bool SkinManager::SelectSkin(int index)
{
    const std::wstring name = GetSkinName(index);
    if (name.empty())
        return false;
    if (name == m_current)
        return true;
    return SetSkinIfNamed(name.c_str());
}

bool SkinManager::ReloadSkin()
{
    // Goes past SetSkin, which would refuse the name already worn.
    if (!Apply(m_current))
        return false;
    return m_owner->SetOptionsWindowSkin(GetCurrentSkinPath().c_str());
}
