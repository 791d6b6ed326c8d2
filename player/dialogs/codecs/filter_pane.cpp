/*
 * Keeps rows of label, filter combo and details button in step with the filter store. A derived
 * pane passes its row table to UseRows and then calls AddTableRows, which offers each new combo to
 * OnRowCreated for filling. Filling remembers the display name behind each item, and selections
 * and details go back to the store by that name. Store notices reach WindowProc and refill the
 * rows of a matching kind, while a size change runs the layout again.
 */
#include "player/dialogs/codecs/filter_pane.h"

#include "framework/threading/sync.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/fc_pool_dialog.h"
#include "player/dialogs/codecs/filter_frame.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/graph_neighbours.h"

using KW::System::Threading::Sync::ScopedLock;

// Held by pointer in m_rows: MFC ties a window to the address of its CWnd object, so the controls
// must not move when the vector grows.
struct CDlgFilterPane::FilterRow {
    CStatic label;
    CComboBox combo;
    CButton details;
};

namespace {

// The kinds are single bits so that a notice mask can combine them. 0x2008 gives 2, while 0x2009
// lies between the ranges and gives 0, on which FillFilterCombo gives up.
int KindOfCodec(int codecId)
{
    if (codecId >= 0x1001 && codecId <= 0x100B)
        return 1;
    if (codecId >= 0x2001 && codecId <= 0x2008)
        return 2;
    if (codecId >= 0x3001 && codecId <= 0x300A)
        return 4;
    return 0;
}

}  // namespace

CDlgFilterPane::CDlgFilterPane(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), runModal([](CDialog& dialog) { return dialog.DoModal(); })
{}

CDlgFilterPane::~CDlgFilterPane()
{
    // Destroying the window here still sends WM_DESTROY through this class's WindowProc, which
    // takes the handle off the store's listeners. Overrides in a derived pane no longer run by
    // then.
    if (m_hWnd)
        DestroyWindow();
    m_rows.clear();
}

BOOL CDlgFilterPane::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The store posts to window handles, so the pane listens while its
    // window lives; a pane without a window would get nothing anyway.
    if (FilterCodecPool* pool = GetFilterCodecPool())
        pool->AddListener(m_hWnd);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    const CRect none(0, 0, 100, 23);
    if (m_poolButton.Create(GetUiText(L"//option/play/codecfilter/filter_pool").GetString(), style, none, this,
                            kPoolButtonId))
        UseDialogFont(m_poolButton);
    if (m_resetButton.Create(GetUiText(L"//common/init").GetString(), style, none, this, kResetButtonId))
        UseDialogFont(m_resetButton);
    return TRUE;
}

void CDlgFilterPane::UseDialogFont(CWnd& control)
{
    if (CFont* font = GetFont())
        control.SetFont(font, FALSE);
}

void CDlgFilterPane::SetGroupTitle(const wchar_t* text)
{
    if (m_hWnd)
        SetDlgItemText(GetGroupBoxId(), text);
}

bool CDlgFilterPane::AddFilterRow(const wchar_t* label, int comboId, int buttonId, int labelId)
{
    // The row joins m_rows only once its three controls exist and OnRowCreated has agreed, so the
    // layout and GetRowCount see no half-made row.
    auto row = std::make_unique<FilterRow>();
    const CRect none(0, 0, 100, 20);
    bool made = row->label.Create(label, WS_CHILD | WS_VISIBLE | SS_RIGHT, none, this, labelId) &&
                row->combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                  CRect(0, 0, 100, 300), this, comboId) &&
                row->details.Create(L"?", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, none, this, buttonId);
    // The row is not in m_rows yet, so an override has to use the combo it is given and not
    // GetRowCombo.
    if (made)
        made = OnRowCreated(&row->combo);
    if (!made)
        return false;  // the row's destructor takes down what was made
    UseDialogFont(row->label);
    UseDialogFont(row->combo);
    UseDialogFont(row->details);
    m_rows.push_back(std::move(row));
    return true;
}

