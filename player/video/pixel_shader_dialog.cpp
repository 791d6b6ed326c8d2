/*
 * Lets the user choose shader files and put them in order, with the files of the shader folder in
 * one list and the active shaders in another. The state lives in m_list; the two controls only
 * display it. Each command that edits the selection changes m_list first and then calls Refresh,
 * which redraws both controls from it. The saved text comes in through m_load and goes out through
 * the store function given to m_list, which by default read and write the video page's option.
 */
#include "player/video/pixel_shader_dialog.h"

#include <shellapi.h>

#include "framework/system/current_objects.h"
#include "player/settings/director.h"
#include "player/settings/language_lookup.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"
#include "player/video/presenter_settings.h"

namespace {

using OvMMPlayer::Option::kVideoPage;

// Also hands back the page, which StoreOption needs to apply the value. The result is null if the
// option is not a string value, so callers must test it.
OvMMPlayer::Option::ValueString* ShaderOption(OvMMPlayer::Option::Page** page)
{
    OvMMPlayer::Option::Director* director = GetOptionDirector();
    *page = director ? director->GetPage(kVideoPage) : nullptr;
    return dynamic_cast<OvMMPlayer::Option::ValueString*>(FindOptionValue(*page, L"UsingPixelShaders"));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPixelShaderDialog, CDialog)
    ON_COMMAND(IDC_PS_RELOAD, OnReload)
    ON_COMMAND(IDC_PS_UP, OnUp)
    ON_COMMAND(IDC_PS_DOWN, OnDown)
    ON_COMMAND(IDC_PS_DELETE, OnDelete)
    ON_COMMAND(IDC_PS_UNCHECK_ALL, OnUncheckAll)
    ON_COMMAND(IDC_PS_OPEN_FOLDER, OnOpenFolder)
    ON_MESSAGE(kShaderCheckToggled, OnCheckToggled)
END_MESSAGE_MAP()

CPixelShaderDialog::CPixelShaderDialog(PixelShaderList::Store store, Load load)
    : CDialog(IDD), m_load(load ? std::move(load) : Load(&CPixelShaderDialog::LoadOption)),
      m_list(store ? std::move(store) : PixelShaderList::Store(&CPixelShaderDialog::StoreOption))
{}

// A missing option reads as empty text, the same as no saved shaders.
std::wstring CPixelShaderDialog::LoadOption()
{
    OvMMPlayer::Option::Page* page = nullptr;
    const auto* option = ShaderOption(&page);
    return option ? std::wstring(option->Get().GetString()) : std::wstring();
}

// Works in two steps: the value takes the text, and only if it accepts it does the page apply the
// value. Without the option nothing is stored.
void CPixelShaderDialog::StoreOption(const std::wstring& text)
{
    OvMMPlayer::Option::Page* page = nullptr;
    if (auto* value = ShaderOption(&page))
        if (value->FromString(text.c_str()))
            page->ApplyValue(value);
}

BOOL CPixelShaderDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    // Pairs each control with the path of its translated text; id 0 stands for the dialog's own
    // caption.
    const struct {
        int id;
        const wchar_t* path;
    } texts[] = {
        {0, L"//video/output/pixelshader"},
        {IDC_PS_INFO, L"//video/output/pixelshader/info"},
        {IDC_PS_LABEL_SHADERS, L"//video/output/pixelshader/available"},
        {IDC_PS_LABEL_ACTIVE, L"//video/output/pixelshader/active"},
        {IDC_PS_UNCHECK_ALL, L"//video/output/pixelshader/uncheck_all"},
        {IDC_PS_RELOAD, L"//video/output/pixelshader/reload"},
        {IDC_PS_OPEN_FOLDER, L"//video/output/pixelshader/open_folder"},
        {IDC_PS_UP, L"//video/output/pixelshader/up"},
        {IDC_PS_DOWN, L"//video/output/pixelshader/down"},
        {IDC_PS_DELETE, L"//video/output/pixelshader/delete"},
        {IDCANCEL, L"//video/output/pixelshader/close"},
    };
    for (const auto& t : texts) {
        const std::wstring text = OvMMPlayer::Option::LookupText(t.path);
        // Without a translation the text from the dialog template stays.
        if (text.empty())
            continue;
        if (t.id == 0)
            SetWindowText(text.c_str());
        else
            SetDlgItemText(t.id, text.c_str());
    }
    // The list objects must be bound to their windows before styles and columns can be set, and
    // the columns must exist before Scan fills column 1.
    m_shaders.SubclassDlgItem(IDC_PS_SHADERS, this);
    m_active.SubclassDlgItem(IDC_PS_ACTIVE, this);
    m_shaders.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_active.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_shaders.InsertColumn(0, L"Use", LVCFMT_LEFT, 20);
    m_shaders.InsertColumn(1, L"Name", LVCFMT_LEFT, 190);
    m_active.InsertColumn(0, L"Name", LVCFMT_LEFT, 190);
    // Refresh comes last because it needs both the file rows to tick and the loaded active list to
    // show.
    Scan();
    m_list.Load(m_load());
    Refresh();
    return TRUE;
}

