/*
 * Lists the association table's extensions with check boxes and applies the ticks to the file
 * types. A list row's index is also its table row, so the fill, apply and cancel loops hand the
 * same number to the association calls. FillList ticks a row when the shell's open command
 * contains this program's path and records that through FileAssoc::SetAssociated; OnCancel
 * restores the ticks from that record. Ticks changed in the list have no effect outside it until
 * OnApply runs.
 */
#include "player/dialogs/settings/associate_page.h"

#include <shlwapi.h>

#include <string>

#include "framework/system/folders.h"
#include "framework/text/file_types.h"
#include "framework/text/ui_text.h"
#include "player/app/play_view.h"
#include "player/commands/result_codes.h"
#include "player/dialogs/settings/file_associations.h"
#include "player/dialogs/settings/file_type_registration.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/settings/director.h"

namespace {

enum : int { kList = 1127, kSelectAll = 1128, kClearAll = 1129, kApply = 1655 };
constexpr int kConfirmStandalone = 0x0100000e;

// The shell's open command for the extension; false when it has none.
bool OpenCommandOf(const CString& extension, std::wstring& command)
{
    // The size passed in counts characters, not bytes, and includes the terminating null.
    wchar_t text[2048];
    DWORD size = 2048;
    if (FAILED(::AssocQueryStringW(0, ASSOCSTR_COMMAND, extension, L"open", text, &size)))
        return false;
    command = text;
    return true;
}

}  // namespace

CDlgSettingAssociate::CDlgSettingAssociate()
    : PageDialog({{0x8001, 1126}, {0x8002, 1655}, {0x8003, 1128}, {0x8004, 1129}, {0x8005, 1127}},
                 static_cast<UINT>(IDD_PAGE_ASSOCIATE), nullptr),
      confirmPortable([this] {
          // Without a page, a director or a play view there is nobody to ask, so the answer is no
          // and OnApply changes nothing.
          CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
          return view && view->ShowResultMessage(kConfirmStandalone) == kResultConfirmed;
      })
{}

BOOL CDlgSettingAssociate::OnInitDialog()
{
    CDialog::OnInitDialog();
    // FillList returns at once until this gives m_list a window.
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    return TRUE;
}

void CDlgSettingAssociate::FillList()
{
    if (!m_list.GetSafeHwnd())
        return;
    const CString headers[2] = {GetUiText(L"//option/associate/ext/ext_kind[@column=\"0\"]"),
                                GetUiText(L"//option/associate/ext/ext_kind[@column=\"1\"]")};
    CHeaderCtrl* header = m_list.GetHeaderCtrl();
    // Columns are inserted once. Later fills only rename the headings, so a change of language
    // does not add a second pair.
    if (!header || header->GetItemCount() == 0) {
        m_list.InsertColumn(0, headers[0], LVCFMT_LEFT, 60);
        m_list.InsertColumn(1, headers[1], LVCFMT_LEFT, 200);
    } else {
        for (int column = 0; column < 2; ++column) {
            LVCOLUMNW info{};
            info.mask = LVCF_TEXT;
            info.pszText = const_cast<wchar_t*>(headers[column].GetString());
            m_list.SetColumn(column, &info);
        }
    }
    // Both sides are lowered because paths differ in case. It is a substring search because the
    // command also carries quotes and arguments, as in "c:\apps\player.exe" "%1".
    const std::wstring program = FileAssoc::LowerCase(FileAssoc::ProgramPath());
    // Decided before the loop, since the first inserted row makes the count non-zero. Later fills
    // overwrite the rows in place.
    const bool insert = m_list.GetItemCount() == 0;
    int longestExtension = -1, longestDescription = -1;
    // Starting at 3 means that only an extension of four or more characters sets the width of
    // column 0; otherwise the three-character text below is measured.
    size_t extensionLength = 3, descriptionLength = 0;
    for (int row = 0; row < GetAssocExtensionCount(); ++row) {
        const CString extension = GetAssocRowExtension(row);
        if (extension.IsEmpty())
            break;
        const CString description = GetAssocDescription(row);
        if (insert)
            m_list.InsertItem(row, extension);
        else
            m_list.SetItemText(row, 0, extension);
        m_list.SetItemText(row, 1, description);
        std::wstring command;
        if (OpenCommandOf(extension, command)) {
            const bool ours = FileAssoc::LowerCase(command).find(program) != std::wstring::npos;
            ListView_SetCheckState(m_list.m_hWnd, row, ours);
            FileAssoc::SetAssociated(row, ours);
        }
        if (static_cast<size_t>(extension.GetLength()) > extensionLength) {
            extensionLength = extension.GetLength();
            longestExtension = row;
        }
        if (static_cast<size_t>(description.GetLength()) > descriptionLength) {
            descriptionLength = description.GetLength();
            longestDescription = row;
        }
    }
    CDC* dc = m_list.GetDC();
    // Text is measured in the header's font. The longest text is chosen by character count, not by
    // pixel width.
    CFont* old = header ? dc->SelectObject(header->GetFont()) : nullptr;
    const CString wide = longestExtension >= 0 ? m_list.GetItemText(longestExtension, 0) : CString(L"확장자");
    m_list.SetColumnWidth(0, dc->GetTextExtent(wide).cx + 20);
    if (longestDescription >= 0)
        m_list.SetColumnWidth(1, dc->GetTextExtent(m_list.GetItemText(longestDescription, 1)).cx);
    // The DC must get its own font back before it is released.
    if (old)
        dc->SelectObject(old);
    m_list.ReleaseDC(dc);
}

void CDlgSettingAssociate::OnTextsApplied()
{
    // Texts can arrive before the window exists; OnInitDialog comes later then.
    if (m_hWnd)
        FillList();
}

void CDlgSettingAssociate::TickAll(bool ticked)
{
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        ListView_SetCheckState(m_list.m_hWnd, i, ticked);
}

void CDlgSettingAssociate::OnApply()
{
    if (!m_page)
        return;
    bool anyTicked = false;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        anyTicked = anyTicked || ListView_GetCheckState(m_list.m_hWnd, i);
    // Clearing associations needs no confirmation in portable mode, only setting them does. A
    // refusal unticks every row and leaves before any file type is touched.
    if (IsPortableMode() && anyTicked && !confirmPortable()) {
        TickAll(false);
        return;
    }
    bool changed = false;
    // The call stands to the left of || so that it runs for every row. With "changed || ..." the
    // rows after the first change would be skipped.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        changed = (ListView_GetCheckState(m_list.m_hWnd, i) ? AssociateFileType(i) : UnassociateFileType(i)) || changed;
    // One notification covers all rows, and none is sent when no row reported a change.
    if (changed)
        NotifyAssociationChange();
}

void CDlgSettingAssociate::OnCancel()
{
    // Must use the recorded state, not the shell, so the ticks return to what the last fill or
    // apply left there.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        ListView_SetCheckState(m_list.m_hWnd, i, FileAssoc::IsAssociated(i));
    PageDialog::OnCancel();
}

BEGIN_MESSAGE_MAP(CDlgSettingAssociate, OvMMPlayer::Option::PageDialog<CDialog>)
    ON_BN_CLICKED(kSelectAll, OnSelectAll)
    ON_BN_CLICKED(kClearAll, OnClearAll)
    ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()
