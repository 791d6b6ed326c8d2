// The view's periodic work: the cursor, the position widgets and the stop
// time, the play sections, the paused repaint, the clock and the overlay's
// position report.
#include "player/app/play_view.h"

#include "framework/files/path_parts.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "framework/ui/time_text.h"
#include "player/app/input_codes.h"
#include "player/app/position_texts.h"
#include "player/app/view_options.h"
#include "player/graph/filter_director.h"
#include "player/playback/dvd_player.h"
#include "player/playback/player.h"
#include "player/playback/swf_player.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_skip.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Option::GetOptionValue;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::PagePlay;

namespace {

using OvMMPlayer::Option::kPlayPage;
using OvMMPlayer::Option::kSkipPage;
constexpr UINT kCursorHideMs = 2000;
constexpr DWORD kClockQuietMs = 2000;
constexpr const wchar_t* kDefaultClockFormat = L"[%TIME%] - %SRCNAME%";

std::wstring Text(const wchar_t* path)
{
    return Singleton<LanguageText>::Instance()->GetText(path);
}

CComQIPtr<IMediaPosition, &IID_IMediaPosition> GraphPosition()
{
    return CComQIPtr<IMediaPosition, &IID_IMediaPosition>(Singleton<FilterDirector>::Instance()->GetGraph().p);
}

// Discs and flash movies seek by their own means; every other player
// through its graph, which says whether its source can.
bool CanSeek(OvMMPlayer::Player::Player* player)
{
    if (player->IsTypeOf(OvMMPlayer::Player::DVDPlayer::TypeId()) ||
        player->IsTypeOf(OvMMPlayer::Player::SWFPlayer::TypeId()))
        return true;
    CComQIPtr<IMediaSeeking, &IID_IMediaSeeking> seeking(Singleton<FilterDirector>::Instance()->GetGraph().p);
    DWORD caps = 0;
    return seeking && SUCCEEDED(seeking->GetCapabilities(&caps)) && (caps & AM_SEEKING_CanSeekAbsolute);
}

}  // namespace

void CPlayView::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerCursor: ShowMouseCursor(false); break;
    case kTimerPosition:
        UpdateTimeStatus();
        CheckPlaySections();
        RefreshPausedVideo(false);
        if (m_player)
            UpdateSubtitlePicture();
        break;
    case kTimerPausedRepaint: RefreshPausedVideo(false); break;
    case kTimerClock:
        UpdateClock();
        SendSubtitleCheck();
        break;
    case kTimerSections: HideRevealedSections(); break;
    case kTimerOsdMessage: EndLogoMessage(); break;
    case kTimerSingleClick:
        KillTimer(kTimerSingleClick);
        m_inputCode |= kInputLeftClick;
        DispatchInput(false);
        m_lastClickPoint = CPoint(0, 0);
        m_lastClickTick = 0;
        break;
    case kTimerDelayedSeek: {
        // An open builds the next player meanwhile: tried again afterwards.
        if (IsLoading())
            break;
        ScopedLock guard(m_lock);
        if (!m_player || SUCCEEDED(m_player->Seek(m_delayedSeekPosition)))
            KillTimer(kTimerDelayedSeek);
        break;
    }
    default: break;
    }
    if (id == kTimerClock)
        SendPositionToOverlay();
    Default();
}

void CPlayView::ShowMouseCursor(bool force)
{
    if (m_hWnd)
        KillTimer(kTimerCursor);
    bool show = force || m_cursorForced;
    if (!show) {
        POINT at{};
        ::GetCursorPos(&at);
        const HWND under = ::WindowFromPoint(at);
        const HWND videoWindow = m_player ? m_player->GetVideoWindow() : nullptr;
        show = under != m_hWnd && under != m_renderWnd.m_hWnd && (!videoWindow || under != videoWindow) &&
               (!m_videoWindow || under != m_videoWindow);
    }
    if (!show) {
        int count = ::ShowCursor(FALSE);
        while (count >= 0)
            count = ::ShowCursor(FALSE);
        m_cursorShowCount = count;
        return;
    }
    int count = ::ShowCursor(TRUE);
    while (count > 1)
        count = ::ShowCursor(FALSE);
    while (count <= 0)
        count = ::ShowCursor(TRUE);
    m_cursorShowCount = count;
    if (m_hWnd && OptionOn(kPlayPage, PagePlay::kHideCursor))
        SetTimer(kTimerCursor, kCursorHideMs, nullptr);
}

void CPlayView::UpdateTimeStatus()
{
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player) {
        if (m_seekSlider)
            m_seekSlider->SetEnabled(false);
        return;
    }
    const int duration = static_cast<int>(m_player->GetDuration());
    const int position = static_cast<int>(m_player->GetPosition());
    const int stop = static_cast<int>(m_player->GetStopTime());
    if (m_seekSlider) {
        if (stop <= 0 || !CanSeek(m_player)) {
            m_seekSlider->SetEnabled(false);
        } else {
            if (duration > 0 && m_seekSlider->GetRange() != duration)
                m_seekSlider->SetRange(duration);  // repaints
            m_seekSlider->SetPos(position);
            m_seekSlider->SetSecondPos(stop);
            m_seekSlider->SetEnabled(true);
        }
    }
    if (duration > 0 && stop != duration && stop > 0 && position >= stop) {
        m_playerHandler.OnPlaybackEnded();
        PostMessage(kMsgMediaEnded, 1, 0);
        return;
    }
    if (m_timeStatus)
        m_timeStatus->SetText(FormatTimeStatus(position, stop), true);
}

