// The view's side of the subtitle exchange: one check per opened media, the
// notice that offers the service's subtitles or the upload of the user's,
// the search and upload commands, subtitle links and their downloads.
#include <cwctype>

#include "framework/files/media_hash.h"
#include "framework/shell/shell_helpers.h"
#include "framework/text/plain_text.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/play_view.h"
#include "player/app/result_messages.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_video_features.h"
#include "player/playback/player.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"
#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/request_fields.h"
#include "player/subtitles/web/service_address.h"
#include "player/subtitles/web/subtitle_upload_dialog.h"
#include "player/subtitles/web/work_thread.h"
#include "player/ui/controls/taskbar_notifier.h"
#include "player/web/member/saved_login.h"
#include "player/web/web_client.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

using namespace OvMMPlayer::SubtitleWeb;

namespace {

using OvMMPlayer::Option::kSubtitlePage;
// The two sharing switches on the subtitle page, read through SubtitleSharingOption: one for
// sending subtitles, one for receiving them.
constexpr int kSendValue = 31;
constexpr int kRecvValue = 32;
constexpr int kAlreadyExists = 3;
// Compared with the player's stop time: 59.9 is turned away, 60.0 is checked.
constexpr double kShortestChecked = 60.0;

// One row for each language group. LanguageWord returns a row's first word as the group's name and
// searches for all its words in a lower-cased name, so Latin entries must be lower case.
const wchar_t* const kLanguageGroups[4][5] = {
    {L"\uD55C\uAE00", L"\uD55C\uAD6D\uC5B4", L"\uD55C\uAD6D", L"korea", L"kor"},
    {L"\uC601\uC5B4", L"\uC601\uBB38", L"english", L"eng", L""},
    {L"\uC77C\uC5B4", L"\uC77C\uBCF8\uC5B4", L"\uC77C\uBCF8", L"japan", L"jp"},
    {L"\uC911\uAD6D\uC5B4", L"\uC911\uAD6D", L"\uC911\uBB38", L"chin", L"ch"},
};
const wchar_t kCombined[] = L"\uD1B5\uD569";
const wchar_t kOther[] = L"\uAE30\uD0C0";

// A separator after the last dot means the dot belongs to a folder: "C:\a.b\film" has no
// extension. Case doesn't matter, and an empty path gives false.
bool HasUploadableExtension(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos)
        return false;
    const std::wstring extension = Lower(path.substr(dot));
    return extension == L".smi" || extension == L".srt";
}

// The loaded subtitle file when the transform has languages of its own files.
std::wstring LoadedSubtitleFile(ovavf::ISubtitleControl* subtitles, int* languageCount)
{
    // The transform counts all its languages together, and group 2 is subtracted by comparison: 3
    // languages with 2 in that group leave one from elsewhere, while 2 and 2 leave none and the
    // result is empty.
    int count = 0, streams = 0;
    if (!subtitles || FAILED(subtitles->GetLanguageCount(&count)) ||
        FAILED(subtitles->GetGroupLanguageCount(2, &streams)) || count <= streams)
        return {};
    wchar_t name[MAX_PATH + 1] = {};
    if (FAILED(subtitles->GetFileName(name)) || !name[0])
        return {};
    if (languageCount)
        *languageCount = count;
    return name;
}

