/*
 * Implements small settings dialogs for the on-screen text, the seek steps, the image size, the
 * matching of similar file names and the clock format. The OSD and seek dialogs work on a settings
 * page: a handler looks up a value by index, sets it and reports it through Changed at once,
 * without waiting for OK. The similar-files and clock dialogs use no page and keep their settings
 * in their own members, which start from the constructor's arguments. Font and colour pickers run
 * through replaceable functions.
 */
#include "player/dialogs/settings/small_dialogs.h"

#include <dlgs.h>

#include <cmath>

#include "framework/text/similar_name.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/settings/pages/page_seek_time.h"
#include "player/settings/pages/page_set_osd.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageSeekTime;
using OvMMPlayer::Option::PageSetOSD;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueColor;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {



int SpinPos(CWnd* dialog, int spin)
{
    // Passes no error flag, so a caller cannot tell an unreadable position from a real one.
    return static_cast<int>(dialog->SendDlgItemMessage(spin, UDM_GETPOS32));
}

// Index i ties together a spin, its edit and the page value kSeek1 + i, so both arrays must keep
// the order of the page's values.
const int kSeekSpins[4] = {IDC_SEEK_SPIN1, IDC_SEEK_SPIN2, IDC_SEEK_SPIN3, IDC_SEEK_SPIN4};
const int kSeekEdits[4] = {IDC_SEEK_EDIT1, IDC_SEEK_EDIT2, IDC_SEEK_EDIT3, IDC_SEEK_EDIT4};

}  // namespace

// ---- OSD

BEGIN_MESSAGE_MAP(CDlgSetOSD, OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg>)
    ON_BN_CLICKED(IDC_OSD_FONT, OnFont)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OSD_TEXT_COLOR, IDC_OSD_TEXT_COLOR, OnColor)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OSD_OUTLINE, IDC_OSD_OUTLINE, OnColor)
    ON_BN_CLICKED(IDC_OSD_AUTOSIZE, OnAutoSize)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CDlgSetOSD::CDlgSetOSD(CWnd* parent)
    : PageDialog({{0x9100, 0},
                  {0x9101, IDC_OSD_GROUP},
                  {0x9102, IDC_OSD_FONT},
                  {0x9103, IDC_OSD_SIZE_SPIN},
                  {0x9104, IDC_OSD_COLOR_LABEL},
                  {0x9105, IDC_OSD_TEXT_COLOR},
                  {0x9106, IDC_OSD_OUTLINE_LABEL},
                  {0x9107, IDC_OSD_OUTLINE},
                  {0x9108, IDC_OSD_AUTOSIZE},
                  {0x9109, IDOK},
                  {0x910A, IDCANCEL}},
                 L"setosd", static_cast<UINT>(IDD_SET_OSD), parent),
      runFontDialog([](CFontDialog& d) { return d.DoModal() == IDOK; }),
      runColorDialog([](CColorDialog& d) { return d.DoModal() == IDOK; })
{}

BOOL CDlgSetOSD::OnInitDialog()
{
    OvMMPlayer::CfgSkinDlg::OnInitDialog();
    // Both colour controls are attached, and the size range is set, before RefreshControls brings
    // the page's values to the controls.
    m_textColor.SubclassDlgItem(IDC_OSD_TEXT_COLOR, this);
    m_outlineColor.SubclassDlgItem(IDC_OSD_OUTLINE, this);
    SendDlgItemMessage(IDC_OSD_SIZE_SPIN, UDM_SETRANGE32, 0, 100);
    if (m_page) {
        m_page->ApplyTexts();
        m_page->RefreshControls();
    }
    return TRUE;
}

UINT_PTR CALLBACK CDlgSetOSD::FontHook(HWND dialog, UINT message, WPARAM, LPARAM)
{
    // chx1, chx2 and cmb4 are the strikeout box, the underline box and the colour list of the
    // common font dialog. They exist by WM_INITDIALOG, and a control that is absent is skipped.
    if (message == WM_INITDIALOG)
        for (int id : {chx1, chx2, cmb4})
            if (HWND control = ::GetDlgItem(dialog, id))
                ::EnableWindow(control, FALSE);
    // Zero lets the font dialog go on with its own handling of the message.
    return 0;
}

