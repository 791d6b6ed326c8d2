/*
 * Runs the dialog that lists the pool's filters, shows which codecs the selected one handles, and
 * lets the user search, add, verify, reset and remove entries. OnInitDialog attaches the list,
 * builds the codec buttons from static tables, lays them out and fills the list; from then on
 * OnCommand and OnNotify route clicks and list notices to the handlers. List rows hold raw
 * pointers into the shared pool, so handlers turn a row into an entry through EntryOfRow.
 * Operations that add or remove entries end in ListChanged, which rebuilds the rows before
 * listeners are told. Fields of pooled entries are edited under GraphStateLock.
 */
#include "player/dialogs/codecs/fc_pool_dialog.h"

#include "framework/dshow/module_cache.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/afxdlgs.h"
#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/add_sys_filter_dialog.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/fc_pool_res.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/filter_codec_util.h"
#include "player/graph/filter_director.h"
#include "player/graph/filter_registration_capture.h"
#include "player/graph/graph_neighbours.h"

#include <commctrl.h>

using KW::System::Threading::Sync::ScopedLock;

namespace {

struct CodecRowInfo {
    const wchar_t* label;
    int codecId;
};

// The ids must equal what FilterCodecUtil returns for a subtype, because ShowEntryCodecs ticks
// boxes by comparing the two. Labels are display text and may repeat: MPEG1 is 0x1001 here and
// 0x2001 among the audio rows.
constexpr CodecRowInfo kVideoRows[] = {
    {L"MPEG1", 0x1001}, {L"MPEG2", 0x1002}, {L"XVID", 0x1003}, {L"DIVX", 0x1004},
    {L"MPEG4", 0x1005}, {L"AVC1", 0x1006},  {L"H264", 0x1007}, {L"VC1", 0x1008},
    {L"WMV1", 0x1009},  {L"WMV2", 0x100A},  {L"WMV3", 0x100B},
};
constexpr CodecRowInfo kAudioRows[] = {
    {L"MPEG1", 0x2001}, {L"MPEG2", 0x2002}, {L"MP3", 0x2003}, {L"AC3", 0x2004},
    {L"DTS", 0x2005},   {L"AAC", 0x2006},   {L"LPCM", 0x2007}, {L"Vorbis", 0x2008},
};
constexpr CodecRowInfo kSourceRows[] = {
    {L"AVI", 0x3001},      {L"ASF", 0x3002},      {L"FLV", 0x3003},      {L"MP4/MOV", 0x3004},
    {L"MKV", 0x3005},      {L"MPEG2 PS", 0x3006}, {L"MPEG2 TS", 0x3007}, {L"SHOUTcast", 0x3008},
    {L"OGG", 0x3009},      {L"Real Media", 0x300A},
};

// Control id = codec id + the kind's offset.
constexpr int kVideoCheckOffset = 22597;
constexpr int kAudioCheckOffset = 18757;
constexpr int kSourceCheckOffset = 16453;
// XVID, 0x1003 or 4099, gets check box 4099 + 22597 = 26696 and "+" button 4099 + 17282 = 21381.
// The resulting id ranges must not overlap, since OnCommand tells the buttons apart by id alone.
constexpr int kVideoPlusOffset = 17282;
constexpr int kAudioPlusOffset = 13442;
constexpr int kSourcePlusOffset = 9602;

constexpr DWORD kSearchMerit = 0x200001;  // just above MERIT_DO_NOT_USE
// The kinds are bits, so this is 1 | 2 | 4: video, audio and source together.
constexpr int kAllKinds = 7;
// Also the width of the square "+" button.
constexpr int kRowHeight = 17;
constexpr int kRowGap = 2;

// Id 0 addresses the dialog's own caption. The source group box has no row here and so keeps the
// text of the dialog template.
constexpr UiTextRow kTexts[] = {
    {0, L"//option/play/codecfilter/pool"},
    {IDC_FCP_LIST_GROUP, L"//option/play/codecfilter/pool/filters"},
    {IDC_FCP_VIDEO_GROUP, L"//option/play/codecfilter/pool/video"},
    {IDC_FCP_AUDIO_GROUP, L"//option/play/codecfilter/pool/audio"},
    {IDC_FCP_SEARCH, L"//option/play/codecfilter/pool/search"},
    {IDC_FCP_ADD_SYSTEM, L"//option/play/codecfilter/pool/add_syscodec"},
    {IDC_FCP_ADD_FILE, L"//option/play/codecfilter/pool/add_extcodec"},
    {IDC_FCP_PROPERTIES, L"//option/play/codecfilter/pool/filter_prop"},
    {IDC_FCP_RESET, L"//option/play/codecfilter/pool/reset"},
    {IDC_FCP_VERIFY, L"//option/play/codecfilter/pool/verify"},
    {IDC_FCP_REMOVE, L"//option/play/codecfilter/pool/delete"},
    {IDC_FCP_REMOVE_ALL, L"//option/play/codecfilter/pool/delete_all"},
    {IDOK, L"//common/close"},
};

}  // namespace

