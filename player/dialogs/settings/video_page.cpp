/*
 * Turns the Video page's control messages into changes of option values, with an OSD text for many
 * of them. WindowProc and OnCommand sort messages by control ID, and the handlers look up the
 * value bound to that control, change it and hand it to Changed. The tables at the top decide
 * which switch, slider or reset button belongs to which OSD command or level.
 * RunOutputLevelSelection stands apart from the page's message path: it takes the page as an
 * argument, asks through CImageSelectDialog and stores the answer.
 */
#include "player/dialogs/settings/video_page.h"

#include <versionhelpers.h>

#include <cstdio>

#include "framework/dshow/media_queries.h"
#include "framework/text/ui_text.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::Page;
using OvMMPlayer::Option::PageVideo;
using OvMMPlayer::Option::Value;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueGroupBase;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValuePercent;
using OvMMPlayer::Option::ValueRange;

namespace {

// Several of these IDs appear again as bare numbers in the tables below and in the constructor's
// map, so a changed ID has to change there too.
enum : int {
    kRatioLabel = 1479,
    kRatioSlider = 1478,
    kScreenRatio = 1277,
    kRenderer = 1151,
    kOutputLevel = 1180,
    kColorNoise = 1174,
    kAdjustLevel = 1161,
    kNoiseReset = 1473,
    kPixelShader = 1699,
    kLevelSelect = 1703,
    kVideoOffset = 1729,
    kVideoOffsetForce = 1730,
    kOffsetTop = 1534,
    kOffsetAuto = 1545,
};
// The selected ratio's value is added to this base: value 2 shows command 5637.
constexpr int kRatioCommands = 5635;

struct Command {
    int control;
    int command;
};
// Colour sliders and their reset buttons, and the switches, with their OSD commands.
const Command kColourSliders[] = {{1144, 6669}, {1145, 6671}, {1146, 6673}, {1147, 6675}};
// Here the second number is the slider that the button resets, not a command. OnReset finds the
// command through kColourSliders: button 1149 leads to slider 1144 and so to command 6669.
const Command kColourResets[] = {{1149, 1144}, {1150, 1145}, {1023, 1146}, {1024, 1147}};
const Command kSwitches[] = {{1692, 6677}, {1153, 6666}, {1154, 6667}, {1160, 6659}, {1163, 6660},
                             {1164, 6661}, {1162, 6662}, {1165, 6663}, {1166, 6664}};
// Toggled like the switches above, but without an OSD text.
const int kQuietSwitches[] = {1700, 1701, 1704, 1702, 1169};
const int kLists[] = {1151, 1152, 1155, 1168, 1176, 1177, 1180, 1276};

// Ties together the controls of one processing step. OnSlider finds a row by its slider, OnReset
// by its reset button and OnLevelOsd by its check box; path names the step in the language
// document.
struct Level {
    int check;
    int slider;
    int reset;
    const wchar_t* path;
};
const Level kLevels[] = {
    {1160, 1462, 1467, L"//option/video/image_processing/smooth"},
    {1163, 1463, 1468, L"//option/video/image_processing/sharpen"},
    {1164, 1464, 1469, L"//option/video/image_processing/deblock"},
    {1162, 1466, 1471, L"//option/video/image_processing/deinterlace"},
    {1165, 1465, 1470, L"//option/video/image_processing/denoise"},
    {1166, 1472, 1473, L"//option/video/image_processing/noise"},
};

// Returns 0 for a control that is not in the table. Callers use the result as a condition, so 0
// can't serve as a real command.
int CommandOf(const Command* table, size_t count, int control)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].control == control)
            return table[i].command;
    return 0;
}

template <size_t N>
bool Contains(const int (&ids)[N], int id)
{
    for (int candidate : ids)
        if (candidate == id)
            return true;
    return false;
}

}  // namespace