// Opens the font picker preset from seven page values and stores six of them back. The text colour
// only goes in, since FontHook disables the colour list; OnColor is where it changes.
void CDlgSetOSD::OnFont()
{
    auto* size = ValueAt<ValueInt>(PageSetOSD::kSize);
    auto* bold = ValueAt<ValueBool>(PageSetOSD::kBold);
    auto* italic = ValueAt<ValueBool>(PageSetOSD::kItalic);
    auto* underline = ValueAt<ValueBool>(PageSetOSD::kUnderline);
    auto* strike = ValueAt<ValueBool>(PageSetOSD::kStrike);
    auto* face = ValueAt<ValueString>(PageSetOSD::kFont);
    auto* color = ValueAt<ValueColor>(PageSetOSD::kTextColor);
    // One missing value ends the whole action, so the font is never stored in part.
    if (!size || !bold || !italic || !underline || !strike || !face || !color)
        return;
    // Zeroed first, which also ends the face name, as the copy below fills at most LF_FACESIZE - 1
    // characters.
    LOGFONTW font{};
    HDC screen = ::GetDC(nullptr);
    // Converts points to pixels; the minus sign asks for character height rather than cell height.
    // 12 points at 96 dots per inch give 12 * 96 / 72 = 16, stored as -16.
    font.lfHeight = -static_cast<LONG>(std::lround(size->Get() * ::GetDeviceCaps(screen, LOGPIXELSY) / 72.0));
    ::ReleaseDC(nullptr, screen);
    font.lfWeight = bold->Get() ? 700 : 0;
    font.lfItalic = italic->Get();
    font.lfUnderline = underline->Get();
    font.lfStrikeOut = strike->Get();
    wcsncpy(font.lfFaceName, face->Get(), LF_FACESIZE - 1);
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dialog.m_cf.rgbColors = color->Get();
    // Without this flag the font dialog ignores lpfnHook, and the three controls would stay
    // usable.
    dialog.m_cf.Flags |= CF_ENABLEHOOK;
    dialog.m_cf.lpfnHook = FontHook;
    if (!runFontDialog(dialog))
        return;
    // Sets all six values before any change is reported, so whoever reacts to the first report
    // already finds the complete font. GetSize counts tenths of a point, and the division drops
    // the fraction: 125 becomes 12.
    const bool changes[] = {
        size->Set(dialog.GetSize() / 10),         bold->Set(dialog.GetWeight() == 700),
        italic->Set(dialog.IsItalic() != FALSE),  underline->Set(dialog.IsUnderline() != FALSE),
        strike->Set(dialog.IsStrikeOut() != FALSE), face->FromString(dialog.GetFaceName()),
    };
    // Must keep the order of changes, since the loop pairs the two arrays by index.
    OvMMPlayer::Option::Value* values[] = {size, bold, italic, underline, strike, face};
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        // The six reports pass false, and one ApplyValue call after the loop stands for the whole
        // font, made only if something changed.
        Changed(values[i], changes[i], false);
        any = any || changes[i];
    }
    if (any)
        m_page->ApplyValue(face);
}

void CDlgSetOSD::OnColor(UINT id)
{
    // An id other than the text colour's means the outline; the message map sends only these two
    // here.
    auto* color = ValueAt<ValueColor>(id == IDC_OSD_TEXT_COLOR ? PageSetOSD::kTextColor : PageSetOSD::kOutlineColor);
    if (!color)
        return;
    CColorDialog dialog(color->Get(), CC_FULLOPEN, this);
    // After Cancel the value is neither set nor reported.
    if (runColorDialog(dialog))
        Changed(color, color->Set(dialog.GetColor()));
}

void CDlgSetOSD::OnAutoSize()
{
    // Takes the state from the box itself, so calling it twice with the same tick stores the same
    // value.
    if (auto* flag = ValueAt<ValueBool>(PageSetOSD::kAutoSize))
        Changed(flag, flag->Set(IsDlgButtonChecked(IDC_OSD_AUTOSIZE) == BST_CHECKED));
}

void CDlgSetOSD::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    // An up-down control sends WM_VSCROLL with its own window as the bar, so the control id tells
    // whether the size spin moved. Messages without a bar are ignored.
    if (!bar || ::GetDlgCtrlID(reinterpret_cast<CWnd*>(bar)->GetSafeHwnd()) != IDC_OSD_SIZE_SPIN)
        return;
    if (auto* size = ValueAt<ValueInt>(PageSetOSD::kSize))
        Changed(size, size->Set(SpinPos(this, IDC_OSD_SIZE_SPIN)));
}

// ---- seek steps