CDlgFCPool::CDlgFCPool(CWnd* parent)
    : CDialog(IDD_FC_POOL, parent), runModal([](CDialog& dialog) { return dialog.DoModal(); })
{
}

CDlgFCPool::~CDlgFCPool()
{
    FreeCodecRows();
}

void CDlgFCPool::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FCP_LIST, m_list);
}

// Takes 1 or 2 for video or audio; any other value yields the source rows, whereas RowsOfKind
// returns null for an unknown kind.
const std::vector<CDlgFCPool::CodecRow>& CDlgFCPool::Rows(int kind) const
{
    return kind == 1 ? m_video : kind == 2 ? m_audio : m_source;
}

std::vector<CDlgFCPool::CodecRow>* CDlgFCPool::RowsOfKind(int kind)
{
    switch (kind) {
    case 1: return &m_video;
    case 2: return &m_audio;
    case 4: return &m_source;
    default: return nullptr;
    }
}

BOOL CDlgFCPool::OnInitDialog()
{
    // The base call must come first: it runs DoDataExchange, which attaches m_list to its control,
    // and the list calls below need that window.
    CDialog::OnInitDialog();
    // The check box style has to be on before RefreshList, which sets a check state on the rows it
    // inserts.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_list.InsertColumn(0, L"");
    CRect client;
    m_list.GetClientRect(&client);
    m_list.SetColumnWidth(0, client.Width());
    SetUiTexts(m_hWnd, kTexts);
    // The rows must exist before they can be disabled, cleared and placed; these steps simply loop
    // over whatever was created.
    CreateCodecRows();
    EnableCodecs(false);
    UncheckCodecs();
    LayoutCodecRows();
    RefreshList();
    return TRUE;
}

BOOL CDlgFCPool::DestroyWindow()
{
    // The child buttons go while the dialog window still exists. The destructor calls
    // FreeCodecRows again, which then finds empty vectors and does nothing.
    FreeCodecRows();
    return CDialog::DestroyWindow();
}

