/*
 * Runs the options window from one slot per tree item, which pairs a page dialog with its button.
 * The constructor makes the page objects, while their windows wait for EnsurePageWindow, so
 * handlers can be bound to the option tree before anything is on screen. Buttons and Ctrl+Tab both
 * end in SelectPage, which swaps the visible page and notifies the handlers. Closing only hides
 * the window, so the pages and the current item survive until it is shown again. Restore, import
 * and export reach the values through GetDirector and do nothing without one.
 */
#include "player/dialogs/settings/settings_frame.h"

#include <string>

#include "framework/files/files.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/menu.h"
#include "player/app/play_view.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/dialogs/settings/settings_file_import.h"
#include "player/dialogs/settings/settings_frame_pages.h"
#include "player/dialogs/settings/setup_wizard.h"
#include "player/library/media_history.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/settings_file.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::Director;
using OvMMPlayer::Option::Page;
using OvMMPlayer::Option::PageHandler;

namespace {

// Indexed by tree item, as are kButtons and the cases of CreateSettingPageDialog. The three must
// keep the same order: item 2 is page 12, the subtitle button and the subtitle dialog.
constexpr int kPages[CDlgSettingFrame::kTreeItemCount] = {0, 4, 12, 14, 16, 19, 20};
constexpr int kButtons[CDlgSettingFrame::kTreeItemCount] = {IDC_FRAME_GENERAL, IDC_FRAME_PLAY,  IDC_FRAME_SUBTITLE,
                                                            IDC_FRAME_VIDEO,   IDC_FRAME_AUDIO, IDC_FRAME_DEVICE,
                                                            IDC_FRAME_ASSOCIATE};
const wchar_t kSettingsFilter[] = L"VazPlayer Save Files(*.xfg)|*.xfg|All Files(*.*)|*.*||";


// RunFileDialogInFolder hands back an untyped pointer. The window has more than one base class, so
// the pointer must have been passed as a CDlgSettingFrame* for this cast to give the right
// address.
bool ExportTo(void* frame, const wchar_t* path)
{
    return static_cast<CDlgSettingFrame*>(frame)->ExportSettings(path);
}
bool ImportFrom(void* frame, const wchar_t* path)
{
    return static_cast<CDlgSettingFrame*>(frame)->ImportSettings(path);
}

}  // namespace

// The header only declares this type. The array's unique_ptr needs the full definition to delete
// it, which is why the constructor and destructor live in this file.
struct CDlgSettingFrame::PageSlot {
    SettingPageDialog page;
    CButton button;
};

// The Device button has an entry of its own besides the range, so it reaches OnPageButton wherever
// its identifier lies.
BEGIN_MESSAGE_MAP(CDlgSettingFrame, OvMMPlayer::CfgSkinDlg)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FRAME_GENERAL, IDC_FRAME_ASSOCIATE, OnPageButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FRAME_DEVICE, IDC_FRAME_DEVICE, OnPageButton)
    ON_BN_CLICKED(IDC_FRAME_DEFAULT, OnToDefault)
    ON_BN_CLICKED(IDC_FRAME_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_FRAME_EXPORT, OnExport)
    ON_BN_CLICKED(IDC_FRAME_IMPORT, OnImport)
    ON_BN_CLICKED(IDC_FRAME_WIZARD, OnRunWizard)
END_MESSAGE_MAP()

CDlgSettingFrame::CDlgSettingFrame(CPlayView* view)
    : CfgSkinDlg(L"frame", IDD_SETTING_FRAME, view), m_view(view), m_slots(new PageSlot[kTreeItemCount])
{
    // Only the C++ objects are made here. GetPageHandler therefore works before Create, while
    // GetPageDialog still returns null.
    for (int item = 0; item < kTreeItemCount; ++item)
        m_slots[item].page = CreateSettingPageDialog(item, this);
}

CDlgSettingFrame::~CDlgSettingFrame()
{
    // The page windows are children: they go before the objects do.
    if (m_hWnd)
        DestroyWindow();
}