// The language word of the subtitle's SAMI and SubRip languages.
std::wstring LanguageWord(ovavf::ISubtitleControl* subtitles, int count)
{
    int found[4] = {};
    for (int i = 0; i < count; ++i) {
        LPWSTR raw = nullptr;
        if (FAILED(subtitles->GetLanguageName(i, &raw)) || !raw)
            continue;
        // The name is copied and lower-cased before the transform's string, which is ours to free,
        // is released.
        const std::wstring name = Lower(Trim(raw, L" "));
        ::CoTaskMemFree(raw);
        // The kind stands in the last brackets of the name: "english (.smi)" gives ".smi". Names
        // without brackets, or with another kind in them, are not counted.
        const size_t open = name.rfind(L'(');
        if (open == std::wstring::npos)
            continue;
        const std::wstring kind = Trim(Trim(name.substr(open), L"()"), L" ");
        if (kind != L".smi" && kind != L".srt")
            continue;
        for (int group = 0; group < 4; ++group) {
            bool match = false;
            // An empty word would be found in every name, so *keyword is tested first.
            for (const wchar_t* keyword : kLanguageGroups[group])
                if (*keyword && name.find(keyword) != std::wstring::npos)
                    match = true;
            if (match) {
                ++found[group];
                // A name counts for one group only, the first row that matches.
                break;
            }
        }
    }
    // Counts groups, not languages. found = {2, 1, 0, 0} makes two groups and gives the combined
    // word; {0, 3, 0, 0} makes one and gives the second row's first word; all zeros give the word
    // for other.
    int groups = 0, last = -1;
    for (int group = 0; group < 4; ++group)
        if (found[group]) {
            ++groups;
            last = group;
        }
    return groups >= 2 ? kCombined : groups == 1 ? kLanguageGroups[last][0] : kOther;
}

}  // namespace

// The cast gives null when the value is absent or not a bool, so callers test the pointer before
// reading it.
OvMMPlayer::Option::ValueBool* CPlayView::SubtitleSharingOption(bool send) const
{
    return dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        const_cast<OvMMPlayer::Option::Director&>(m_director).GetValue(kSubtitlePage, send ? kSendValue : kRecvValue));
}

// Computes the hash on first use and keeps it in m_mediaHash, which OnSubtitleDownloaded later
// compares with a finished download. An empty result isn't remembered as a failure; the next call
// tries again.
const std::wstring& CPlayView::EnsureMediaHash()
{
    if (m_mediaHash.empty() && !m_mediaPath.empty())
        m_mediaHash = MediaHashString(m_mediaPath.c_str());
    return m_mediaHash;
}

// The automatic check, guarded by m_webCheck so that it goes out once. It is handed to the worker,
// and the reply is handled in OnSubtitleCheckAnswer.
void CPlayView::SendSubtitleCheck()
{
    if (!m_webCheck)
        return;
    auto* send = SubtitleSharingOption(true);
    auto* recv = SubtitleSharingOption(false);
    // The check is dropped only when both switches are off; with one on, the answer can still lead
    // to a notice.
    if (send && recv && !send->Get() && !recv->Get()) {
        m_webCheck = 0;
        return;
    }
    std::wstring hash, path, subtitle, language;
    // The return value is ignored on purpose: it is false without a loaded subtitle, but such
    // media must still be asked about, since the service may have one to offer. Hash and path are
    // enough.
    GatherSubtitleInfo(hash, path, subtitle, language);
    if (hash.empty() || path.empty())
        return;
    m_subtitleFile = subtitle;
    if (m_subtitleWorker)
        m_subtitleWorker->RequestSubtitleCheck(hash, path, subtitle, language);
}

// Fills the four texts for a check and returns true only if all are present. A false result can
// leave some of them filled, which SendSubtitleCheck relies on.
bool CPlayView::GatherSubtitleInfo(std::wstring& hash, std::wstring& path, std::wstring& subtitle,
                                   std::wstring& language)
{
    // Leaves before m_webCheck is cleared, so audio-only or short media keeps its check pending.
    if (m_player && (m_player->IsAudioOnly() || m_player->GetStopTime() < kShortestChecked))
        return false;
    m_webCheck = 0;
    path = m_mediaPath;
    hash = EnsureMediaHash();
    if (hash.empty())
        return false;
    CComPtr<ovavf::ISubtitleControl> subtitles = OvMMPlayer::SubtitleControl();
    int count = 0;
    subtitle = LoadedSubtitleFile(subtitles, &count);
    if (!subtitle.empty())
        language = LanguageWord(subtitles, count);
    return !hash.empty() && !path.empty() && !subtitle.empty() && !language.empty();
}