void CDlgFCPool::CreateCodecRows()
{
    struct Group {
        int kind;
        const CodecRowInfo* first;
        size_t count;
        int checkOffset;
        int plusOffset;
    };
    const Group groups[] = {
        {1, kVideoRows, std::size(kVideoRows), kVideoCheckOffset, kVideoPlusOffset},
        {2, kAudioRows, std::size(kAudioRows), kAudioCheckOffset, kAudioPlusOffset},
        {4, kSourceRows, std::size(kSourceRows), kSourceCheckOffset, kSourcePlusOffset},
    };
    CFont* font = GetFont();
    const CRect empty(0, 0, 0, 0);
    for (const Group& group : groups) {
        // The dereference relies on the table above holding just the kinds 1, 2 and 4, for which
        // RowsOfKind is never null.
        std::vector<CodecRow>& rows = *RowsOfKind(group.kind);
        for (size_t i = 0; i < group.count; ++i) {
            const CodecRowInfo& info = group.first[i];
            CodecRow row;
            row.kind = group.kind;
            row.codecId = info.codecId;
            // Held by pointer because the window is tied to its CButton object: when the vector
            // grows, the pointers move and the buttons stay where they are.
            row.check = std::make_unique<CButton>();
            row.plus = std::make_unique<CButton>();
            // Created hidden and with an empty rectangle; the font is set before showing, and
            // LayoutCodecRows gives the real position later.
            if (!row.check->Create(info.label, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, empty, this,
                                   info.codecId + group.checkOffset) ||
                !row.plus->Create(L"+", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, empty, this,
                                  info.codecId + group.plusOffset)) {
                // One of the two may have been created before the other failed, so its window is
                // destroyed here. The break ends this group alone: its earlier rows stay usable
                // and the next group is still tried.
                if (row.check->m_hWnd)
                    row.check->DestroyWindow();
                if (row.plus->m_hWnd)
                    row.plus->DestroyWindow();
                break;
            }
            row.check->SetFont(font);
            row.plus->SetFont(font);
            row.check->ShowWindow(SW_SHOW);
            row.plus->ShowWindow(SW_SHOW);
            rows.push_back(std::move(row));
        }
    }
}

void CDlgFCPool::LayoutCodecRows()
{
    const std::pair<int, int> boxes[] = {{IDC_FCP_VIDEO_GROUP, 1}, {IDC_FCP_AUDIO_GROUP, 2}, {IDC_FCP_SOURCE_GROUP, 4}};
    for (const auto& [boxId, kind] : boxes) {
        CWnd* box = GetDlgItem(boxId);
        // Without its group box a kind's buttons keep their empty rectangle.
        if (!box)
            continue;
        CRect frame;
        box->GetWindowRect(&frame);
        ScreenToClient(&frame);
        // For a frame with left 10, top 20 and right 110, the first line spans x 15 to 105 and y
        // 36 to 53. The "+" takes x 88 to 105, the check box x 15 to 86, and the next line starts
        // at y 55.
        CRect line(frame.left + 5, frame.top + 16, frame.right - 5, frame.top + 16 + kRowHeight);
        for (CodecRow& row : *RowsOfKind(kind)) {
            row.plus->MoveWindow(line.right - kRowHeight, line.top, kRowHeight, kRowHeight);
            row.check->MoveWindow(line.left, line.top, line.Width() - kRowHeight - 2, kRowHeight);
            line.OffsetRect(0, kRowHeight + kRowGap);
        }
    }
}

// Destroys the windows before clear() deletes the CButton objects that wrap them. Safe to repeat,
// as the vectors end up empty.
void CDlgFCPool::FreeCodecRows()
{
    for (std::vector<CodecRow>* rows : {&m_video, &m_audio, &m_source}) {
        for (CodecRow& row : *rows) {
            if (row.check && row.check->m_hWnd)
                row.check->DestroyWindow();
            if (row.plus && row.plus->m_hWnd)
                row.plus->DestroyWindow();
        }
        rows->clear();
    }
}

// SetCheck sends no BN_CLICKED, so clearing or ticking boxes from code does not come back through
// OnCodecCheck and edit an entry.
void CDlgFCPool::UncheckCodecs()
{
    for (std::vector<CodecRow>* rows : {&m_video, &m_audio, &m_source})
        for (CodecRow& row : *rows)
            row.check->SetCheck(BST_UNCHECKED);
}

// The "+" buttons are left alone: their search does not depend on a selected filter.
void CDlgFCPool::EnableCodecs(bool enable)
{
    for (std::vector<CodecRow>* rows : {&m_video, &m_audio, &m_source})
        for (CodecRow& row : *rows)
            row.check->EnableWindow(enable);
}

