/*
 * Runs a skinned popup whose widgets steer the player and mirror its state. LoadSkin fills the
 * existing window with named sections, and widget messages then arrive at OnWidgetNotify and
 * OnCheckChanged. Tabs, closing and the two volume sliders are dealt with here, while other ids go
 * on to the ControlBoxHandler. In the other direction, option values are shown on a skin load, on
 * opening and after a reset, volumes arrive by message and the repeat times by timer. CreatePanel
 * has to come before LoadSkin, and the handler exists only after the first successful load.
 */
#include "player/ui/control_box/control_box_dialog.h"

#include <cwchar>

#include "player/playback/handler_view.h"
#include "player/ui/mixer/audio_mixer.h"
#include "player/ui/skin/skin_loader.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/skin/skin_section_window.h"
#include "player/ui/widgets/xbutton.h"
#include "player/ui/widgets/xprogress.h"
#include "player/ui/widgets/xstatic.h"

using KW::Window::UI::XCheckButton;
using KW::Window::UI::XProgress;
using KW::Window::UI::XStatic;
using KW::Window::UI::XWindow;

namespace OvMMPlayer {

namespace {

constexpr UINT kRepeatMilliseconds = 500;
constexpr int kTabs = 4;
// Section and button share an index with the list below: 2 is client_subtitle here and
// menu_btn_subtitle there. Both lists must keep the same order and length.
const wchar_t* const kTabSections[kTabs] = {L"client_video", L"client_audio", L"client_subtitle", L"client_playback"};
const wchar_t* const kTabButtons[kTabs] = {L"menu_btn_video", L"menu_btn_audio", L"menu_btn_subtitle",
                                           L"menu_btn_playback"};

// Null for a missing section, a missing widget or one of another class. Callers test the result,
// so a skin may leave out any control.
template <class Widget>
Widget* WidgetOf(CSkinWnd* section, const wchar_t* id)
{
    return section ? dynamic_cast<Widget*>(section->FindWidget(id)) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CControlBoxDialog, CDialog)
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
    ON_MESSAGE(KW::Window::UI::kMsgWidgetNotify, OnWidgetNotify)
    ON_MESSAGE(KW::Window::UI::kMsgCheckChanged, OnCheckChanged)
    ON_MESSAGE(kMsgMixerVolumes, OnMixerVolumes)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CControlBoxDialog::CControlBoxDialog(HandlerView* owner, CWnd* parent, Option::Director* director)
    : CDialog(kTemplateId, parent), m_owner(owner), m_parent(parent), m_director(director)
{}

// The window goes while this class is still whole, so its own OnDestroy gets to run and remove the
// sections. In the base destructor that would be too late.
CControlBoxDialog::~CControlBoxDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

// A second call finds the window and succeeds without making another.
bool CControlBoxDialog::CreatePanel()
{
    return m_hWnd || Create(kTemplateId, m_parent);
}

void CControlBoxDialog::ShowPanel(bool show)
{
    if (!m_hWnd)
        return;
    // Values changed elsewhere meanwhile (the options window, keys) show.
    if (show)
        ShowOptionValues();
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CControlBoxDialog::ShowOptionValues()
{
    if (!m_handler)
        return;
    // For each entry the four tab sections are searched in order and the first widget with its id
    // is used; the break leaves only the inner loop. Actions and resets pass through here as well,
    // and ShowValue ignores them.
    for (const auto& [id, entry] : m_handler->GetEntries())
        for (const wchar_t* name : kTabSections)
            if (XWindow* widget = WidgetOf<XWindow>(FindSkinSection(this, name), id.c_str())) {
                m_handler->ShowValue(entry, widget);
                break;
            }
}

bool CControlBoxDialog::IsPanelVisible() const
{
    return m_hWnd && ::IsWindowVisible(m_hWnd);
}

bool CControlBoxDialog::LoadSkin(const wchar_t* path, CUnzipper* archive)
{
    if (!m_hWnd || !LoadSkinXml(path ? path : L"", L"control_pannel", this, archive))
        return false;
    const bool mixer = m_owner != nullptr;
    // Without an owner there is no mixer to ask and both sliders get -1.
    SetVolumeSliders(mixer ? m_owner->GetMixerVolume(AudioMixer::kSpeakers) : -1,
                     mixer ? m_owner->GetMixerVolume(AudioMixer::kWaveOut) : -1);
    // Made once and kept when another skin is loaded; the handler works with ids and holds no
    // widgets.
    if (!m_handler)
        m_handler = std::make_unique<ControlBoxHandler>(m_director);
    // The equalizer controls start disabled, as for an unchecked box. This has to precede
    // ShowOptionValues: a check set there and reported to OnCheckChanged enables them, and a later
    // call here would disable them again.
    m_handler->OnCheckState(m_owner, FindSkinSection(this, L"client_audio"), L"client_audio_eq_on", nullptr, false);
    ShowOptionValues();
    LayoutSkinSections(this);
    SelectTab(0);
    return true;
}

// Sections and buttons are all set from the index, so one section at most is visible and one
// button at most is checked, whatever the click did to the button before. A button that the skin
// lacks is skipped.
void CControlBoxDialog::SelectTab(int index)
{
    for (int tab = 0; tab < kTabs; ++tab)
        ShowSkinSection(this, kTabSections[tab], tab == index);
    CSkinWnd* menu = FindSkinSection(this, L"menu");
    for (int tab = 0; tab < kTabs; ++tab)
        if (auto* button = WidgetOf<XCheckButton>(menu, kTabButtons[tab]))
            button->SetCheck(tab == index);
}

CString CControlBoxDialog::FormatRepeatTime(int milliseconds)
{
    // The division drops the fraction. 3725999 ms gives 3725 s, so 1 hour, 125 / 60 = 2 minutes
    // and 5 seconds: "01:02:05".
    const int s = milliseconds / 1000;
    CString text;
    text.Format(L"%02d:%02d:%02d", s / 3600, (s % 3600) / 60, s % 60);
    return text;
}

BOOL CControlBoxDialog::PreTranslateMessage(MSG* msg)
{
    // The player's keys work while the panel has the focus.
    if (msg->message == WM_KEYDOWN && msg->wParam != VK_ESCAPE)
        if (HWND parent = ::GetParent(m_hWnd))
            return static_cast<BOOL>(::SendMessageW(parent, msg->message, msg->wParam, msg->lParam));
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CControlBoxDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    // The snapping sees each message first, and one that it answers never reaches the message map.
    if (MagneticWnd::FilterMessage(m_hWnd, message, wParam, lParam, &answer))
        return answer;
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CControlBoxDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    SetWindowText(L"Control Box");
    return TRUE;
}

KW::Window::UI::XStatic* CControlBoxDialog::GetRepeatText(bool end)
{
    // Looked up each time: a skin load destroys the sections, and a message
    // loop inside it (a script's error box) lets the timer run meanwhile.
    return WidgetOf<XStatic>(FindSkinSection(this, L"client_playback"),
                             end ? L"client_playback_repeat_stop" : L"client_playback_repeat_start");
}

void CControlBoxDialog::OnDestroy()
{
    // The sections are removed while the panel's window handle is still valid, ahead of the base
    // class.
    DestroySkinSections(this);
    CDialog::OnDestroy();
}

void CControlBoxDialog::OnLButtonDown(UINT, CPoint point)
{
    // A click on the bare panel is passed on as one on a title bar, which lets the user drag the
    // window by it.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CControlBoxDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    LayoutSkinSections(this);
}

LRESULT CControlBoxDialog::OnWidgetNotify(WPARAM, LPARAM lParam)
{
    // The number in the message counts as a widget only if OwnSkinWidget finds it for this panel;
    // otherwise the message is dropped.
    XWindow* widget = OwnSkinWidget(this, static_cast<UINT_PTR>(lParam));
    if (!widget)
        return 0;
    const CString& id = widget->GetId();
    for (int tab = 0; tab < kTabs; ++tab) {
        if (id.CompareNoCase(kTabButtons[tab]) == 0) {
            SelectTab(tab);
            return 0;
        }
    }
    if (id.CompareNoCase(L"sys_close") == 0) {
        // Closing only hides the window, so the skin, the chosen tab and the handler remain for
        // the next showing.
        ShowPanel(false);
        return 0;
    }
    const bool master = id.CompareNoCase(L"client_audio_vol_master") == 0;
    if (master || id.CompareNoCase(L"client_audio_vol_wave") == 0) {
        if (auto* slider = dynamic_cast<XProgress*>(widget); slider && m_owner)
            m_owner->SetMixerVolume(slider->GetPos(), master ? AudioMixer::kSpeakers : AudioMixer::kWaveOut);
        return 0;
    }
    if (m_handler) {
        m_handler->OnWidget(m_owner, id.GetString(), widget);
        // A reset button's value shows on its slider.
        if (const ControlBoxEntry* entry = m_handler->Find(id.GetString()); entry && entry->reset)
            ShowOptionValues();
    }
    return 0;
}

// The host window's text is the section's name, which leads back to the section object. Null when
// the widget has no host or no section bears that name.
CSkinWnd* CControlBoxDialog::SectionOf(XWindow* widget)
{
    HWND host = widget->GetHostHandle();
    if (!host)
        return nullptr;
    wchar_t name[256] = {};
    ::GetWindowTextW(host, name, 256);
    return FindSkinSection(this, name);
}

LRESULT CControlBoxDialog::OnCheckChanged(WPARAM state, LPARAM lParam)
{
    XWindow* widget = OwnSkinWidget(this, static_cast<UINT_PTR>(lParam));
    if (widget && m_handler)
        m_handler->OnCheckState(m_owner, SectionOf(widget), widget->GetId().GetString(), widget, state != 0);
    return 0;
}

void CControlBoxDialog::SetVolumeSliders(int master, int wave)
{
    CSkinWnd* audio = FindSkinSection(this, L"client_audio");
    if (auto* slider = WidgetOf<XProgress>(audio, L"client_audio_vol_master"))
        slider->SetPos(master);
    if (auto* slider = WidgetOf<XProgress>(audio, L"client_audio_vol_wave"))
        slider->SetPos(wave);
}

LRESULT CControlBoxDialog::OnMixerVolumes(WPARAM master, LPARAM wave)
{
    // The casts to int bring back a negative volume that was widened for the message.
    SetVolumeSliders(static_cast<int>(master), static_cast<int>(wave));
    return 0;
}

int CControlBoxDialog::OnCreate(LPCREATESTRUCT cs)
{
    if (CDialog::OnCreate(cs) == -1)
        return -1;
    // Set only after the base class has accepted the window. The timer also runs while the panel
    // is hidden and ends with the window.
    SetTimer(kRepeatTimer, kRepeatMilliseconds, nullptr);
    return 0;
}

BOOL CControlBoxDialog::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased, so Windows does not fill it before the skin is painted,
    // which would flicker.
    return TRUE;
}

void CControlBoxDialog::OnTimer(UINT_PTR id)
{
    if (id == kRepeatTimer && m_owner) {
        // False is the start of the repeat range and true its end, for the text and the point
        // alike.
        for (bool end : {false, true})
            if (XStatic* text = GetRepeatText(end))
                text->SetText(FormatRepeatTime(m_owner->GetRepeatPoint(end)));
    }
    CDialog::OnTimer(id);
}

}  // namespace OvMMPlayer
