/*
 * Puts the audio decoder rows and a run-time settings button on top of the base pane. The
 * constructor hands the row table to the base, OnInitDialog makes the button and then adds the
 * rows, and LayoutControls places the button beside the base's pool button. A click on it shows a
 * dialog that belongs to an option page, reached through the option Director.
 */
#include "player/dialogs/codecs/filter_audio_pane.h"

#include "framework/system/current_objects.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/graph/filter_codec_pool.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_handler.h"
#include "player/settings/page_index.h"

namespace {

using OvMMPlayer::Option::kSetAudioPage;

// Both id columns run consecutively over the eight rows, 38913 to 38920 and 39169 to 39176, so a
// new row needs ids clear of both ranges.
const FilterRowSpec kRows[] = {
    {L"MP3:", 38913, 39169, 0xFFFF, 0x2003},   {L"MPEG1:", 38914, 39170, 0xFFFF, 0x2001},
    {L"MPEG2:", 38915, 39171, 0xFFFF, 0x2002}, {L"AC3:", 38916, 39172, 0xFFFF, 0x2004},
    {L"DTS:", 38917, 39173, 0xFFFF, 0x2005},   {L"LPCM:", 38918, 39174, 0xFFFF, 0x2007},
    {L"AAC:", 38919, 39175, 0xFFFF, 0x2006},   {L"Vorbis:", 38920, 39176, 0xFFFF, 0x2008},
};

}  // namespace

CDlgFilterAudioCodecPane::CDlgFilterAudioCodecPane(CWnd* parent) : CDlgFilterPane(IDD_FILTER_AUDIO_PANE, parent)
{
    UseRows(2, kRows, static_cast<int>(std::size(kRows)));
}

int CDlgFilterAudioCodecPane::GetGroupBoxId()
{
    return IDC_FF_GROUP;
}

BOOL CDlgFilterAudioCodecPane::OnInitDialog()
{
    CDlgFilterPane::OnInitDialog();
    SetGroupTitle(GetUiText(L"//option/play/codecfilter/audio").GetString());
    // If Create fails, m_settings stays without a window; LayoutControls tests for that and skips
    // the button.
    if (m_settings.Create(GetUiText(L"//option/audio/misc/embedded").GetString(),
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 0, 200, 23), this,
                          kSettingsButton))
        UseDialogFont(m_settings);
    AddTableRows();
    return TRUE;
}

bool CDlgFilterAudioCodecPane::OnRowCreated(CComboBox* combo)
{
    // Without a pool the row is refused before FillRowCombo is tried.
    return GetFilterCodecPool() && FillRowCombo(combo);
}

void CDlgFilterAudioCodecPane::OnAudioSettings()
{
    OvMMPlayer::Option::Director* director = GetOptionDirector();
    // Each link may be null and passes null on, so a missing Director, page or handler, or a
    // handler window that is no CDialog, makes the click do nothing.
    OvMMPlayer::Option::Page* page = director ? director->GetPage(kSetAudioPage) : nullptr;
    OvMMPlayer::Option::PageHandler* handler = page ? page->GetHandler() : nullptr;
    auto* dialog = handler ? dynamic_cast<CDialog*>(handler->AsWnd()) : nullptr;
    if (dialog)
        runModal(*dialog);
}

BOOL CDlgFilterAudioCodecPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kSettingsButton && HIWORD(wParam) == BN_CLICKED) {
        OnAudioSettings();
        return TRUE;
    }
    return CDlgFilterPane::OnCommand(wParam, lParam);
}

void CDlgFilterAudioCodecPane::LayoutControls()
{
    // The base goes first, because the button takes its top, height and right edge from the pool
    // button.
    CDlgFilterPane::LayoutControls();
    CButton* pool = GetPoolButton();
    if (!pool || !m_settings.GetSafeHwnd())
        return;
    CString text;
    m_settings.GetWindowText(text);
    const int width = MeasureText(&m_settings, text.GetString(), 200) + 3;
    CRect at;
    pool->GetWindowRect(&at);
    ScreenToClient(&at);
    // With a width of 93 and the pool button at x 300, the button runs from 202 to 295, which
    // leaves a gap of 5.
    m_settings.MoveWindow(at.left - 5 - width, at.top, width, at.Height());
}