CStatic* CDlgFilterPane::GetRowLabel(int index)
{
    return index >= 0 && index < GetRowCount() ? &m_rows[index]->label : nullptr;
}

CComboBox* CDlgFilterPane::GetRowCombo(int index)
{
    return index >= 0 && index < GetRowCount() ? &m_rows[index]->combo : nullptr;
}

CButton* CDlgFilterPane::GetRowDetails(int index)
{
    return index >= 0 && index < GetRowCount() ? &m_rows[index]->details : nullptr;
}

int CDlgFilterPane::GetChoiceId(int)
{
    return 0;
}

bool CDlgFilterPane::AcceptEntry(int, const std::wstring&)
{
    return true;
}

bool CDlgFilterPane::HasEntryCaption(const FilterOverride*)
{
    return false;
}

std::wstring CDlgFilterPane::GetEntryCaption(const FilterOverride*)
{
    return std::wstring();
}

bool CDlgFilterPane::OnRowCreated(CComboBox*)
{
    return false;
}

void CDlgFilterPane::FillFilterCombo(int comboId, int codecId)
{
    HWND combo = m_hWnd ? ::GetDlgItem(m_hWnd, comboId) : nullptr;
    FilterCodecPool* pool = GetFilterCodecPool();
    FilterCodecUtil* util = GetFilterCodecUtil();
    const int kind = KindOfCodec(codecId);
    if (!combo || !pool || !util || !kind)
        return;
    FilterConf* conf = pool->FindConf(kind);
    if (!conf)
        return;
    const int choice = GetChoiceId(comboId);
    std::wstring current = conf->GetValue(choice);
    // A choice whose entry is missing or disabled is reset in the store itself and read again. An
    // entry that exists but is not listed for this combo does not count as missing: its choice
    // stays stored and the combo shows no selection.
    const FilterOverride* chosen = pool->FindEntryByDisplayName(current);
    if (!chosen || chosen->Disabled) {
        ScopedLock guard(GraphStateLock());
        pool->ApplyOptionChoice(choice);
        current = conf->GetValue(choice);
    }
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    // Emptied along with the combo, because item data is an index into this list. Pointers that
    // GetItemKey gave out for this combo end here.
    std::vector<std::wstring>& keys = m_rowKeys[comboId];
    keys.clear();
    std::vector<FilterOverride*> entries;
    util->CountEntriesForCodec(entries, kind, codecId);
    // CB_ERR is -1, and CB_SETCURSEL with -1 clears the selection, so an unlisted choice needs no
    // case of its own.
    LRESULT selected = CB_ERR;
    for (FilterOverride* entry : entries) {
        if (!AcceptEntry(comboId, entry->DisplayName))
            continue;
        const std::wstring caption = HasEntryCaption(entry) ? GetEntryCaption(entry) : entry->Name;
        const LRESULT at = ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
        if (at < 0)
            continue;
        // The store frees its entries on every settings import: an item
        // names its entry, which is looked up again when used.
        keys.push_back(entry->DisplayName);
        ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(keys.size() - 1));
        if (entry->DisplayName == current)
            selected = at;
    }
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// A row from (10, 25) to (590, 45) gives the label (10, 28)-(110, 41), the button (571, 26)-(589,
// 44) and the combo (113, 25)-(568, 45).
void CDlgFilterPane::ComputeRowRects(const CRect& row, CRect& label, CRect& combo, CRect& button)
{
    const int h = row.Height();
    const int labelTop = row.top + (h - 13) / 2;
    label = CRect(row.left, labelTop, row.left + 100, labelTop + 13);
    button = CRect(row.right - h, row.top, row.right, row.bottom);
    button.DeflateRect(1, 1);
    combo = CRect(label.right + 3, row.top, button.left - 3, row.bottom);
}

