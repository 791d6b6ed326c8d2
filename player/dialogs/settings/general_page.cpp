/*
 * Runs the General settings page, moving choices between its controls and the values of the bound
 * page. OnInitDialog fills the skin and language lists and then has ShowPage show the page; after
 * that OnCommand routes each click or list selection to a handler. Check boxes and plain lists set
 * their value and report it through Changed, while skin and language choices first go through the
 * play view, which can refuse them. Sub-dialogs run through runModal, so a replaced runModal can
 * answer them without a window.
 */
#include "player/dialogs/settings/general_page.h"

#include "framework/system/folders.h"
#include "player/app/play_view.h"
#include "player/commands/result_codes.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValuePercent;
using OvMMPlayer::Option::ValueString;

namespace {

enum : int {
    kSkinList = 1082,
    kLanguageList = 1653,
    kShortcutButton = 1080,
    kOverlayKeyButton = 1699,
    kOsdButton = 1700,
    kClockFormatButton = 1279,
    kSimilarFileButton = 1513,
    // This id and the next are also in kChecks; they have names because OnCheck treats them
    // differently from the other check boxes.
    kPauseWhenMinimize = 1015,
    kAllowMultiInstance = 1014,
};
// A click on one of these ids goes to OnCheck, which expects a ValueBool behind the control.
const int kChecks[] = {1017, 1074, 1075, 1076, 1009, 1010, 1013, 1016, 1011, 1012,
                       1014, 1015, 1659, 1712, 1713, 1714, 1018, 1715, 1719, 1720};
// Lists whose selection is stored directly as a ValueInt. The skin and language lists stay out
// because their rows stand for names found at run time.
const int kCombos[] = {1071, 1073, 1654};

}  // namespace

// Each pair ties a value number to a control id, for example 0x110F to 1014, the id OnCheck knows
// as kAllowMultiInstance.
CDlgSettingGeneral::CDlgSettingGeneral()
    : PageDialog({{0x1100, 1069}, {0x1101, 1070}, {0x1102, 1071}, {0x1103, 1017}, {0x1104, 1072}, {0x1105, 1073},
                  {0x1106, 1074}, {0x1107, 1075}, {0x1108, 1076}, {0x1109, 1009}, {0x110A, 1010}, {0x110B, 1013},
                  {0x110C, 1016}, {0x110D, 1011}, {0x110E, 1012}, {0x110F, 1014}, {0x1110, 1015}, {0x1111, 1659},
                  {0x1112, 1077}, {0x1113, 1081}, {0x1114, 1082}, {0x1115, 1653}, {0x1116, 1733}, {0x1117, 1654},
                  {0x1118, 1078}, {0x1119, 1080}, {0x111A, 1699}, {0x111B, 1513}, {0x111C, 1712}, {0x111D, 1713},
                  {0x111E, 1279}, {0x111F, 1714}, {0x1120, 1018}, {0x1121, 1715}, {0x1122, 1719}, {0x1123, 1720}},
                 static_cast<UINT>(IDD_PAGE_GENERAL), nullptr),
      runModal([](CDialog& dialog) { return dialog.DoModal(); })
{}

CDlgSettingGeneral::~CDlgSettingGeneral() = default;

// Hands out pointers to member dialogs, so they are valid only as long as this dialog lives. An
// index other than 1, 2 or 3 gives null.
OvMMPlayer::Option::PageHandler* CDlgSettingGeneral::GetSubHandler(int pageIndex)
{
    switch (pageIndex) {
    case 1: return &m_shortcut;
    case 2: return &m_shortcutRV;
    case 3: return &m_osd;
    default: return nullptr;
    }
}