// Does not call the base handler, so the window, its rows and m_list all live on while hidden.
void CPixelShaderDialog::OnCancel()
{
    ShowWindow(SW_HIDE);  // modeless: the play view shows it again
}

// Row i of the control is file i of m_list; Refresh and OnCheckToggled depend on this. The new
// rows start unchecked, so a Refresh must follow.
void CPixelShaderDialog::Scan()
{
    m_list.Scan(PixelShaderList::ShaderFolder());
    m_shaders.DeleteAllItems();
    for (size_t i = 0; i < m_list.Files().size(); ++i) {
        const int row = m_shaders.InsertItem(int(i), L"", 0);  // an unchecked box
        m_shaders.SetItemText(row, 1, m_list.Files()[i].c_str());
    }
}

// The check boxes mirror the active list, which the right-hand list shows.
void CPixelShaderDialog::Refresh()
{
    for (size_t i = 0; i < m_list.Files().size(); ++i)
        m_shaders.SetCheck(int(i), m_list.IsChecked(i));
    // Rebuilding the rows loses their selection, so a handler has to read the selected rows before
    // it calls Refresh.
    m_active.DeleteAllItems();
    for (size_t i = 0; i < m_list.Active().size(); ++i)
        m_active.InsertItem(int(i), m_list.Active()[i].c_str());
}

// Returns the rows in ascending order, as the search starts before row 0 and goes on from each
// hit. OnUp relies on the first being the topmost.
std::vector<int> CPixelShaderDialog::SelectedActiveRows() const
{
    std::vector<int> rows;
    for (int i = m_active.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_active.GetNextItem(i, LVNI_SELECTED))
        rows.push_back(i);
    return rows;
}

std::wstring CPixelShaderDialog::ActiveRowText(int row) const
{
    return std::wstring(m_active.GetItemText(row, 0).GetString());
}

int CPixelShaderDialog::ActiveRowCount() const
{
    return m_active.GetItemCount();
}

// Reads only the folder again; the active list is kept as it is in memory, not loaded from the
// option.
void CPixelShaderDialog::OnReload()
{
    Scan();
    Refresh();
}

void CPixelShaderDialog::OnUp()
{
    const std::vector<int> rows = SelectedActiveRows();
    m_list.MoveUp(rows);
    Refresh();
    // Selects as many consecutive rows as before, starting one above the old first row: 2 and 3
    // become 1 and 2, so repeated clicks keep moving the same block. If row 0 was selected,
    // nothing is selected again.
    if (!rows.empty() && rows.front() > 0)
        for (size_t k = 0; k < rows.size(); ++k)
            m_active.SetItemState(rows.front() - 1 + int(k), LVIS_SELECTED, LVIS_SELECTED);
}

void CPixelShaderDialog::OnDown()
{
    m_list.MoveDown(SelectedActiveRows());
    Refresh();
}

void CPixelShaderDialog::OnDelete()
{
    m_list.Delete(SelectedActiveRows());
    Refresh();
}

void CPixelShaderDialog::OnUncheckAll()
{
    m_list.UncheckAll();
    Refresh();
}

void CPixelShaderDialog::OnOpenFolder()
{
    ShellExecuteW(m_hWnd, L"open", PixelShaderList::ShaderFolder().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The check box already shows its new state when this arrives, so the handler carries that state
// into m_list, and Refresh then updates the active list.
LRESULT CPixelShaderDialog::OnCheckToggled(WPARAM, LPARAM row)
{
    const size_t i = size_t(row);
    // The unsigned conversion turns a negative row into a huge index, so this one test rejects
    // both ends.
    if (i >= m_list.Files().size())
        return 0;
    if (m_shaders.GetCheck(int(i)))
        m_list.Add(m_list.Files()[i]);
    else
        m_list.Remove(m_list.Files()[i]);
    Refresh();
    return 0;
}