int CDlgSettingFrame::PageTypeOfTreeItem(int item)
{
    return item >= 0 && item < kTreeItemCount ? kPages[item] : 21;
}

PageHandler* CDlgSettingFrame::GetPageHandler(int pageIndex)
{
    // Searches by page number, not by tree item. A sub page such as 5 is not in the table and
    // gives null.
    for (int item = 0; item < kTreeItemCount; ++item)
        if (kPages[item] == pageIndex)
            return m_slots[item].page.handler;
    return nullptr;
}

Director* CDlgSettingFrame::GetDirector() const
{
    // Can be null, so callers have to test the result before they use it.
    return m_page ? m_page->GetDirector() : nullptr;
}

BOOL CDlgSettingFrame::Create(CWnd* parent)
{
    return CDialog::Create(IDD_SETTING_FRAME, parent);
}

BOOL CDlgSettingFrame::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    // The buttons must be attached before SetButtonCheck below, which silently skips a button that
    // has no window.
    for (int item = 0; item < kTreeItemCount; ++item)
        m_slots[item].button.SubclassDlgItem(kButtons[item], this);
    ApplyTexts();
    // Matches the initial m_currentTreeItem of 0. No page window is made yet; that is left to
    // ShowCurrentPage or SelectPage.
    SetButtonCheck(0, true);
    if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    return TRUE;
}

bool CDlgSettingFrame::EnsurePageWindow(int item)
{
    // The range test comes first because it protects the slot access after it.
    if (item < 0 || item >= kTreeItemCount || !m_slots[item].page.dialog)
        return false;
    CDialog* dialog = m_slots[item].page.dialog.get();
    // A page window is made once and then reused, so its controls keep their state between visits.
    if (dialog->GetSafeHwnd())
        return true;
    HWND placeholder = m_hWnd ? ::GetDlgItem(m_hWnd, IDC_FRAME_PLACEHOLDER) : nullptr;
    if (!placeholder)
        return false;
    RECT at;
    ::GetWindowRect(placeholder, &at);
    // GetWindowRect gives screen coordinates, but a child window is positioned relative to its
    // parent's client area.
    ScreenToClient(&at);
    if (!dialog->Create(m_slots[item].page.templateId, this))
        return false;
    // Only the top left corner comes from the placeholder. The size stays as the page's template
    // made it.
    dialog->SetWindowPos(nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    return true;
}

CDialog* CDlgSettingFrame::GetPageDialog(int item)
{
    return EnsurePageWindow(item) ? m_slots[item].page.dialog.get() : nullptr;
}

void CDlgSettingFrame::SetButtonCheck(int item, bool checked)
{
    CButton& button = m_slots[item].button;
    if (!button.GetSafeHwnd())
        return;
    button.SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
    button.UpdateWindow();
}

int CDlgSettingFrame::SelectPage(int item)
{
    // The new page is made before the old one is touched, so a failure leaves the current page,
    // its button and m_currentTreeItem as they were.
    if (!EnsurePageWindow(item))
        return 0;
    if (item == m_currentTreeItem) {
        // A pushed-in button unchecks itself when clicked again.
        SetButtonCheck(item, true);
        return 1;
    }
    // Stays null when the old item never had a window, as on the first switch if item 0 was not
    // shown. In that case OnPageHidden is not called either.
    CDialog* previous = nullptr;
    SetButtonCheck(m_currentTreeItem, false);
    if (m_currentTreeItem >= 0 && m_currentTreeItem < kTreeItemCount) {
        SettingPageDialog& old = m_slots[m_currentTreeItem].page;
        if (old.dialog && old.dialog->GetSafeHwnd()) {
            previous = old.dialog.get();
            previous->ShowWindow(SW_HIDE);
            if (old.handler)
                old.handler->OnPageHidden();
        }
    }
    // Changed only after the old handler has been told, so during OnPageHidden GetCurrentTreeItem
    // still returns the old item, and during OnRefresh it returns the new one.
    m_currentTreeItem = item;
    SetButtonCheck(item, true);
    SettingPageDialog& now = m_slots[item].page;
    now.dialog->ShowWindow(SW_SHOW);
    if (now.handler)
        now.handler->OnRefresh();
    // Posted, not sent, so the page takes the focus after the click or key that led here has been
    // dealt with. The first parameter is the window losing the focus, as WM_SETFOCUS defines it.
    now.dialog->PostMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous ? previous->m_hWnd : nullptr), 0);
    return 1;
}

