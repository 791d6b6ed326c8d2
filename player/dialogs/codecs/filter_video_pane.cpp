/*
 * Builds a row for each video format from a fixed table and places a second group of controls for
 * the transform options beneath them. The pool's transform configuration is the one record of
 * those options: a click flips a flag there under the graph state lock, and
 * RefreshTransformControls then sets the boxes from it. The decode method takes another path,
 * through a value on the play option page that is set, committed and applied. Creating the extra
 * controls can stop halfway, so the code that moves, checks or enables them first tests for a
 * window.
 */
#include "player/dialogs/codecs/filter_video_pane.h"

#include "framework/system/current_objects.h"
#include "framework/threading/sync.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/graph/filter_codec_pool.h"
#include "player/graph/graph_neighbours.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

namespace {

using OvMMPlayer::Option::kPlayPage;

// Each combo id is its label id plus 256. The last numbers do not follow row order: H264 has
// 0x1007 and AVC1 below it 0x1006, so they cannot be worked out from a row's position.
const FilterRowSpec kRows[] = {
    {L"MPEG1:", 38145, 38401, 0xFFFF, 0x1001},  {L"MPEG2:", 38146, 38402, 0xFFFF, 0x1002},
    {L"XVID:", 38147, 38403, 0xFFFF, 0x1003},   {L"DIVX:", 38148, 38404, 0xFFFF, 0x1004},
    {L"MPEG4:", 38149, 38405, 0xFFFF, 0x1005},  {L"H264:", 38150, 38406, 0xFFFF, 0x1007},
    {L"AVC1:", 38151, 38407, 0xFFFF, 0x1006},   {L"VC1:", 38152, 38408, 0xFFFF, 0x1008},
    {L"WMV1/7:", 38153, 38409, 0xFFFF, 0x1009}, {L"WMV2/8:", 38154, 38410, 0xFFFF, 0x100A},
    {L"WMV3/9:", 38155, 38411, 0xFFFF, 0x100B},
};

// The index ties three things together: the caption here, the flag in conf.DxvaFormats and the
// control id kFirstFormat + index. H264 is index 2 and so control 38433; reordering the names
// alone would make boxes switch the wrong flags.
const wchar_t* const kFormatNames[7] = {L"MPEG1", L"MPEG2", L"H264", L"AVC1", L"VC1", L"WMV2", L"WMV3"};

OvMMPlayer::Option::Page* PlayPage()
{
    OvMMPlayer::Option::Director* director = GetOptionDirector();
    return director ? director->GetPage(kPlayPage) : nullptr;
}

// A null page and a value of another type both come back as null, so callers need to test only
// this one result.
OvMMPlayer::Option::ValueInt* DecodeMethodValue(OvMMPlayer::Option::Page* page)
{
    return page ? dynamic_cast<OvMMPlayer::Option::ValueInt*>(
                      page->GetValue(OvMMPlayer::Option::PagePlay::kMultiThreadDecodMethod))
                : nullptr;
}

void MoveIfMade(CWnd& control, const CRect& at)
{
    if (control.GetSafeHwnd())
        control.MoveWindow(&at);
}

}  // namespace

CDlgFilterVideoCodecPane::CDlgFilterVideoCodecPane(CWnd* parent) : CDlgFilterPane(IDD_FILTER_VIDEO_PANE, parent)
{
    UseRows(1, kRows, static_cast<int>(std::size(kRows)));
}

int CDlgFilterVideoCodecPane::GetGroupBoxId()
{
    return IDC_FF_VIDEO_GROUP;
}

BOOL CDlgFilterVideoCodecPane::OnInitDialog()
{
    CDlgFilterPane::OnInitDialog();
    // The controls must exist before RefreshTransformControls runs, since it passes over any
    // without a window and their state would stay unset.
    CreateTransformControls();
    SetGroupTitle(GetUiText(L"//option/play/codecfilter/video").GetString());
    AddTableRows();
    RefreshTransformControls();
    return TRUE;
}

// Without a pool the combo is not filled and the row is reported as failed.
bool CDlgFilterVideoCodecPane::OnRowCreated(CComboBox* combo)
{
    return GetFilterCodecPool() && FillRowCombo(combo);
}

// The rectangles are placeholders; LayoutControls gives the real positions. A failed Create ends
// the method and leaves the later controls without windows, except for the label, whose failure
// does not hold back the combo.
void CDlgFilterVideoCodecPane::CreateTransformControls()
{
    const CRect none(0, 0, 80, 15);
    const DWORD check = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
    if (!m_transformGroup.Create(GetUiText(L"//option/play/codecfilter/video/transform").GetString(),
                                 WS_CHILD | WS_VISIBLE | BS_GROUPBOX, none, this, kTransformGroup))
        return;
    UseDialogFont(m_transformGroup);
    if (!m_useInternal.Create(GetUiText(L"//option/play/codecfilter/video/transform/use_internal").GetString(), check,
                              none, this, kUseInternal))
        return;
    UseDialogFont(m_useInternal);
    if (!m_unuseButDxva.Create(GetUiText(L"//option/play/codecfilter/video/transform/unuse_but_dxva").GetString(),
                               check, none, this, kUnuseButDxva))
        return;
    UseDialogFont(m_unuseButDxva);
    for (int i = 0; i < 7; ++i) {
        if (!m_formats[i].Create(kFormatNames[i], check, none, this, kFirstFormat + i))
            return;
        UseDialogFont(m_formats[i]);
    }
    if (m_decodeLabel.Create(GetUiText(L"//option/play/codecfilter/video/multi_thread_decode").GetString(),
                             WS_CHILD | WS_VISIBLE | SS_RIGHT, none, this, kDecodeLabel))
        UseDialogFont(m_decodeLabel);
    // For a drop-down combo the height given here includes the opened list, not just the closed
    // field.
    if (!m_decodeMethod.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               CRect(0, 0, 100, 100), this, kDecodeMethod))
        return;
    UseDialogFont(m_decodeMethod);
    // The item index is the stored value: 0 for single, 1 for multi. The combo has no sort style,
    // so the order of these two calls decides the meaning.
    m_decodeMethod.AddString(L"Single Thread");
    m_decodeMethod.AddString(L"Multi Thread");
}