void CDlgFilterPane::LayoutRows(CRect& area)
{
    int top = area.top;
    for (const auto& row : m_rows) {
        CRect label, combo, button;
        ComputeRowRects(CRect(area.left, top, area.right, top + 20), label, combo, button);
        if (row->label.GetSafeHwnd())
            row->label.MoveWindow(&label);
        if (row->combo.GetSafeHwnd())
            row->combo.MoveWindow(&combo);
        if (row->details.GetSafeHwnd())
            row->details.MoveWindow(&button);
        top += 28;
    }
    // Two rows from 25 leave top at 81, so the bottom becomes 68. LayoutControls adds 20 and puts
    // its buttons 7 higher, at 81, where a third row would start.
    if (m_rows.size() >= 2)
        area.bottom = top - 28 + 15;
}

void CDlgFilterPane::LayoutControls()
{
    if (!m_hWnd)
        return;
    CWnd* group = GetDlgItem(GetGroupBoxId());
    if (!group)
        return;
    CRect g;
    GetClientRect(&g);
    g.DeflateRect(5, 5);
    // LayoutRows may shorten this inner area; the same margins are then added back to get a group
    // box that fits the rows.
    CRect r = g;
    r.DeflateRect(5, 20);
    LayoutRows(r);
    g = r;
    g.InflateRect(5, 20);
    if (m_resetButton.GetSafeHwnd())
        m_resetButton.MoveWindow(g.left + 5, g.bottom - 7, 100, 23);
    // Comes after the reset button, since both are placed from the same g.bottom and the box grows
    // here to end 7 below the pool button.
    if (m_poolButton.GetSafeHwnd()) {
        m_poolButton.MoveWindow(g.right - 105, g.bottom - 7, 100, 23);
        g.bottom = g.bottom - 7 + 23 + 7;
    }
    group->MoveWindow(&g);
}

int CDlgFilterPane::MeasureText(CWnd* control, const wchar_t* text, int fallback)
{
    HWND window = control ? control->GetSafeHwnd() : nullptr;
    HDC dc = window ? ::GetDC(window) : nullptr;
    if (!dc)
        return fallback;
    // A fresh device context holds the system font, so the control's font is selected for
    // measuring and the old one put back before the release.
    HGDIOBJ old = nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)))
        old = ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

// Keeps the pointer without copying, so the table must outlive the pane.
void CDlgFilterPane::UseRows(int kind, const FilterRowSpec* rows, int count)
{
    m_rowKind = kind;
    m_rowTable = rows;
    m_rowTableCount = count;
}

void CDlgFilterPane::AddTableRows()
{
    for (int i = 0; i < m_rowTableCount; ++i) {
        const FilterRowSpec& row = m_rowTable[i];
        AddFilterRow(row.label, row.comboId, row.buttonId, row.labelId);
    }
}

const FilterRowSpec* CDlgFilterPane::FindRowByCombo(int comboId) const
{
    for (int i = 0; i < m_rowTableCount; ++i)
        if (m_rowTable[i].comboId == comboId)
            return &m_rowTable[i];
    return nullptr;
}

bool CDlgFilterPane::FillRowCombo(CComboBox* combo)
{
    const FilterRowSpec* row = combo ? FindRowByCombo(combo->GetDlgCtrlID()) : nullptr;
    if (!row)
        return false;
    FillFilterCombo(row->comboId, row->codecId);
    return true;
}

FilterConf* CDlgFilterPane::RowConf() const
{
    FilterCodecPool* pool = GetFilterCodecPool();
    return pool && m_rowKind ? pool->FindConf(m_rowKind) : nullptr;
}

void CDlgFilterPane::ResetRowChoices(int allChoiceIds)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    {
        // The lock ends with this block, before the notice goes out.
        ScopedLock guard(GraphStateLock());
        pool->ApplyOptionChoice(allChoiceIds);
    }
    pool->NotifyListeners(m_rowKind);
}