void CDlgSettingFrame::SelectRelativePage(int delta)
{
    // A step past an end wraps to the other end: 6 + 1 = 7 becomes 0, and 0 - 1 = -1 becomes 6.
    // Larger steps do not carry their remainder over.
    int item = m_currentTreeItem + delta;
    if (item < 0)
        item = kTreeItemCount - 1;
    else if (item >= kTreeItemCount)
        item = 0;
    SelectPage(item);
}

void CDlgSettingFrame::ShowCurrentPage()
{
    // Brings the last page back without calling handlers or changing button states, unlike
    // SelectPage. Success here also means that the dialog pointer used below is not null.
    if (!EnsurePageWindow(m_currentTreeItem))
        return;
    for (int item = 0; item < kTreeItemCount; ++item) {
        CDialog* dialog = m_slots[item].page.dialog.get();
        if (item != m_currentTreeItem && dialog && dialog->GetSafeHwnd())
            dialog->ShowWindow(SW_HIDE);
    }
    CDialog* current = m_slots[m_currentTreeItem].page.dialog.get();
    current->ShowWindow(SW_SHOW);
    current->UpdateWindow();
}

void CDlgSettingFrame::OnPageButton(UINT id)
{
    for (int item = 0; item < kTreeItemCount; ++item)
        if (kButtons[item] == static_cast<int>(id))
            SelectPage(item);
}

void CDlgSettingFrame::ApplyTexts()
{
    if (!m_hWnd)
        return;
    Director* director = GetDirector();
    for (int item = 0; item < kTreeItemCount; ++item) {
        // Without a director the page buttons keep their labels, but the command buttons below are
        // still labelled.
        Page* page = director ? director->GetPage(kPages[item]) : nullptr;
        if (!page)
            continue;
        CString name = page->GetName();
        // The lower-case page name is part of the text path, so a page named Play is looked up as
        // //option/play.
        name.MakeLower();
        const std::wstring text = GetUiText((L"//option/" + std::wstring(name.GetString())).c_str()).GetString();
        // A missing or empty text leaves the current label, which at first is the one from the
        // template.
        if (!text.empty())
            SetDlgItemText(kButtons[item], text.c_str());
    }
    const struct {
        int control;
        const wchar_t* path;
    } commands[] = {
        {IDC_FRAME_DEFAULT, L"//common/init"},     {IDC_FRAME_CLOSE, L"//common/close"},
        {IDC_FRAME_EXPORT, L"//common/save_conf"}, {IDC_FRAME_IMPORT, L"//common/read_conf"},
        {IDC_FRAME_WIZARD, L"//common/setting_wiz"},
    };
    for (const auto& c : commands) {
        const std::wstring text = GetUiText(c.path).GetString();
        if (::GetDlgItem(m_hWnd, c.control) && !text.empty())
            SetDlgItemText(c.control, text.c_str());
    }
}

void CDlgSettingFrame::OnTextsApplied()
{
    if (m_hWnd)
        SetWindowText(GetUiText(L"//option").GetString());
    ApplyTexts();
}

bool CDlgSettingFrame::SetSkin(const wchar_t* skinPath)
{
    Singleton<SkinDialogRegistry>::Instance()->SetSkin(skinPath, m_hWnd != nullptr);
    return true;
}

bool CDlgSettingFrame::ApplySkin(const wchar_t* skinPath)
{
    CfgSkinDlg::ApplySkin(skinPath);
    // Written after the base class has applied the skin, so the title set here is the one that
    // stays.
    if (m_hWnd)
        SetWindowText(GetUiText(L"//option").GetString());
    return true;
}