// Rebuilds the rows from the pool, which also drops the selection. With no pool the list is left
// empty.
void CDlgFCPool::RefreshList()
{
    const FilterCodecPool* pool = GetFilterCodecPool();
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    if (pool) {
        for (int i = 0; i < pool->GetEntryCount(); ++i) {
            FilterOverride* entry = pool->GetEntryAt(i);
            // Other types stay in the pool without being listed, so a row number is not a pool
            // index; the entry pointer kept as item data links the two.
            if (!entry || (entry->Type != 0 && entry->Type != 1))
                continue;
            const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), entry->Name.c_str(), 0,
                                              0, 0, reinterpret_cast<LPARAM>(entry));
            ListView_SetCheckState(m_list.m_hWnd, row, !entry->Disabled);
        }
    }
    m_list.SetRedraw(TRUE);
}

// The rows are rebuilt first, so pointers to removed entries are out of the list by the time
// listeners react.
void CDlgFCPool::ListChanged(const FilterCodecPool& pool)
{
    RefreshList();
    pool.NotifyListeners(kAllKinds);
}

// Returns null when the row's pointer is no longer in the pool, and callers have to expect that.
// The search compares addresses and never reads through the pointer before it has been found.
FilterOverride* CDlgFCPool::EntryOfRow(int row) const
{
    // A row's entry is used only while the store still holds it: a settings
    // handed in while this box is up loads the store again.
    auto* entry = reinterpret_cast<FilterOverride*>(m_list.GetItemData(row));
    FilterCodecPool* pool = GetFilterCodecPool();
    for (int i = 0; entry && pool && i < pool->GetEntryCount(); ++i)
        if (pool->GetEntryAt(i) == entry)
            return entry;
    return nullptr;
}

// Null when no row or more than one is selected, and also when the selected row's entry has left
// the pool.
FilterOverride* CDlgFCPool::SingleSelectedEntry() const
{
    if (m_list.GetSelectedCount() != 1)
        return nullptr;
    return EntryOfRow(m_list.GetNextItem(-1, LVNI_SELECTED));
}

// Ticks the boxes matching an entry's media types; null just clears them all.
void CDlgFCPool::ShowEntryCodecs(const FilterOverride* entry)
{
    UncheckCodecs();
    const FilterCodecUtil* util = GetFilterCodecUtil();
    if (!entry || !util)
        return;
    auto check = [this](int kind, int codecId) {
        for (CodecRow& row : *RowsOfKind(kind))
            if (row.codecId == codecId)
                row.check->SetCheck(BST_CHECKED);
    };
    // Types is a flat list of major type and subtype pairs. Video/XVID followed by audio/0x55
    // gives ids 0x1003 and 0x2003, ticking XVID and MP3. Testing t + 1 skips an unpaired last
    // element and copes with an empty list. An id of -1 means the subtype has no box.
    for (size_t t = 0; t + 1 < entry->Types.size(); t += 2) {
        const GUID& major = entry->Types[t];
        const GUID& subtype = entry->Types[t + 1];
        if (FilterCodecUtil::IsVideoType(major))
            if (const int id = util->GetVideoCodecId(subtype); id != -1)
                check(1, id);
        if (FilterCodecUtil::IsAudioType(major))
            if (const int id = util->GetAudioCodecId(subtype); id != -1)
                check(2, id);
        if (FilterCodecUtil::IsStreamType(major))
            if (const int id = util->GetStreamCodecId(subtype); id != -1)
                check(4, id);
    }
}

