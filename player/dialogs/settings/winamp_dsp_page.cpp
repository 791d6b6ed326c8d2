/*
 * Connects the plug-in folder, library list and module list to three page values and to the DSP
 * host behind the page. A choice is first written to its value and passed to Changed; the lists
 * are then refilled from what the host reports. The module list depends on the host's current
 * library, so the library has to be stored before the modules are read. Row 0 of the library list
 * means no plug-in, which puts library i on row i + 1.
 */
#include "player/dialogs/settings/winamp_dsp_page.h"

#include <shlobj.h>

#include "framework/text/media_files.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/values.h"

using OvMMPlayer::WinampDspHost;
using OvMMPlayer::WinampDspLibrary;
using OvMMPlayer::Option::PageDspPlugin;
using OvMMPlayer::Option::ValueString;

namespace {
enum : int { kFolder = 1274, kChoose = 1275, kLibraries = 1443, kModules = 1276, kConfigure = 1279 };
}

// The brush is created once and kept until the destructor, since WindowProc hands it out for
// repeated painting and Windows does not free it.
CDlgSetWinampDsp::CDlgSetWinampDsp(CWnd* parent)
    : PageDialog({{0x5300, 0},
                  {0x5301, 1277},
                  {0x5302, 1278},
                  {0x5303, kFolder},
                  {0x5304, kLibraries},
                  {0x5305, kModules},
                  {0x5306, kConfigure},
                  {0x5307, IDOK},
                  {0x5308, IDCANCEL}},
                 L"winamp", static_cast<UINT>(IDD_SET_WINAMP_DSP), parent),
      m_windowBrush(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)))
{}

CDlgSetWinampDsp::~CDlgSetWinampDsp()
{
    ::DeleteObject(m_windowBrush);
}

// Any link from page to director to player handler may be absent. The result is then null, and
// callers treat that as having no plug-ins.
WinampDspHost* CDlgSetWinampDsp::Host() const
{
    OvMMPlayer::Option::Director* director = m_page ? m_page->GetDirector() : nullptr;
    OvMMPlayer::PlayerHandler* handler = director ? director->GetPlayerHandler() : nullptr;
    return handler ? handler->GetDspHost() : nullptr;
}

void CDlgSetWinampDsp::SetText(int index, const wchar_t* text)
{
    // Does nothing if the page has no such value; otherwise FromString's result tells Changed
    // whether there is anything to pass on.
    if (auto* value = ValueAt<ValueString>(index))
        Changed(value, value->FromString(text));
}

BOOL CDlgSetWinampDsp::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    if (m_page) {
        OvMMPlayer::Option::page_dialog::ShowPage(m_page);
        auto* file = ValueAt<ValueString>(PageDspPlugin::kFileName);
        // Comparing the two IsEmpty results is an exclusive or: a file name with an empty plug-in
        // name clears both, while two empty or two filled values stay.
        auto* plugin = ValueAt<ValueString>(PageDspPlugin::kPluginName);
        // A library without a module, or a module without its library, is no selection.
        if (file && plugin && file->Get().IsEmpty() != plugin->Get().IsEmpty()) {
            SetText(PageDspPlugin::kFileName, L"");
            SetText(PageDspPlugin::kPluginName, L"");
        }
    }
    // Comes after the clearing above, so the selected row matches the corrected values.
    FillLibraryList();
    return TRUE;
}

void CDlgSetWinampDsp::FillLibraryList()
{
    WinampDspHost* host = Host();
    auto* file = ValueAt<ValueString>(PageDspPlugin::kFileName);
    CWnd* list = GetSafeHwnd() ? GetDlgItem(kLibraries) : nullptr;
    if (!host || !file || !list)
        return;
    list->SendMessage(LB_RESETCONTENT);
    list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(GetUiText(L"//common/dont_use").GetString()));
    // Row 0 stays selected if the stored file is not among the host's libraries.
    int selected = 0;
    for (int i = 0; i < host->GetLibraryCount(); ++i) {
        WinampDspLibrary* library = host->GetLibrary(i);
        list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(library->GetDescription().c_str()));
        if (library->GetFileName() == file->Get().GetString())
            selected = i + 1;
    }
    // Selecting from code sends no LBN_SELCHANGE, so OnLibrary does not run and the stored values
    // stay as they are.
    list->SendMessage(LB_SETCURSEL, selected);
    FillModuleList();
}