// Turns the worker's answer into a notice. The third field is the subtitle's path: empty leads to
// the download offer, filled to the upload offer, each only if its sharing switch is on.
LRESULT CPlayView::OnSubtitleCheckAnswer(WPARAM wParam, LPARAM lParam)
{
    // Takes over the posted text, so this must happen before any early return.
    const std::wstring answer = TakeMessageText(wParam);
    const std::vector<std::wstring> fields = SplitFields(answer);
    // Field 2 is read below and the notice later uses fields up to 4, so a shorter answer is
    // ignored.
    if (fields.size() < 5)
        return 0;
    auto* send = SubtitleSharingOption(true);
    auto* recv = SubtitleSharingOption(false);
    if (fields[2].empty()) {
        if (lParam == 1 && recv && recv->Get())
            ShowSubtitleNotice(L"subtitle_down", answer, L"//subtitle_notifier/question_down");
    } else if (lParam == 0 && send && send->Get() && HasUploadableExtension(fields[2])) {
        ShowSubtitleNotice(L"subtitle_up", answer, L"//subtitle_notifier/question_up");
    }
    return 0;
}

// Keeps kind and answer in members, because the user's reaction arrives later in OnSubtitleNotice,
// which has only those to work from.
void CPlayView::ShowSubtitleNotice(const wchar_t* kind, const std::wstring& answer, const wchar_t* question)
{
    if (IsOverlayRunning())
        return;
    // The window is made on first use and moved into the member only when fully set up. If
    // creation or the skin fails, the member stays null and the next notice tries again.
    if (!m_subtitleNotifier) {
        auto notifier = std::make_unique<CTaskbarNotifier>();
        if (!notifier->Create(this) || !notifier->SetSkin(kNotifierSkinBitmap))
            return;
        notifier->SetTextFont(L"MS Shell Dlg", 90, 0, 4);
        notifier->SetTextColor(RGB(255, 255, 255), RGB(255, 255, 255));
        notifier->SetTextRect(CRect(10, 40, notifier->GetSkinWidth() - 10, notifier->GetSkinHeight() - 25));
        m_subtitleNotifier = std::move(notifier);
    }
    // The window is reused, so an earlier notice is hidden and its check box cleared before the
    // new question appears.
    m_subtitleNotifier->Hide();
    m_subtitleNotifier->CheckBox().SetCheck(false);
    m_noticeKind = kind;
    m_noticeData = answer;
    m_subtitleNotifier->Show(GetUiText(question), true, 200, 6000, 200, 5);
}

void CPlayView::HideSubtitleNotice()
{
    if (m_subtitleNotifier && m_subtitleNotifier->GetSafeHwnd())
        m_subtitleNotifier->Hide();
}

// Handles the user's reaction to the notice. wParam 1 concerns the check box, and with lParam 1 it
// switches off the sharing option that caused this notice; other values of wParam accept the
// offer.
LRESULT CPlayView::OnSubtitleNotice(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 1) {
        if (lParam != 1)
            return 0;
        // An upload notice switches off sending, any other kind receiving. The change is committed
        // only if Set reports success and the option has an owner.
        if (auto* option = SubtitleSharingOption(m_noticeKind == L"subtitle_up"))
            if (option->Set(false) && option->GetOwner())
                option->GetOwner()->CommitValue(option);
        return 0;
    }
    std::vector<std::wstring> fields = SplitFields(m_noticeData);
    // Pads to five fields so that the indexing below stays in range even when the stored text is
    // shorter.
    fields.resize(std::max<size_t>(fields.size(), 5));
    if (m_noticeKind == L"subtitle_down") {
        Pause();
        OpenSubtitleViewPage();
    } else if (m_noticeKind == L"subtitle_up") {
        Pause();
        // The stored order is media hash, media path, subtitle path, subtitle hash, language; the
        // dialog wants the two paths first.
        RunUploadDialog(fields[1], fields[2], fields[0], fields[3], fields[4]);
        Resume();
    }
    return 0;
}