// Goes through the item data, not the position. The pointer refers into m_rowKeys and holds only
// until the combo is filled again.
const std::wstring* CDlgFilterPane::GetItemKey(int comboId, int item) const
{
    HWND combo = m_hWnd ? ::GetDlgItem(m_hWnd, comboId) : nullptr;
    const auto keys = m_rowKeys.find(comboId);
    if (!combo || item < 0 || keys == m_rowKeys.end())
        return nullptr;
    const LRESULT at = ::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0);
    return at >= 0 && at < static_cast<LRESULT>(keys->second.size()) ? &keys->second[at] : nullptr;
}

const std::wstring* CDlgFilterPane::SelectedKey(int comboId) const
{
    HWND combo = m_hWnd ? ::GetDlgItem(m_hWnd, comboId) : nullptr;
    return combo ? GetItemKey(comboId, static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0))) : nullptr;
}

// With nothing selected CB_GETCURSEL gives -1, SelectedKey returns null and the store stays
// untouched.
void CDlgFilterPane::OnRowSelChange(int comboId)
{
    FilterConf* conf = RowConf();
    const std::wstring* key = SelectedKey(comboId);
    if (!conf || !key)
        return;
    ScopedLock guard(GraphStateLock());
    conf->SetValue(GetChoiceId(comboId), *key);
}

void CDlgFilterPane::OnRowDetails(int buttonId)
{
    for (int i = 0; i < m_rowTableCount; ++i) {
        if (m_rowTable[i].buttonId != buttonId)
            continue;
        const std::wstring* key = SelectedKey(m_rowTable[i].comboId);
        FilterCodecPool* pool = GetFilterCodecPool();
        // Looked up by name at the click; if the entry has left the store, nothing opens.
        if (const FilterOverride* entry = key && pool ? pool->FindEntryByDisplayName(*key) : nullptr)
            FilterCodecUtil::ShowEntryProperties(entry, m_hWnd);
        return;
    }
}

// Mask 7 reaches a pane of kind 1, 2 or 4. A pane without UseRows has kind 0 and ignores the
// notice.
LRESULT CDlgFilterPane::OnPoolChanged(WPARAM kindMask)
{
    if (m_rowKind && (kindMask & m_rowKind))
        for (int i = 0; i < m_rowTableCount; ++i)
            FillFilterCombo(m_rowTable[i].comboId, m_rowTable[i].codecId);
    return 1;
}

void CDlgFilterPane::OnPoolButton()
{
    HWND parent = ::GetParent(m_hWnd);
    // FromHandlePermanent makes no temporary wrapper, so the cast sees the real frame object or
    // null. Under another parent the button does nothing.
    auto* frame = dynamic_cast<CDlgFilterFrame*>(CWnd::FromHandlePermanent(parent));
    if (frame)
        if (CDlgFCPool* pool = frame->GetPoolDialog())
            runModal(*pool);
}

BOOL CDlgFilterPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED && id == kPoolButtonId) {
        OnPoolButton();
        return TRUE;
    }
    if (code == BN_CLICKED && id == kResetButtonId) {
        OnResetButton();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && FindRowByCombo(id)) {
        OnRowSelChange(id);
        return TRUE;
    }
    // BN_CLICKED is 0, a code that menu commands carry too; a non-zero lParam shows that a control
    // sent it.
    if (code == BN_CLICKED && lParam) {
        for (int i = 0; i < m_rowTableCount; ++i)
            if (m_rowTable[i].buttonId == id) {
                OnRowDetails(id);
                return TRUE;
            }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgFilterPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PoolChangedMessage)
        return OnPoolChanged(wParam);
    if (message == WM_DESTROY)
        if (FilterCodecPool* pool = GetFilterCodecPool())
            pool->RemoveListener(m_hWnd);
    // This can arrive before the controls exist, which is why the layout checks for the group box
    // and for each handle.
    if (message == WM_SIZE) {
        const LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        LayoutControls();
        return result;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// FALSE sends these two keys on to the focused control by normal dispatch; other messages still
// get the dialog's keyboard handling.
BOOL CDlgFilterPane::PreTranslateMessage(MSG* msg)
{
    // Enter and Esc would end the pane as a dialog of its own.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return FALSE;
    return CDialog::PreTranslateMessage(msg);
}