BOOL CDlgFCPool::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Clicks on ids not handled below, such as IDOK, fall through to the base class, which leads
    // to OnOK.
    if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        switch (id) {
        case IDC_FCP_SEARCH: OnSearch(); return TRUE;
        case IDC_FCP_ADD_SYSTEM: OnAddSystemFilter(); return TRUE;
        case IDC_FCP_ADD_FILE: OnAddFileFilter(); return TRUE;
        case IDC_FCP_PROPERTIES: OnProperties(); return TRUE;
        case IDC_FCP_RESET: OnResetTypes(); return TRUE;
        case IDC_FCP_VERIFY: OnVerify(); return TRUE;
        case IDC_FCP_REMOVE: OnRemove(); return TRUE;
        case IDC_FCP_REMOVE_ALL: OnRemoveAll(); return TRUE;
        default: break;
        }
        for (std::vector<CodecRow>* rows : {&m_video, &m_audio, &m_source})
            for (const CodecRow& row : *rows) {
                if (id == row.check->GetDlgCtrlID()) {
                    // The auto check box has already toggled itself when the click arrives, so the
                    // handler reads the new state. The reference points into the row vectors, so
                    // handlers must not rebuild them.
                    OnCodecCheck(row);
                    return TRUE;
                }
                if (id == row.plus->GetDlgCtrlID()) {
                    OnSearchCodec(row);
                    return TRUE;
                }
            }
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgFCPool::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_FCP_LIST) {
        if (header->code == LVN_ITEMCHANGED) {
            OnItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
            return TRUE;
        }
        if (header->code == NM_DBLCLK) {
            const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            // A double click on empty list space reports item -1 and opens nothing.
            if (click->iItem >= 0 && click->iItem < m_list.GetItemCount())
                FilterCodecUtil::ShowEntryProperties(EntryOfRow(click->iItem), m_hWnd);
            return TRUE;
        }
        if (header->code == NM_RCLICK)
            return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Runs for selection and for check box changes alike. A notice whose new state is 0, as when a row
// is deselected, disables the boxes; the notice of the newly selected row then fills and enables
// them.
void CDlgFCPool::OnItemChanged(const NMLISTVIEW* change)
{
    UncheckCodecs();
    const bool one = m_list.GetSelectedCount() == 1 && change->uNewState != 0 && change->iItem >= 0 &&
                     change->iItem < m_list.GetItemCount();
    // The selected row's codecs: the notice may be about another row's check box.
    if (one)
        ShowEntryCodecs(SingleSelectedEntry());
    EnableCodecs(one);
}

// Adds or removes one codec on the single selected entry at once, and announces that codec's kind
// instead of the full mask.
void CDlgFCPool::OnCodecCheck(const CodecRow& row)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    const FilterCodecUtil* util = GetFilterCodecUtil();
    FilterOverride* entry = SingleSelectedEntry();
    if (!pool || !util || !entry)
        return;
    ScopedLock guard(GraphStateLock());
    if (row.check->GetCheck() == BST_CHECKED)
        util->AddCodecToEntry(entry, row.kind, row.codecId);
    else
        util->RemoveCodecFromEntry(entry, row.kind, row.codecId);
    pool->NotifyListeners(row.kind);
}

void CDlgFCPool::OnSearchCodec(const CodecRow& row)
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool || !GetFilterCodecUtil())
        return;
    // The list is rebuilt only if something was added; otherwise the selection and the ticked
    // boxes survive.
    if (pool->MergeSystemFilters(row.kind, row.codecId, kSearchMerit) > 0)
        ListChanged(*pool);
}

void CDlgFCPool::OnSearch()
{
    UncheckCodecs();
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool || !GetFilterCodecUtil())
        return;
    if (pool->MergeSystemFilters(kAllKinds, 0, kSearchMerit) > 0)
        ListChanged(*pool);
}

void CDlgFCPool::OnAddSystemFilter()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool || !GetFilterCodecUtil())
        return;
    CDlgAddSysFilter picker(nullptr);
    if (runModal(picker) != IDOK)
        return;
    int added = 0;
    for (const CComPtr<IMoniker>& moniker : picker.GetMonikers()) {
        // The entry stays owned by this unique_ptr and is freed at the end of the pass, whether or
        // not the pool accepted it.
        const std::unique_ptr<FilterOverride> entry = FilterCodecUtil::EntryFromMoniker(moniker, 0);
        if (entry && pool->AddEntry(entry.get()))
            ++added;
    }
    if (added > 0)
        ListChanged(*pool);
}