void CPlayView::RunUploadDialog(const std::wstring& media, const std::wstring& subtitle, const std::wstring& hash,
                                const std::wstring& subtitleHash, const std::wstring& language)
{
    CSubtitleUploadDialog dialog;
    dialog.m_mediaPath = media.c_str();
    dialog.m_subtitlePath = subtitle.c_str();
    dialog.m_mediaHash = hash.c_str();
    dialog.m_subtitleHash = subtitleHash.c_str();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    LONGLONG size = 0;
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301. If the file can't be read, the size goes in as 0.
    if (::GetFileAttributesExW(media.c_str(), GetFileExInfoStandard, &data))
        size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    dialog.m_mediaSize.Format(L"%I64d", size);
    dialog.m_language = language.c_str();
    // The saved login goes into the dialog's form and nowhere else.
    try {
        dialog.m_memberId = OvMMPlayer::Web::GetSavedLoginId();
        dialog.m_memberPassword = OvMMPlayer::Web::GetSavedLoginPassword();
    } catch (const OvMMPlayer::Web::SavedLoginUnavailable&) {}
    // The callbacks hold this view, but the dialog is a local object and DoModal returns only once
    // it has closed, so they don't outlive the call.
    dialog.showResult = [this](int code, const wchar_t* text) { return ShowResultMessage(code, text); };
    dialog.pausePlayback = [this] { Pause(); };
    dialog.DoModal();
}

// The check made on command. It needs all four texts and asks the service directly instead of
// through the worker, so the caller waits for the reply.
void CPlayView::CheckSubtitleOnServer()
{
    std::wstring hash, path, subtitle, language;
    if (!GatherSubtitleInfo(hash, path, subtitle, language))
        return;
    const std::wstring subtitleHash = UpperFileHash(subtitle);
    if (subtitleHash.empty())
        return;
    std::wstring reply;
    if (!OvMMPlayer::Web::RequestSubtitleCheck(hash, subtitleHash, reply, nullptr))
        return;
    OvMMPlayer::Web::WebResult result(Trim(reply), OvMMPlayer::Web::kResultPath);
    // An OK result means the service already has the subtitle. The code "none", in any case, leads
    // to the upload offer; other codes end quietly.
    if (result.IsOk()) {
        ShowResultMessage(kAlreadyExists);
        return;
    }
    if (_wcsicmp(result.m_code.c_str(), L"none") != 0)
        return;
    // Fills the same two members as ShowSubtitleNotice, in the field order OnSubtitleNotice reads,
    // before the message is posted. No notice window is shown on this path.
    m_noticeKind = L"subtitle_up";
    m_noticeData = hash + L"\n" + path + L"\n" + subtitle + L"\n" + subtitleHash + L"\n" + language;
    PostMessage(kMsgNotifierEvent, 0, 0);
}

void CPlayView::OpenSubtitleViewPage()
{
    // The call also fills m_mediaHash, which the page address below is built from.
    if (!m_player || EnsureMediaHash().empty())
        return;
    const std::wstring page = OvMMPlayer::Web::SubtitleViewPage(m_mediaHash);
    if (page.empty())
        return;
    Pause();
    ::OpenURL(page.c_str());
}

// Returns true when the download was handed to the worker, not when it has finished; progress and
// result arrive in the two handlers below.
bool CPlayView::OpenSubtitleLink(const wchar_t* text)
{
    if (!m_subtitleWorker || m_mediaPath.empty() || !m_player || !text)
        return false;
    // Only a whole link of our scheme; nothing of it becomes a local path.
    const std::wstring link = Trim(text);
    // The 9 compared characters are the whole prefix, slashes included, in any case.
    if (!IsSubtitleLink(link) || _wcsnicmp(link.c_str(), L"xelods://", 9) != 0)
        return false;
    m_subtitleWorker->RequestSubtitleDownload(EnsureMediaHash(), m_mediaPath, link);
    return true;
}