void CDlgFilterVideoCodecPane::EnableCodecChecks(bool enable)
{
    for (CButton& format : m_formats)
        if (format.GetSafeHwnd())
            format.EnableWindow(enable);
}

// Copies the store into the controls and never the other way, so it can be called whenever the
// store may have changed.
void CDlgFilterVideoCodecPane::RefreshTransformControls()
{
    FilterCodecPool* pool = GetFilterCodecPool();
    if (!pool)
        return;
    const TransformFilterConf& conf = *pool->GetTransformConf();
    auto setCheck = [](CButton& box, bool on) {
        if (box.GetSafeHwnd())
            box.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    };
    setCheck(m_useInternal, conf.UseInternal);
    setCheck(m_unuseButDxva, conf.UseButDXVA);
    for (int i = 0; i < 7; ++i)
        setCheck(m_formats[i], conf.DxvaFormats[i]);
    if (m_unuseButDxva.GetSafeHwnd())
        m_unuseButDxva.EnableWindow(!conf.UseInternal);
    // The format boxes matter only with UseInternal off and UseButDXVA on. When disabled they
    // still show their stored ticks, so nothing is lost by switching back.
    EnableCodecChecks(!conf.UseInternal && conf.UseButDXVA);
    OvMMPlayer::Option::ValueInt* method = DecodeMethodValue(PlayPage());
    if (method && m_decodeMethod.GetSafeHwnd())
        m_decodeMethod.SetCurSel(method->Get());
}

void CDlgFilterVideoCodecPane::OnDecodeMethodChange()
{
    OvMMPlayer::Option::Page* page = PlayPage();
    OvMMPlayer::Option::ValueInt* method = DecodeMethodValue(page);
    // A method that is not null was obtained from the page, so the page needs no test of its own.
    // When Set returns false, nothing is committed or applied.
    if (!method || !method->Set(m_decodeMethod.GetCurSel()))
        return;
    page->CommitValue(method);
    page->ApplyValue(method);
}

BOOL CDlgFilterVideoCodecPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    FilterCodecPool* pool = GetFilterCodecPool();
    // The ids from 38429 to 38437 must stay contiguous: two single flags, then seven formats.
    // Whatever is not one of the first two is used as an index into DxvaFormats.
    if (code == BN_CLICKED && pool && id >= kUseInternal && id < kFirstFormat + 7) {
        // The store's flag is toggled, not read back from the box.
        TransformFilterConf& conf = *pool->GetTransformConf();
        bool& flag = id == kUseInternal    ? conf.UseInternal
                     : id == kUnuseButDxva ? conf.UseButDXVA
                                           : conf.DxvaFormats[id - kFirstFormat];
        {
            // The inner block ends the lock before the refresh, so no control messages are sent
            // while it is held.
            KW::System::Threading::Sync::ScopedLock guard(GraphStateLock());
            flag = !flag;
        }
        RefreshTransformControls();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == kDecodeMethod) {
        OnDecodeMethodChange();
        return TRUE;
    }
    return CDlgFilterPane::OnCommand(wParam, lParam);
}

void CDlgFilterVideoCodecPane::LayoutControls()
{
    // The base layout has to come first, because everything below is placed from the bottom edge
    // of the group it arranges.
    CDlgFilterPane::LayoutControls();
    CWnd* group = m_hWnd ? GetDlgItem(IDC_FF_VIDEO_GROUP) : nullptr;
    if (!group)
        return;
    CRect b;
    group->GetWindowRect(&b);
    ScreenToClient(&b);
    const int y0 = b.bottom + 10;
    MoveIfMade(m_useInternal, CRect(b.left + 15, y0 + 20, b.right - 15, y0 + 35));
    MoveIfMade(m_unuseButDxva, CRect(b.left + 32, y0 + 38, b.right - 15, y0 + 53));
    int left = b.left + 49;
    int top = y0 + 56;
    int lastLineTop = top;
    // With b.left at 10 the boxes start at 59, 139, 219 and 299; the next would be at 379, past
    // 320, so the line wraps and seven boxes make lines of four and three. lastLineTop is taken
    // before the wrap, so a full last line would not add an empty one.
    for (int i = 0; i < 7; ++i) {
        MoveIfMade(m_formats[i], CRect(left, top, left + 80, top + 15));
        lastLineTop = top;
        left += 80;
        if (left >= 320) {
            left = b.left + 49;
            top += 17;
        }
    }
    CString text;
    if (m_decodeLabel.GetSafeHwnd())
        m_decodeLabel.GetWindowText(text);
    // 400 in all without a device context.
    const int width = MeasureText(&m_decodeLabel, text.GetString(), 380) + 20;
    // With y0 at 300 the format lines are at 356 and 373, the label at 404 and the bottom of the
    // group at 430.
    const int yL = lastLineTop + 31;
    const CRect label(b.left + 5, yL, b.left + 5 + width, yL + 15);
    MoveIfMade(m_decodeLabel, label);
    MoveIfMade(m_decodeMethod, CRect(label.right + 2, yL - 1, b.right - 20, yL - 1 + 400));
    MoveIfMade(m_transformGroup, CRect(b.left, y0, b.right, yL + 26));
}