void CDlgFCPool::OnAddFileFilter()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    CFileDialog files(TRUE, nullptr, L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ENABLESIZING,
                      L"DirectShow Filters(*.dll,*.ax)|*.dll;*.ax||", nullptr);
    if (runModal(files) != IDOK)
        return;
    const std::wstring path = files.GetPathName().GetString();
    if (path.empty())
        return;
    CFilterMapper2 mapper(false, false, nullptr);
    // The filters the chosen library registers arrive as records. A file that yields none leaves
    // the list unchanged and announces nothing.
    mapper.CaptureRegistration(path);
    int added = 0;
    for (const auto& record : mapper.Records()) {
        // The name is made before AddEntry, so the pool receives the record with its final display
        // name.
        record->DisplayName = MakeExternalFilterName(*record);
        if (pool->AddEntry(record.get()))
            ++added;
    }
    if (added > 0)
        ListChanged(*pool);
}

void CDlgFCPool::OnProperties()
{
    if (FilterOverride* entry = SingleSelectedEntry())
        FilterCodecUtil::ShowEntryProperties(entry, m_hWnd);
}

// Copies Backup over Types for the selected entries. Backup itself is kept, so this can be
// repeated. Listeners are told even when nothing is selected.
void CDlgFCPool::OnResetTypes()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    {
        ScopedLock guard(GraphStateLock());
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
            if (FilterOverride* entry = EntryOfRow(row))
                entry->Types = entry->Backup;
    }
    pool->NotifyListeners(kAllKinds);
    // Covers the case of none or several selected rows, where no entry's codecs are shown.
    UncheckCodecs();
    if (FilterOverride* entry = SingleSelectedEntry())
        ShowEntryCodecs(entry);
}

// Tries to create the filter of each listed row and removes those that fail. It walks the rows and
// not the pool, so an entry pooled after the list was filled is not tested.
void CDlgFCPool::OnVerify()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    std::vector<FilterOverride*> failed;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (FilterOverride* entry = EntryOfRow(row); entry && FAILED(entry->TestCreate()))
            failed.push_back(entry);
    if (failed.empty())
        return;
    bool hadFileEntry = false;
    for (FilterOverride* entry : failed) {
        // Type must be read before RemoveEntry, because the entry is gone afterwards.
        hadFileEntry |= entry->Type == 1;
        pool->RemoveEntry(entry);  // frees the entry
    }
    ListChanged(*pool);
    // Libraries the current graph still streams from stay mapped.
    if (hadFileEntry)
        UnloadIdleFilterModules(CComQIPtr<IFilterGraph, &IID_IFilterGraph>(
                                    Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetGraph().p));
}

void CDlgFCPool::OnRemove()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool || m_list.GetSelectedCount() == 0)
        return;
    // The pointers are gathered first and removed after the walk; the rows keep stale pointers
    // until ListChanged rebuilds them.
    std::vector<FilterOverride*> chosen;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (FilterOverride* entry = EntryOfRow(row))
            chosen.push_back(entry);
    for (FilterOverride* entry : chosen)
        pool->RemoveEntry(entry);
    ListChanged(*pool);
}

// Works on the pool and not on the rows, so it also removes entries the list does not show yet.
// Listeners are told even if there was nothing to remove.
void CDlgFCPool::OnRemoveAll()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    pool->RemoveComAndFileEntries();
    ListChanged(*pool);
}

// Disabled is the inverse of the row's tick. The lock is released before listeners are told, and
// the dialog closes even when there is no pool. Cancelling skips this method, so changed ticks are
// dropped.
void CDlgFCPool::OnOK()
{
    if (FilterCodecPool* pool = GetFilterCodecPool()) {
        {
            ScopedLock guard(GraphStateLock());
            for (int row = 0; row < m_list.GetItemCount(); ++row)
                if (FilterOverride* entry = EntryOfRow(row))
                    entry->Disabled = !ListView_GetCheckState(m_list.m_hWnd, row);
        }
        pool->NotifyListeners(kAllKinds);
    }
    EndDialog(IDOK);
}