CDlgSettingVideo::CDlgSettingVideo()
    : PageDialog({{0x4100, 1130}, {0x4101, 1479}, {0x4102, 1478}, {0x4103, 1456}, {0x4104, 1277}, {0x4105, 1148},
                  {0x4106, 1149}, {0x4107, 1144}, {0x4108, 1150}, {0x4109, 1145}, {0x410A, 1023}, {0x410B, 1146},
                  {0x410C, 1024}, {0x410D, 1147}, {0x410E, 1692}, {0x410F, 1153}, {0x4110, 1154}, {0x4111, 1160},
                  {0x4112, 1163}, {0x4113, 1164}, {0x4114, 1162}, {0x4115, 1165}, {0x4116, 1166}, {0x4117, 1174},
                  {0x4118, 1161}, {0x4119, 1462}, {0x411A, 1463}, {0x411B, 1464}, {0x411C, 1466}, {0x411D, 1465},
                  {0x411E, 1472}, {0x411F, 1467}, {0x4120, 1468}, {0x4121, 1469}, {0x4122, 1471}, {0x4123, 1470},
                  {0x4124, 1473}, {0x4125, 1723}, {0x4126, 1168}, {0x4127, 1173}, {0x4128, 1720}, {0x4129, 1721},
                  {0x412A, 1722}, {0x412B, 1169}, {0x412C, 1176}, {0x412D, 1177}, {0x412E, 1180}, {0x412F, 1703},
                  {0x4130, 1158}, {0x4131, 1699}, {0x4132, 1151}, {0x4133, 1152}, {0x4134, 1155}, {0x4135, 1700},
                  {0x4136, 1167}, {0x413D, 1701}, {0x413E, 1704}, {0x413F, 1702}, {0x4140, 1729}, {0x4141, 1730},
                  {0x4142, 1276}, {0x4143, 1534}, {0x4144, 1545}},
                 static_cast<UINT>(IDD_PAGE_VIDEO), nullptr)
{}

BOOL CDlgSettingVideo::OnInitDialog()
{
    CDialog::OnInitDialog();
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    // The label is computed from the slider's position, so this comes after ShowPage.
    if (GetDlgItem(kRatioSlider))
        ShowRatioLabel(static_cast<int>(SendDlgItemMessage(kRatioSlider, TBM_GETPOS)));
    return TRUE;
}

void CDlgSettingVideo::ShowRatioLabel(int position)
{
    // The slider counts in 1/256 steps: position 256 gives "1.00:1.00" and 455 gives "1.78:1.00".
    wchar_t text[32];
    swprintf(text, std::size(text), L"%3.2f:1.00", position / 256.0);
    SetDlgItemText(kRatioLabel, text);
}

LRESULT CDlgSettingVideo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam is the trackbar's handle; it is zero for the window's own scroll bar, which goes to
    // the base class. The scroll code is not examined, so values follow the thumb during a drag.
    if (message == WM_HSCROLL && lParam) {
        OnSlider(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        return 0;
    }
    return PageDialog::WindowProc(message, wParam, lParam);
}

void CDlgSettingVideo::OnSlider(int id)
{
    // Asked from the control, because wParam carries a position for thumb messages but not for
    // arrow or page keys.
    const int position = static_cast<int>(SendDlgItemMessage(id, TBM_GETPOS));
    // The ratio is a ValueRange, not a percentage, so it is handled apart. Its label follows the
    // thumb even when no value is bound.
    if (id == kRatioSlider) {
        ShowRatioLabel(position);
        if (auto* ratio = ValueOf<ValueRange>(id))
            Changed(ratio, ratio->SetPos(position));
        return;
    }
    auto* value = ValueOf<ValuePercent>(id);
    if (!value)
        return;
    Changed(value, value->Set(position));
    if (const int command = CommandOf(kColourSliders, std::size(kColourSliders), id))
        m_page->ShowCommandMessage(command);
    // The OSD takes the stored value after Set, not the raw slider position. Colour sliders are
    // not in this table, so a slider shows one text at most.
    for (const Level& level : kLevels)
        if (level.slider == id)
            OnLevelOsd(level.check, value->Get());
}

// Shows the step's name and level, such as "name : 40". An ID outside kLevels shows nothing.
void CDlgSettingVideo::OnLevelOsd(int checkId, int level)
{
    for (const Level& row : kLevels) {
        if (row.check != checkId)
            continue;
        CString text;
        text.Format(L"%s : %d", GetUiText(row.path).GetString(), level);
        m_page->ShowOsdMessage(text);
    }
}