BEGIN_MESSAGE_MAP(CDlgSetSeekTime, OvMMPlayer::Option::PageDialog<OvMMPlayer::CfgSkinDlg>)
    ON_WM_VSCROLL()
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SEEK_DEFAULT1, IDC_SEEK_DEFAULT4, OnDefault)
    ON_BN_CLICKED(IDC_SEEK_KEYFRAME, OnKeyFrame)
END_MESSAGE_MAP()

CDlgSetSeekTime::CDlgSetSeekTime(CWnd* parent)
    : PageDialog({{0x2400, 0},
                  {0x2401, IDC_SEEK_GROUP},
                  {0x2402, IDC_SEEK_DESC},
                  {0x2403, IDC_SEEK_KEY1},
                  {0x2404, IDC_SEEK_KEY2},
                  {0x2405, IDC_SEEK_KEY3},
                  {0x2406, IDC_SEEK_KEY4},
                  {0x2407, IDC_SEEK_SEC1},
                  {0x2408, IDC_SEEK_SEC2},
                  {0x2409, IDC_SEEK_SEC3},
                  {0x240A, IDC_SEEK_SEC4},
                  {0x240B, IDC_SEEK_SPIN1},
                  {0x240C, IDC_SEEK_SPIN2},
                  {0x240D, IDC_SEEK_SPIN3},
                  {0x240E, IDC_SEEK_SPIN4},
                  {0x240F, IDC_SEEK_DEFAULT1},
                  {0x2410, IDC_SEEK_DEFAULT2},
                  {0x2411, IDC_SEEK_DEFAULT3},
                  {0x2412, IDC_SEEK_DEFAULT4},
                  {0x2413, IDC_SEEK_KEYFRAME},
                  {0x2414, IDC_SEEK_KEYFRAME_DESC},
                  {0x2415, IDOK},
                  {0x2416, IDCANCEL}},
                 L"seektime", static_cast<UINT>(IDD_SET_SEEK_TIME), parent)
{}

BOOL CDlgSetSeekTime::OnInitDialog()
{
    OvMMPlayer::CfgSkinDlg::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        // Each spin is tied to its edit by handle here, before its range and before
        // RefreshControls, so later positions reach the right edit.
        SendDlgItemMessage(kSeekSpins[i], UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, kSeekEdits[i])));
        // The lower limit goes in the first parameter and the upper in the second: a step lies
        // between 1 and 3600.
        SendDlgItemMessage(kSeekSpins[i], UDM_SETRANGE32, 1, 3600);
    }
    ApplySkin(nullptr);
    if (m_page) {
        m_page->ApplyTexts();
        m_page->RefreshControls();
    }
    return TRUE;
}

// Whichever of the four spins moved, all four positions are read and set. Set's result tells
// Changed which steps really differ, so the untouched ones are passed on as unchanged.
void CDlgSetSeekTime::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    // A missing bar becomes id 0, which the test below turns away with the other foreign controls.
    const int id = bar ? ::GetDlgCtrlID(reinterpret_cast<CWnd*>(bar)->GetSafeHwnd()) : 0;
    if (id != IDC_SEEK_SPIN1 && id != IDC_SEEK_SPIN2 && id != IDC_SEEK_SPIN3 && id != IDC_SEEK_SPIN4)
        return;
    for (int i = 0; i < 4; ++i)
        if (auto* step = ValueAt<ValueInt>(PageSeekTime::kSeek1 + i))
            Changed(step, step->Set(SpinPos(this, kSeekSpins[i])), false);
}

void CDlgSetSeekTime::OnDefault(UINT id)
{
    // Relies on consecutive ids for the four buttons and consecutive indexes for the four steps:
    // the third button gives kSeek1 + 2.
    const int index = PageSeekTime::kSeek1 + static_cast<int>(id - IDC_SEEK_DEFAULT1);
    // The change is reported only when ResetValue returns true.
    if (m_page && m_page->ResetValue(index))
        Changed(m_page->GetValue(index), true, false);
}

void CDlgSetSeekTime::OnKeyFrame()
{
    if (auto* flag = ValueAt<ValueBool>(PageSeekTime::kMoveKeyFrameUnit)) {
        // Flips the stored value without looking at the box, unlike OnAutoSize, so each click must
        // arrive here exactly once.
        flag->Toggle();
        Changed(flag, true);
    }
}

// ---- image size