BOOL CDlgSettingFrame::PreTranslateMessage(MSG* msg)
{
    // A Tab key press is consumed here in any case. With Ctrl it changes the page; otherwise the
    // current page gets it for its own control navigation, even when the focus is on a button of
    // the frame.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        // GetKeyState returns a negative value while the key is down.
        if (::GetKeyState(VK_CONTROL) < 0) {
            SelectRelativePage(::GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return TRUE;
        }
        if (CDialog* page = m_slots[m_currentTreeItem].page.dialog.get(); page && page->GetSafeHwnd())
            page->PreTranslateMessage(msg);
        return TRUE;
    }
    return CfgSkinDlg::PreTranslateMessage(msg);
}

void CDlgSettingFrame::OnCancel()
{
    // The base version is not called, as it would end the dialog. Hiding keeps the windows alive
    // for the next time.
    ShowWindow(SW_HIDE);
}

void CDlgSettingFrame::OnClose()
{
    // Item 6 is the associations page. SendMessage waits, so that page has handled the cancel
    // before the frame is hidden.
    if (m_currentTreeItem == 6) {
        if (CDialog* associate = m_slots[6].page.dialog.get(); associate && associate->GetSafeHwnd())
            associate->SendMessage(WM_COMMAND, IDCANCEL);
    }
    Director* director = GetDirector();
    auto* historyNum = director ? dynamic_cast<OvMMPlayer::Option::ValueInt*>(
                                      director->GetValue(4, OvMMPlayer::Option::PagePlay::kHistoryNum))
                                : nullptr;
    // A history length of 0 also empties the history already collected, but only on closing with
    // the button; OnCancel alone does not do this. The view is null when the window was built
    // without one.
    if (historyNum && historyNum->Get() == 0 && m_view)
        if (OvMMPlayer::MediaHistoryManager* history = m_view->GetPlayerHandler()->GetMediaHistory())
            history->ClearHistory();
    OnCancel();
}

void CDlgSettingFrame::RunRestoreCommand(int command)
{
    // Any command other than the two constants falls through without effect, including the 0 that
    // a dismissed menu returns.
    Director* director = GetDirector();
    if (!director)
        return;
    if (command == kRestorePage) {
        // Tree items and page numbers differ: with item 1 current, page 4 is reset.
        if (Page* page = director->GetPage(PageTypeOfTreeItem(m_currentTreeItem)))
            page->ResetAll();
    } else if (command == kRestoreAll) {
        for (int i = 0; i < OvMMPlayer::Option::kPageCount; ++i)
            if (Page* page = director->GetPage(i))
                page->ResetAll();
    }
}

void CDlgSettingFrame::OnToDefault()
{
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendMenu(MF_STRING, kRestorePage, GetUiText(L"//contextmenu/general/option/restore/page").GetString());
    menu.AppendMenu(MF_STRING, kRestoreAll, GetUiText(L"//contextmenu/general/option/restore/all").GetString());
    POINT at;
    ::GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the chosen identifier instead of posting it as a command
    // message, so the result can go straight to RunRestoreCommand.
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu.m_hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, m_hWnd, nullptr));
    RunRestoreCommand(command);
}

void CDlgSettingFrame::OnExport()
{
    RunFileDialogInFolder(false, L"VazPlayer", kSettingsFilter, L"xfg", ExportTo, this);
}

void CDlgSettingFrame::OnImport()
{
    RunFileDialogInFolder(true, L"VazPlayer", kSettingsFilter, L"xfg", ImportFrom, this);
}

void CDlgSettingFrame::OnRunWizard()
{
    RunSetupWizard();
}

bool CDlgSettingFrame::ImportSettings(const wchar_t* path)
{
    Director* director = GetDirector();
    // Goes through the checked import, so a file chosen in the dialog has its plug-in folder
    // tested too.
    return director && ImportSettingsChecked(*director, path);
}

bool CDlgSettingFrame::ExportSettings(const wchar_t* path)
{
    Director* director = GetDirector();
    return director && OvMMPlayer::Option::ExportSettingsFile(*director, path);
}