BOOL CDlgSettingVideo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // Past this check m_page can be null for kLevelSelect alone, whose case then finds no view and
    // does nothing. The handlers called below rely on a page.
    if (!m_page && id != kLevelSelect)
        return PageDialog::OnCommand(wParam, lParam);
    // Notification codes overlap between control classes, and CBN_SELCHANGE is 1, so the ID is
    // tested along with the code.
    if (code == CBN_SELCHANGE && (id == kScreenRatio || Contains(kLists, id))) {
        OnList(id);
        return TRUE;
    }
    if (code != BN_CLICKED)
        return PageDialog::OnCommand(wParam, lParam);
    CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
    switch (id) {
    case kPixelShader:
        if (view)
            view->ShowPixelShaderDialog(1);
        return TRUE;
    case kLevelSelect:
        // The dialog is run through a callback, so RunOutputLevelSelection itself does not depend
        // on a modal loop.
        if (view)
            RunOutputLevelSelection(m_page, [](CImageSelectDialog& dialog) { return dialog.DoModal(); });
        return TRUE;
    case kVideoOffset:
    case kVideoOffsetForce:
        // These two copy the box's state into the value, unlike the switches in OnToggle, which
        // flip the stored value.
        if (auto* flag = ValueOf<ValueBool>(id))
            Changed(flag, flag->Set(IsChecked(id)));
        return TRUE;
    case kOffsetTop:
    case kOffsetAuto:
        // Both radio buttons share one group value, which is looked up through the first button;
        // the index is 0 for kOffsetTop and 1 for kOffsetAuto.
        if (auto* group = ValueOf<ValueGroupBase>(kOffsetTop))
            Changed(group, group->Select(id == kOffsetTop ? 0 : 1));
        return TRUE;
    default: break;
    }
    if (CommandOf(kSwitches, std::size(kSwitches), id) || Contains(kQuietSwitches, id) || id == kColorNoise ||
        id == kAdjustLevel) {
        OnToggle(id);
        return TRUE;
    }
    // What is left may be a reset button. OnReset ignores IDs it does not know, and the base class
    // still gets the click, as it must for other buttons.
    OnReset(id);
    return PageDialog::OnCommand(wParam, lParam);
}

void CDlgSettingVideo::OnList(int id)
{
    auto* value = ValueOf<ValueInt>(id);
    if (!value)
        return;
    Changed(value, value->Set(ComboSelection(id)));
    // The ratio's text shows even when it did not change.
    if (id == kScreenRatio)
        m_page->ShowCommandMessage(kRatioCommands + value->Get());
}

void CDlgSettingVideo::OnToggle(int id)
{
    // "Flip vertical" is bound to FlipVert and FlipInput; only FlipVert follows it.
    auto* flag = ValueOf<ValueBool>(id);
    if (!flag || !GetDlgItem(id))
        return;
    // Flips the stored value without reading the box. A toggle is a change by definition, hence
    // the fixed true below.
    flag->Toggle();
    Changed(flag, true);
    if (const int command = CommandOf(kSwitches, std::size(kSwitches), id)) {
        m_page->ShowCommandMessage(command);
    } else if (id == kColorNoise || id == kAdjustLevel) {
        // These two have no entry in kSwitches, so their text is put together here from the
        // language document as name and on or off.
        CString text;
        text.Format(L"%s : %s",
                    GetUiText(id == kColorNoise ? L"//contextmenu/general/video/color_noise"
                                                : L"//contextmenu/general/video/autolevel")
                        .GetString(),
                    GetUiText(flag->Get() ? L"//common/on" : L"//common/off").GetString());
        m_page->ShowOsdMessage(text);
    }
}

void CDlgSettingVideo::ResetValueOf(int id)
{
    // Looked up as the base type, because sliders hold percentages while colour noise is a switch.
    // Changed runs if ResetValue reports a reset.
    Value* target = ValueOf<Value>(id);
    if (target && m_page->ResetValue(m_page->IndexOfValue(target)))
        Changed(target, true);
}

