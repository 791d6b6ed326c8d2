// The media file held while it plays: renamed in its folder during playback,
// the player follows the new name at close, and its ".smi" subtitle with it.
#include "player/app/play_view.h"

#include "framework/system/folders.h"

namespace {

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring WithSmi(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    const std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)
                                  ? path.substr(0, dot)
                                  : path;
    return stem + L".smi";
}

}  // namespace

void CPlayView::FollowRenamedMedia()
{
    if (m_mediaPath.empty() || !m_mediaFile.IsHeld() || m_mediaPath.rfind(L"\\\\", 0) == 0)
        return;
    const std::wstring now = m_mediaFile.GetCurrentPath();
    if (now.empty() || _wcsicmp(now.c_str(), m_mediaPath.c_str()) == 0)
        return;
    // A move to another folder (a delete into the recycle bin among them)
    // is not a rename: the player keeps the name it opened.
    if (_wcsicmp(FolderOf(now).c_str(), FolderOf(m_mediaPath).c_str()) != 0)
        return;
    const std::wstring oldSmi = WithSmi(m_mediaPath);
    const std::wstring newSmi = WithSmi(now);
    if (GetFileSize64(oldSmi.c_str()) > 0 && ::GetFileAttributesW(newSmi.c_str()) == INVALID_FILE_ATTRIBUTES)
        ::MoveFileW(oldSmi.c_str(), newSmi.c_str());
    m_mediaPath = now;
}