BOOL CDlgSettingGeneral::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Subclassing needs the control's window, so it has to follow the base OnInitDialog, which
    // leaves the template's controls in place.
    m_overlayButton.SubclassDlgItem(kOverlayKeyButton, this);
    FillSkinCombo();
    FillLanguageCombo();
    // Shown and enabled here whatever state the template gives the button.
    if (CWnd* osd = GetDlgItem(kOsdButton)) {
        osd->ShowWindow(SW_SHOW);
        osd->EnableWindow(TRUE);
    }
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    return TRUE;
}

// Rebuilds the list from the play view's skin manager. Without a window or a view it returns
// before touching anything, so OnRefresh may call it before the dialog is created.
void CDlgSettingGeneral::FillSkinCombo()
{
    CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
    if (!m_hWnd || !view)
        return;
    SkinManager* skins = view->GetSkinManager();
    skins->Scan();
    SendDlgItemMessage(kSkinList, CB_RESETCONTENT);
    for (int i = 0; i < skins->GetCount(); ++i)
        SendDlgItemMessage(kSkinList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(skins->GetSkinName(i).c_str()));
    // CB_SETCURSEL sends no CBN_SELCHANGE, so refilling the list does not lead back into
    // OnSkinChanged.
    SendDlgItemMessage(kSkinList, CB_SETCURSEL, static_cast<WPARAM>(skins->GetCurrentIndex()));
}

// Collects the file names first and fills the control second, so GetLanguageNames has its answer
// even when there is no window. If the search finds nothing, the list of names is empty.
void CDlgSettingGeneral::FillLanguageCombo()
{
    m_languages.clear();
    WIN32_FIND_DATAW found;
    HANDLE scan = ::FindFirstFileW(GetProgramFilePath(L"lang\\*.xml").c_str(), &found);
    if (scan != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                m_languages.push_back(found.cFileName);
        } while (::FindNextFileW(scan, &found));
        ::FindClose(scan);
    }
    auto* current = ValueAt<ValueString>(PageGeneral::kLangFile);
    if (!m_hWnd || !current)
        return;
    // Rows are added in the order of m_languages, and OnLanguageChanged uses the selected row as
    // an index into it. A control that sorted its rows would load the wrong file.
    SendDlgItemMessage(kLanguageList, CB_RESETCONTENT);
    // Stays -1 when no file name equals the stored one exactly, case included; CB_SETCURSEL with
    // -1 then leaves the list without a selection.
    int selected = -1;
    for (size_t i = 0; i < m_languages.size(); ++i) {
        SendDlgItemMessage(kLanguageList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_languages[i].c_str()));
        if (m_languages[i] == static_cast<const wchar_t*>(current->Get()))
            selected = static_cast<int>(i);
    }
    SendDlgItemMessage(kLanguageList, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

// Returns TRUE for what it handles and passes the rest to PageDialog. The notification code is
// tested before the id, so other notifications from these same controls also go to the base class.
BOOL CDlgSettingGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        for (int check : kChecks)
            if (check == id) {
                OnCheck(id);
                return TRUE;
            }
        switch (id) {
        case kShortcutButton: runModal(m_shortcut); return TRUE;
        case kOverlayKeyButton: runModal(m_shortcutRV); return TRUE;
        case kOsdButton: runModal(m_osd); return TRUE;
        case kClockFormatButton: OnClockFormat(); return TRUE;
        case kSimilarFileButton: OnSimilarFile(); return TRUE;
        default: break;
        }
    } else if (code == CBN_SELCHANGE) {
        if (id == kSkinList) {
            OnSkinChanged();
            return TRUE;
        }
        if (id == kLanguageList) {
            OnLanguageChanged();
            return TRUE;
        }
        for (int combo : kCombos)
            if (combo == id) {
                // The selected row number itself becomes the value. Without a value behind the
                // control the selection is still treated as handled.
                if (auto* value = ValueOf<ValueInt>(id))
                    Changed(value, value->Set(ComboSelection(id)));
                return TRUE;
            }
    }
    return PageDialog::OnCommand(wParam, lParam);
}