void CDlgSettingVideo::OnReset(int id)
{
    for (const Command& reset : kColourResets)
        if (reset.control == id) {
            // The field named command holds a slider ID in this table. The OSD text follows even
            // if the value already had its default.
            ResetValueOf(reset.command);
            m_page->ShowCommandMessage(CommandOf(kColourSliders, std::size(kColourSliders), reset.command));
            return;
        }
    for (const Level& level : kLevels) {
        if (level.reset != id)
            continue;
        ResetValueOf(level.slider);
        if (id == kNoiseReset) {
            // Colour noise goes back with the noise level, silently.
            ResetValueOf(kColorNoise);
            return;
        }
        // Read again after the reset, so the OSD shows the level now in force.
        if (auto* value = ValueOf<ValuePercent>(level.slider))
            OnLevelOsd(level.check, value->Get());
        return;
    }
}

// ---- Output level

CImageSelectDialog::CImageSelectDialog(int currentLevel, CWnd* parent)
    : CDialog(IDD_IMAGE_SELECT, parent), m_currentLevel(currentLevel)
{}

BOOL CImageSelectDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Both start unchecked, so an unknown level leaves neither side marked.
    CheckDlgButton(1534, BST_UNCHECKED);
    CheckDlgButton(1535, BST_UNCHECKED);
    CString title = GetUiText(L"//option/video/color_conversion/output_level_select_dialog");
    title.Trim();
    // An empty text keeps the caption from the dialog template; the same goes for the two buttons
    // below.
    if (!title.IsEmpty())
        SetWindowText(title);
    const CString ok = GetUiText(L"//common/ok");
    if (!ok.IsEmpty())
        SetDlgItemText(IDOK, ok);
    const CString cancel = GetUiText(L"//common/cancel");
    if (!cancel.IsEmpty())
        SetDlgItemText(IDCANCEL, cancel);
    if (m_currentLevel >= 0)
        CheckDlgButton(m_currentLevel != 0 ? 1535 : 1534, BST_CHECKED);
    return TRUE;
}

BEGIN_MESSAGE_MAP(CImageSelectDialog, CDialog)
    ON_STN_CLICKED(1791, OnPictureClicked)
END_MESSAGE_MAP()

void CImageSelectDialog::OnPictureClicked()
{
    POINT at;
    ::GetCursorPos(&at);
    HWND picture = ::GetDlgItem(m_hWnd, 1791);
    ::ScreenToClient(picture, &at);
    RECT client;
    ::GetClientRect(picture, &client);
    // The client area starts at 0, so right is its width. In a picture 200 wide, x = 100 still
    // counts as left and 101 as right.
    const bool right = at.x > client.right / 2;
    // CheckDlgButton does not clear the other button of a pair, so both are set.
    CheckDlgButton(1534, right ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(1535, right ? BST_CHECKED : BST_UNCHECKED);
}

void CImageSelectDialog::OnOK()
{
    // Whatever is not left counts as right, including no mark at all.
    leftChosen = IsDlgButtonChecked(1534) == BST_CHECKED;
    rightChosen = !leftChosen;
    EndDialog(IDOK);
}

bool RunOutputLevelSelection(Page* page, const std::function<INT_PTR(CImageSelectDialog&)>& run)
{
    auto* renderer = page ? dynamic_cast<ValueInt*>(page->GetValue(PageVideo::kOutput)) : nullptr;
    auto* level = page ? dynamic_cast<ValueInt*>(page->GetValue(PageVideo::kColorSpaceOutputLevel)) : nullptr;
    // Either pixel shader 2.0 or Windows Vista and later is enough; the dialog is refused when
    // both are lacking.
    if (!renderer || !level || (!SupportsPixelShader20() && !::IsWindowsVistaOrGreater()))
        return false;
    if (renderer->Get() != 6 && renderer->Get() != 8)
        return false;
    CImageSelectDialog dialog(level->Get());
    // Cancel still returns true, since the dialog did run; the stored level stays untouched.
    if (run(dialog) != IDOK)
        return true;
    // Left stores 0 and right 1. Choosing the level already in use skips both commit and apply.
    if (level->Set(dialog.leftChosen ? 0 : 1)) {
        page->CommitValue(level);
        page->ApplyValue(level);
    }
    return true;
}
