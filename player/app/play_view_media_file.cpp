// The media file held while it plays: renamed in its folder during playback,
// the player follows the new name at close, and its ".smi" subtitle with it;
// and the caption that names it.
#include "player/app/play_view.h"

#include "framework/language/language_document.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"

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

CPlayView::SubtitleState CPlayView::ReadSubtitleState() const
{
    SubtitleState state;
    CComPtr<IUnknown> control = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetTransformControl();
    CComQIPtr<ovavf::ISubtitleControl, &ovavf::IID_ISubtitleControl> subtitles = control.p;
    if (!subtitles)
        return state;
    state.control = true;
    int languages = 0, pictureGroup = 0;
    subtitles->GetLanguageCount(&languages);
    subtitles->GetGroupLanguageCount(2, &pictureGroup);
    const int own = languages - pictureGroup;
    state.has = own > 0;
    wchar_t file[MAX_PATH + 1] = {};
    if (state.has && SUCCEEDED(subtitles->GetFileName(file)) && file[0]) {
        state.fromFile = true;
        state.file = file;
    }
    // The one language is the splitter's picture stream, which it does not offer.
    int kind = 0;
    if (own == 1 && SUCCEEDED(subtitles->GetLanguageKind(0, &kind)) && kind == 2 &&
        CountPictureSubtitleStreams() < 1)
        state.has = state.fromFile = false;
    return state;
}

CString CPlayView::ComposeCaption(const SubtitleState& subtitles) const
{
    CString caption;
    if (m_playList && m_playList->GetRowCount() > 1)
        caption.Format(L"[%d/%d] ", m_playList->GetCurrentRow() + 1, m_playList->GetRowCount());
    const size_t slash = m_mediaPath.find_last_of(L"\\/");
    caption += (slash == std::wstring::npos ? m_mediaPath : m_mediaPath.substr(slash + 1)).c_str();
    if (subtitles.has) {
        caption += L" [";
        caption += Singleton<LanguageText>::Instance()
                       ->GetText(subtitles.fromFile ? L"//common/has_subtitle" : L"//common/has_subtitle_self")
                       .c_str();
        caption += L"]";
    }
    return caption;
}

void CPlayView::UpdateTitle()
{
    if (m_mediaPath.empty()) {
        SetCaption(L"");
        return;
    }
    const SubtitleState subtitles = ReadSubtitleState();
    if (!subtitles.control)
        return;
    if (!subtitles.has) {
        m_webCheck = 0;
        m_subtitleFile.clear();
    }
    SetCaption(ComposeCaption(subtitles));
}