void CDlgSetWinampDsp::FillModuleList()
{
    CWnd* modules = GetDlgItem(kModules);
    if (!modules)
        return;
    modules->SendMessage(CB_RESETCONTENT);
    WinampDspHost* host = Host();
    WinampDspLibrary* library = host ? host->GetCurrentLibrary() : nullptr;
    auto* plugin = ValueAt<ValueString>(PageDspPlugin::kPluginName);
    int selected = 0;
    // The library is part of the loop condition, so without one the list simply stays empty.
    for (int i = 0; library && i < library->GetModuleCount(); ++i) {
        const std::wstring description = library->GetModule(i)->GetDescription();
        modules->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
        // The stored module is recognised by its description. If none matches, the first row is
        // selected, but the value is not rewritten here.
        if (plugin && description == plugin->Get().GetString())
            selected = i;
    }
    // With no modules there is nothing to choose or configure, so both controls are disabled.
    const bool any = modules->SendMessage(CB_GETCOUNT) > 0;
    modules->EnableWindow(any);
    if (CWnd* configure = GetDlgItem(kConfigure))
        configure->EnableWindow(any);
    modules->SendMessage(CB_SETCURSEL, selected);
}

void CDlgSetWinampDsp::OnChooseFolder()
{
    const CString chosen = BrowseForFolder(m_hWnd, L"", BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    auto* folder = ValueAt<ValueString>(PageDspPlugin::kFolderName);
    // An empty path or an unchanged folder ends here, so the lists are not rebuilt for nothing.
    if (chosen.IsEmpty() || !folder || !folder->FromString(chosen))
        return;
    Changed(folder, true);
    // Runs after Changed, so the list shows the libraries the host holds once the new folder has
    // been passed on.
    FillLibraryList();
}

void CDlgSetWinampDsp::OnLibrary()
{
    WinampDspHost* host = Host();
    // LB_GETCURSEL gives -1 when nothing is selected, which the next check turns away.
    const int row = static_cast<int>(SendDlgItemMessage(kLibraries, LB_GETCURSEL));
    if (!host || row < 0)
        return;
    if (row == 0) {
        SetText(PageDspPlugin::kPluginName, L"");
        SetText(PageDspPlugin::kFileName, L"");
    } else if (WinampDspLibrary* library = host->GetLibrary(row - 1)) {
        // Row 1 is library 0, because row 0 is the "don't use" entry.
        SetText(PageDspPlugin::kFileName, library->GetFileName().c_str());
    }
    FillModuleList();
    // Filling the list selects a module without a notification. Storing it here keeps a library
    // from being saved without its module, a pair that OnInitDialog would clear.
    if (row > 0)
        OnModule();
}

void CDlgSetWinampDsp::OnModule()
{
    WinampDspHost* host = Host();
    WinampDspLibrary* library = host ? host->GetCurrentLibrary() : nullptr;
    const int row = static_cast<int>(SendDlgItemMessage(kModules, CB_GETCURSEL));
    // The row is checked against the current library as well as for -1, so a list that no longer
    // matches the host can't index past its modules.
    if (library && row >= 0 && row < library->GetModuleCount())
        SetText(PageDspPlugin::kPluginName, library->GetModule(row)->GetDescription().c_str());
}

BOOL CDlgSetWinampDsp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!m_page)
        return PageDialog::OnCommand(wParam, lParam);
    if (id == kChoose && code == BN_CLICKED) {
        OnChooseFolder();
        return TRUE;
    }
    if (id == kLibraries && code == LBN_SELCHANGE) {
        OnLibrary();
        return TRUE;
    }
    if (id == kModules && code == CBN_SELCHANGE) {
        OnModule();
        return TRUE;
    }
    if (id == kConfigure && code == BN_CLICKED) {
        WinampDspHost* host = Host();
        WinampDspLibrary* library = host ? host->GetCurrentLibrary() : nullptr;
        // The module opens its own configuration with this dialog's window as the parent.
        if (OvMMPlayer::Winamp2Bridge* module = library ? library->GetCurrentModule() : nullptr)
            module->Configure(m_hWnd);
        return TRUE;
    }
    return PageDialog::OnCommand(wParam, lParam);
}

// A read-only edit box asks for its colours with WM_CTLCOLORSTATIC and an editable one with
// WM_CTLCOLOREDIT, so both are answered. The returned brush fills the background, and the
// transparent mode keeps the text from painting its own.
LRESULT CDlgSetWinampDsp::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The read-only folder box looks like an editable one.
    if ((message == WM_CTLCOLORSTATIC || message == WM_CTLCOLOREDIT) &&
        ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kFolder) {
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(m_windowBrush);
    }
    return PageDialog::WindowProc(message, wParam, lParam);
}