void CPlayView::CheckPlaySections()
{
    // A player an open is still building has no graph to ask.
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player)
        return;
    CComQIPtr<IMediaPosition, &IID_IMediaPosition> position = GraphPosition();
    if (!position)
        return;
    int start = m_sectionStart;
    bool moved = KeepPositionInSection(m_sectionStart, m_sectionEnd, position);
    if (!moved) {
        start = m_subSectionStart;
        moved = KeepPositionInSection(m_subSectionStart, m_subSectionEnd, position);
    }
    if (moved)
        ShowOsdText(L"%s %s: %s", Text(L"//common/playback/section_repeat").c_str(),
                    Text(L"//common/playback/start").c_str(), FormatSectionStart(start).GetString());

    bool reachedEnd = false;
    int target = 0;
    auto* page = dynamic_cast<OvMMPlayer::Option::PageSkip*>(m_director.GetPage(kSkipPage));
    const bool skipped = CheckSkipSections(*this, page, position, &reachedEnd, &target);
    if (skipped || (reachedEnd && target == 0)) {
        // A range names its own end; the fixed skips their opening or closing time.
        const wchar_t* label = target != 0 ? L"//option/play/skip/setting/custom/use"
                               : skipped   ? L"//option/play/skip/setting/opening/use"
                                           : L"//option/play/skip/setting/close/use";
        CString duration;
        if (FormatDuration(target != 0 ? target : skipped ? m_openingEnd : m_closingStart, duration))
            ShowOsdText(L"%s : %s", Text(label).c_str(), duration.GetString());
    }
    if (reachedEnd) {
        m_playerHandler.OnPlaybackEnded();
        PostMessage(kMsgMediaEnded, 1, 0);
    }
}

void CPlayView::UpdateClock()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    if (m_clock) {
        CString text;
        text.Format(L"%02d:%02d:%02d", now.wHour, now.wMinute, now.wSecond);
        m_clock->SetText(text, true);
    }
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player || ::GetTickCount() - m_osdClockTick <= kClockQuietMs)
        return;
    if (!OptionOn(0, PageGeneral::kShowClock)) {
        ShowOsdMessage(L" ", 1000, false);
        return;
    }
    CString format = kDefaultClockFormat;
    if (auto* value =
            dynamic_cast<OvMMPlayer::Option::ValueString*>(GetOptionValue(0, PageGeneral::kShowClockTimeFormat));
        value && !value->Get().IsEmpty())
        format = value->Get();
    ShowOsdMessage(ExpandClockTemplate(format, now, FileNameOf(m_mediaPath).c_str(), m_player->GetPosition(),
                                       m_player->GetDuration()),
                   3000, false);
}

void CPlayView::HideRevealedSections()
{
    if (m_screenMode < 2 || m_screenMode > 5)
        return;
    POINT at{};
    ::GetCursorPos(&at);
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(at))
        return;
    ShowSkinSections(this, false);
    KillTimer(kTimerSections);
    if (m_player)
        m_player->SetOverlayRect(RECT{});
}

void CPlayView::SendPositionToOverlay()
{
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player || !IsOverlayRunning())
        return;
    SendOverlayMessage(GetOverlayServer(), L"<position start='%d' stop='%d' current='%d' duration='%d'/>", 0,
                       static_cast<int>(m_player->GetStopTime()), static_cast<int>(m_player->GetPosition()),
                       static_cast<int>(m_player->GetDuration()));
}

void CPlayView::RefreshPausedVideo(bool allowFlicker)
{
    ScopedLock guard(m_lock);
    if (IsLoading() || !m_player || m_player->GetState() != OvMMPlayer::Player::kStatePaused)
        return;
    if (m_player->HasVideoDisplayControl()) {
        m_player->RepaintVideo();
    } else if (allowFlicker) {
        m_player->SetVideoVisible(false);
        m_player->SetVideoVisible(true);
    }
}

CString CPlayView::FormatPlayPosition(bool withPercent) const
{
    ScopedLock guard(m_lock);
    // A player still being built on the loading thread is not asked.
    return OvMMPlayer::PlayPositionText(IsLoading() ? nullptr : m_player, withPercent);
}

void CPlayView::SetSkipSetting(SkipSetting which, int value)
{
    switch (which) {
    case kSkipOn: m_skipEnabled = value != 0; break;
    case kSkipOpening: m_skipOpening = value != 0; break;
    case kSkipOpeningSeconds: m_openingEnd = value; break;
    case kSkipClosing: m_skipClosing = value != 0; break;
    case kSkipClosingSeconds: m_closingStart = value; break;
    }
}