void CDlgSettingGeneral::OnCheck(int id)
{
    auto* value = ValueOf<ValueBool>(id);
    if (!value)
        return;
    // The last argument decides whether the change is also applied at once; for kPauseWhenMinimize
    // it is false, so that flag is only committed.
    Changed(value, value->Set(IsChecked(id)), id != kPauseWhenMinimize);
    // Several instances are decided before the registry is read: the
    // settings file must know at once.
    if (id == kAllowMultiInstance)
        m_page->ExportToConfigFolder();
}

// Asks the skin manager to switch and shows a message if it cannot.
void CDlgSettingGeneral::OnSkinChanged()
{
    CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
    if (!view)
        return;
    if (!view->GetSkinManager()->SelectSkin(ComboSelection(kSkinList)))
        view->ShowResultMessage(kFailCannotLoadSkin);
    // Runs after success and failure alike, so the list shows the manager's current skin and not
    // merely the row that was clicked.
    FillSkinCombo();
}

void CDlgSettingGeneral::OnLanguageChanged()
{
    const int selected = ComboSelection(kLanguageList);
    // The row is -1 when nothing is selected; this check keeps it from being used as an index.
    if (selected < 0 || selected >= static_cast<int>(m_languages.size()) || m_languages[selected].empty())
        return;
    CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
    // A copy, not a reference: the name is needed again after the load, and m_languages may have
    // been refilled by then.
    const std::wstring name = m_languages[selected];
    // Through the handler's view: the dialogs library does not link the view.
    // A loaded language rebuilds every page and value, so the value is looked
    // up only afterwards, on the page bound now.
    if (view && static_cast<OvMMPlayer::HandlerView*>(view)->LoadLanguage(name.c_str())) {
        if (auto* current = ValueAt<ValueString>(PageGeneral::kLangFile))
            Changed(current, current->FromString(name.c_str()), false);
        return;
    }
    // The language in use stays; the list shows it again.
    auto* current = ValueAt<ValueString>(PageGeneral::kLangFile);
    // Same search as in FillLanguageCombo, but without scanning the folder again; -1 clears the
    // selection if the stored name is not among the files.
    int back = -1;
    for (size_t i = 0; current && i < m_languages.size(); ++i)
        if (m_languages[i] == static_cast<const wchar_t*>(current->Get()))
            back = static_cast<int>(i);
    SendDlgItemMessage(kLanguageList, CB_SETCURSEL, static_cast<WPARAM>(back));
}

// Passes the current format to the dialog and takes over the edited text only on IDOK; any other
// result leaves the value as it was.
void CDlgSettingGeneral::OnClockFormat()
{
    auto* format = ValueAt<ValueString>(PageGeneral::kShowClockTimeFormat);
    if (!format)
        return;
    CDlgTimeFormat dialog(format->Get(), this);
    // Saved with the options at exit, neither committed nor applied here.
    if (runModal(dialog) == IDOK)
        format->FromString(dialog.format);
}

void CDlgSettingGeneral::OnSimilarFile()
{
    auto* accuracy = ValueAt<ValuePercent>(PageGeneral::kOpenFileAccuracy);
    auto* useSpace = ValueAt<ValueBool>(PageGeneral::kUseSpaceForAccuracy);
    auto* exactLetter = ValueAt<ValueBool>(PageGeneral::kExactLetterForAccuracy);
    // Checked before the dialog opens, so the three settings are either all taken over on IDOK or
    // not touched at all.
    if (!accuracy || !useSpace || !exactLetter)
        return;
    CDlgSetSimilarFile dialog(accuracy->Get(), useSpace->Get(), exactLetter->Get(), this);
    if (runModal(dialog) != IDOK)
        return;
    // Read when the next file opens: committed, not applied.
    Changed(accuracy, accuracy->Set(dialog.accuracy), false);
    Changed(useSpace, useSpace->Set(dialog.useSpace), false);
    Changed(exactLetter, exactLetter->Set(dialog.exactLetter), false);
}