CDlgSetScreenSize::CDlgSetScreenSize(CWnd* parent)
    : PageDialog({{0x4600, 0},
                  {0x4601, IDC_SIZE_GROUP},
                  {0x4602, IDC_SIZE_LABEL1},
                  {0x4603, IDC_SIZE_LIST},
                  {0x4604, IDC_SIZE_LABEL2},
                  {0x4605, IDC_SIZE_LABEL3},
                  {0x4606, IDC_SIZE_RADIO1},
                  {0x4607, IDC_SIZE_RADIO2},
                  {0x4608, IDC_SIZE_CHECK1},
                  {0x4609, IDC_SIZE_CHECK2}},
                 static_cast<UINT>(IDD_SET_SCREEN_SIZE), parent)
{}

// ---- similar files

const wchar_t* const CDlgSetSimilarFile::kSamples[kSampleCount] = {
    L"movie1.The Title.199x.DvDRip.ac3.cd1.avi",
    L"movie1.Th e Title.199x.DvDRip.ac3.cd2.avi",
    L"movie2.The Title.199x.DvDRip.ac3.cd3.avi",
    L"moviefile1_1.avi",
    L"moviefile1_2.avi",
    L"moviefile1_ 3.avi",
    L"moviefile2_1.avi",
    L"moviefile2 _2.avi",
    L"moviefile2_3.avi",
    L"moviefile2_4.avi",
    L"moviefile10 _1.avi",
    L"moviefile10_2.avi",
    L"moviefile10_3.avi",
};

// Both check boxes share OnCheck, which needs no id because it reads the two boxes together.
BEGIN_MESSAGE_MAP(CDlgSetSimilarFile, OvMMPlayer::CfgSkinDlg)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_SIMILAR_SAMPLES, OnSampleChanged)
    ON_BN_CLICKED(IDC_SIMILAR_USE_SPACE, OnCheck)
    ON_BN_CLICKED(IDC_SIMILAR_SAME_LETTER, OnCheck)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CDlgSetSimilarFile::CDlgSetSimilarFile(int accuracyPercent, bool useSpaces, bool exactLetters, CWnd* parent)
    : CfgSkinDlg(L"setsimilarfile", IDD_SET_SIMILAR_FILE, parent),
      accuracy(accuracyPercent),
      useSpace(useSpaces),
      exactLetter(exactLetters)
{}

// Fills the controls from the members given to the constructor. Preview works from those members
// rather than from the controls, so it can run before the spin has its position.
BOOL CDlgSetSimilarFile::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    const std::wstring title = GetUiText(L"//option/general/basic/option_similar").GetString();
    // An empty text leaves the title from the dialog template.
    if (!title.empty())
        SetWindowText(title.c_str());
    const int scrollBar = ::GetSystemMetrics(SM_CXVSCROLL);
    for (CListCtrl* list : {&m_samples, &m_results}) {
        list->SubclassDlgItem(list == &m_samples ? IDC_SIMILAR_SAMPLES : IDC_SIMILAR_RESULT, this);
        RECT client;
        list->GetClientRect(&client);
        // The column stops short of the list's edge by the width of a scroll bar, so a vertical
        // one does not push it into sideways scrolling.
        list->InsertColumn(0, L"", LVCFMT_LEFT, client.right - scrollBar);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    }
    // Row i must show kSamples[i], because OnSampleChanged uses the selected row as an index into
    // that array.
    for (int i = 0; i < kSampleCount; ++i)
        m_samples.InsertItem(i, kSamples[i]);
    CheckDlgButton(IDC_SIMILAR_USE_SPACE, useSpace ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_SIMILAR_SAME_LETTER, exactLetter ? BST_CHECKED : BST_UNCHECKED);
    SetUiText(m_hWnd, IDC_SIMILAR_LIST_LABEL, L"//option/general/fileaccuracy/filelist");
    SetUiText(m_hWnd, IDC_SIMILAR_SET, L"//option/general/fileaccuracy/set");
    SetUiText(m_hWnd, IDC_SIMILAR_DESC, L"//option/general/fileaccuracy/desc");
    SetUiText(m_hWnd, IDC_SIMILAR_USE_SPACE, L"//option/general/fileaccuracy/usespace");
    SetUiText(m_hWnd, IDC_SIMILAR_SAME_LETTER, L"//option/general/fileaccuracy/sameletter");
    // Set before the two calls below, which both read it; it stands in until a sample is picked.
    m_selected = GetUiText(L"//common/none").GetString();
    ShowSelected();
    Preview();
    // The range comes first, since the spin would clamp the position to whatever range it had.
    SendDlgItemMessage(IDC_SIMILAR_SPIN, UDM_SETRANGE32, 0, 100);
    SendDlgItemMessage(IDC_SIMILAR_SPIN, UDM_SETPOS32, 0, accuracy);
    return TRUE;
}