// Shows either a percentage or a failure's text: wParam 40 without text ends in ".. 40%".
LRESULT CPlayView::OnSubtitleDownloadProgress(WPARAM wParam, LPARAM lParam)
{
    // A failure's text is posted to us and ours to free; progress carries none.
    const std::wstring status = TakeMessageText(static_cast<UINT_PTR>(lParam));
    CString text;
    const CString downloading = GetUiText(L"//downloading_subtitle");
    if (!status.empty())
        text.Format(L"%s.. %s", downloading.GetString(), status.c_str());
    else
        text.Format(L"%s.. %d%%", downloading.GetString(), static_cast<int>(wParam));
    ShowOsdMessage(text, 3000, true);
    return 0;
}

LRESULT CPlayView::OnSubtitleDownloaded(WPARAM wParam, LPARAM lParam)
{
    // Both texts are taken over before any test, so neither is lost on an early return.
    const std::wstring hash = TakeMessageText(wParam);
    const std::wstring path = TakeMessageText(static_cast<UINT_PTR>(lParam));
    // Another media may have been opened during the download; its hash differs and the subtitle is
    // dropped.
    if (hash.empty() || path.empty() || hash != m_mediaHash)
        return 0;
    if (HWND main = GetMainWindow())
        ::BringWindowToTop(main);
    const bool wasPaused = IsPaused();
    CComPtr<ovavf::ISubtitleControl> subtitles = OvMMPlayer::SubtitleControl();
    int count = 0, group1 = 0, group2 = 0;
    if (subtitles) {
        subtitles->GetLanguageCount(&count);
        subtitles->GetGroupLanguageCount(1, &group1);
        subtitles->GetGroupLanguageCount(2, &group2);
    }
    // Asks first if languages exist beyond groups 1 and 2: a count of 3 with one in each group
    // leaves one, so the question appears. With 2 and the same groups, loading goes ahead unasked.
    if (count > 0 && count > group1 + group2 && ShowResultMessage(kConfirmReloadSubtitle) != kResultConfirmed) {
        if (wasPaused)
            Resume();
        return 0;
    }
    if (subtitles && SUCCEEDED(subtitles->LoadSubtitleFile(CComBSTR(path.c_str())))) {
        m_playerHandler.SelectPreferredSubtitleLanguage();
        // Keeps the file name only: in "C:\subs\film.smi" the cut is at 7 and "film.smi" remains.
        // A path without separators is shown whole.
        const size_t cut = path.find_last_of(L"\\/");
        CString text;
        text.Format(L"%s%s : %s", GetUiText(L"//contextmenu/general/open/subtitle").GetString(),
                    GetUiText(L"//contextmenu/general/open").GetString(),
                    path.substr(cut == std::wstring::npos ? 0 : cut + 1).c_str());
        ShowOsdMessage(text, 3000, true);
        // count was read before loading, so the caption gets its mark only if there were no
        // languages until now, and a further download doesn't add it again.
        if (count == 0) {
            m_captionText += L" [" + GetUiText(L"//common/has_subtitle") + L"]";
            SetCaption(m_captionText);
        }
        SendSubtitleLanguages(subtitles, false);
    }
    if (wasPaused)
        Resume();
    return 0;
}

// Looks only at local state and asks no server. With no subtitle file loaded the name is empty and
// the extension test gives false.
bool CPlayView::HasUploadableSubtitle() const
{
    if (!m_player || m_player->IsAudioOnly())
        return false;
    CComPtr<ovavf::ISubtitleControl> subtitles = OvMMPlayer::SubtitleControl();
    return HasUploadableExtension(LoadedSubtitleFile(subtitles, nullptr));
}