void CDlgSetSimilarFile::ShowSelected()
{
    SetDlgItemText(
        IDC_SIMILAR_SELECTED,
        (std::wstring(GetUiText(L"//option/general/fileaccuracy/selected").GetString()) + L" : " + m_selected).c_str());
}

void CDlgSetSimilarFile::Preview()
{
    // Notifications can ask for a preview before the result list is attached; there is nothing to
    // fill then.
    if (!m_results.GetSafeHwnd())
        return;
    m_results.DeleteAllItems();
    int row = 0;
    // Tests every sample against the selected name with the current accuracy and switches. Row
    // advances only on a match, so the results have no gaps.
    for (const wchar_t* sample : kSamples)
        if (MatchSimilarFileName(CString(m_selected.c_str()), CString(sample), accuracy, useSpace, exactLetter))
            m_results.InsertItem(row++, sample);
}

void CDlgSetSimilarFile::OnSampleChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_samples.GetNextItem(-1, LVNI_SELECTED);
    // Moving the selection also notifies for the row that loses it, when none may be selected; the
    // last choice is kept then. The same name again is skipped, which avoids rebuilding the
    // results for nothing.
    if (row < 0 || row >= kSampleCount || m_selected == kSamples[row])
        return;
    m_selected = kSamples[row];
    ShowSelected();
    Preview();
}

void CDlgSetSimilarFile::OnCheck()
{
    useSpace = IsDlgButtonChecked(IDC_SIMILAR_USE_SPACE) == BST_CHECKED;
    exactLetter = IsDlgButtonChecked(IDC_SIMILAR_SAME_LETTER) == BST_CHECKED;
    Preview();
}

void CDlgSetSimilarFile::OnVScroll(UINT, UINT, CScrollBar* bar)
{
    if (!bar || ::GetDlgCtrlID(reinterpret_cast<CWnd*>(bar)->GetSafeHwnd()) != IDC_SIMILAR_SPIN)
        return;
    // Updates the member first, as Preview matches with it, so the results follow each step of the
    // spin.
    accuracy = SpinPos(this, IDC_SIMILAR_SPIN);
    Preview();
}

void CDlgSetSimilarFile::OnOK()
{
    // Reads the controls once more, because until now accuracy followed only scroll messages. The
    // preview handlers change these same members before OK, so a changed member alone does not
    // mean the user accepted it; the IDOK result does.
    accuracy = SpinPos(this, IDC_SIMILAR_SPIN);
    useSpace = IsDlgButtonChecked(IDC_SIMILAR_USE_SPACE) == BST_CHECKED;
    exactLetter = IsDlgButtonChecked(IDC_SIMILAR_SAME_LETTER) == BST_CHECKED;
    EndDialog(IDOK);
}

// ---- clock format

CDlgTimeFormat::CDlgTimeFormat(const wchar_t* text, CWnd* parent) : CDialog(IDD_TIME_FORMAT, parent), format(text) {}

BOOL CDlgTimeFormat::OnInitDialog()
{
    // The base call puts format into the edit through DoDataExchange, so format must hold its text
    // by then.
    CDialog::OnInitDialog();
    const std::wstring title = GetUiText(L"//option/general/show_clock_time_format").GetString();
    if (!title.empty())
        SetWindowText(title.c_str());
    CString help = GetUiText(L"//option/general/show_clock_time_format/format");
    // Brings all line ends to a single form before widening them. Replacing only \n would turn an
    // existing \r\n into \r\r\n; this way both \n and \r\n end up as \r\n.
    help.Replace(L"\r\n", L"\n");
    help.Replace(L"\n", L"\r\n");
    SetDlgItemText(IDC_TIME_FORMAT_HELP, help);
    SetUiText(m_hWnd, IDOK, L"//common/ok");
    SetUiText(m_hWnd, IDCANCEL, L"//common/cancel");
    return TRUE;
}

void CDlgTimeFormat::DoDataExchange(CDataExchange* pDX)
{
    // One line serves both directions: it fills the edit from format when the dialog opens, and
    // reads the edit back into format when data is saved.
    DDX_Text(pDX, IDC_TIME_FORMAT_EDIT, format);
}
