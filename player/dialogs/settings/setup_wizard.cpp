/*
 * Leads the user through a four-page set-up wizard and stores the answers in the option tree. The
 * pages share a base class that fills in texts and moves radio choices in and out of its groups,
 * while the sheet holds the mode picked on the first page and decides in Navigate which page comes
 * next. Nothing is stored on the way: only after Finish does ApplyAll let the pages write their
 * choices, so cancelling leaves the options untouched.
 */
#include "player/dialogs/settings/setup_wizard.h"

#include <string>

#include "framework/system/current_objects.h"
#include "framework/system/system_queries.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/settings_dialogs_res.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/values.h"

namespace OvMMPlayer::Option {

namespace {

using OvMMPlayer::Option::kSetAudioPage;
using OvMMPlayer::Option::kSubtitleFolderPage;
using OvMMPlayer::Option::kSubtitlePage;
using OvMMPlayer::Option::kVideoPage;

// Sets a value through its typed setter; a change is committed and applied.
template <class V, class T>
void Store(Director* director, int pageIndex, int valueIndex, T value)
{
    // A missing director or page, or a value of a type other than V, is skipped in silence, so a
    // wrong V at a call shows up only as a setting that does not change.
    Page* page = director ? director->GetPage(pageIndex) : nullptr;
    auto* target = page ? dynamic_cast<V*>(page->GetValue(valueIndex)) : nullptr;
    // When Set returns false, neither the commit nor the apply runs.
    if (target && target->Set(value)) {
        page->CommitValue(target);
        page->ApplyValue(target);
    }
}

void SelectMember(Director* director, int pageIndex, int valueIndex, int member)
{
    Page* page = director ? director->GetPage(pageIndex) : nullptr;
    auto* group = page ? dynamic_cast<ValueGroupBase*>(page->GetValue(valueIndex)) : nullptr;
    // The same order as in Store, for a value that picks one member of a group.
    if (group && group->Select(member)) {
        page->CommitValue(group);
        page->ApplyValue(group);
    }
}

}  // namespace

CWizPage::CWizPage(UINT templateId, const wchar_t* headerPath, const wchar_t* subtitlePath, std::vector<Group> groups,
                   std::vector<Label> labels)
    : CPropertyPage(templateId), m_groups(std::move(groups)), m_labels(std::move(labels))
{
    SetHeaderTitle(GetUiText(headerPath).GetString());
    SetHeaderSubTitle(GetUiText(subtitlePath).GetString());
}

CWizPropSheet* CWizPage::GetWizard() const
{
    // The cast is unchecked, so these pages must be added only to a CWizPropSheet. Callers here
    // also allow for a null sheet.
    return static_cast<CWizPropSheet*>(GetSheet());
}

BOOL CWizPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (const Label& label : m_labels) {
        const std::wstring text = GetUiText(label.path).GetString();
        // An empty text keeps what the template says.
        if (!text.empty())
            SetDlgItemText(label.control, text.c_str());
    }
    return TRUE;
}

void CWizPage::DoDataExchange(CDataExchange* pDX)
{
    // The choice is the position of the selected button within its group, counted from 0, or -1
    // when none is selected. The same loop serves both directions.
    for (Group& group : m_groups)
        DDX_Radio(pDX, group.firstRadio, group.choice);
}

BOOL CWizPage::OnSetActive()
{
    // Runs before the base class activates the page, so the choices that OnEnter sets are already
    // in place by then.
    OnEnter();
    if (CWizPropSheet* sheet = GetWizard())
        sheet->SetTitle(GetUiText(L"//xelo_wizard").GetString());
    return CPropertyPage::OnSetActive();
}

LRESULT CWizPage::OnWizardNext()
{
    CWizPropSheet* sheet = GetWizard();
    // The result is the template number of the page to go to, or -1 to stay on this one.
    return sheet ? sheet->Navigate(sheet->GetPageIndex(this), true) : -1;
}

BOOL CWizPage::OnWizardFinish()
{
    // The sheet does not ask the last page to give up its data first.
    UpdateData(TRUE);
    return TRUE;
}

LRESULT CWizPage::OnWizardBack()
{
    CWizPropSheet* sheet = GetWizard();
    return sheet ? sheet->Navigate(sheet->GetPageIndex(this), false) : -1;
}

// The group starts at choice 1. That number later becomes the wizard's mode: 1 leads through the
// video page, and 0 skips it.
CWizPageEntry::CWizPageEntry()
    : CWizPage(IDD_WIZ_ENTRY, L"//xelo_wizard/start/header", L"//xelo_wizard/start/subtitle",
               {{IDC_WIZ_ENTRY_NORMAL, 1}},
               {{IDC_WIZ_ENTRY_NORMAL, L"//xelo_wizard/start/normal"},
                {IDC_WIZ_ENTRY_NORMAL_DESC, L"//xelo_wizard/start/normal/desc"},
                {IDC_WIZ_ENTRY_NORMAL_INFO, L"//xelo_wizard/start/normal/info"},
                {IDC_WIZ_ENTRY_HIGH, L"//xelo_wizard/start/high_quality"},
                {IDC_WIZ_ENTRY_HIGH_DESC, L"//xelo_wizard/start/high_quality/desc"},
                {IDC_WIZ_ENTRY_HIGH_INFO, L"//xelo_wizard/start/high_quality/info"}})
{}

// Starts on the third output on Vista or later and on the second one before it, as choices count
// from 0.
CWizPageVideo::CWizPageVideo()
    : CWizPage(IDD_WIZ_VIDEO, L"//xelo_wizard/video/header", L"//xelo_wizard/video/subtitle",
               {{IDC_WIZ_VIDEO_VMR7, IsVistaOrLater() ? 2 : 1}},
               {{IDC_WIZ_VIDEO_OUTPUT, L"//xelo_wizard/video/output"},
                {IDC_WIZ_VIDEO_DESC, L"//xelo_wizard/video/output/desc"},
                {IDC_WIZ_VIDEO_VMR7, L"//xelo_wizard/video/output/vmr7"},
                {IDC_WIZ_VIDEO_VMR9, L"//xelo_wizard/video/output/vmr9"},
                {IDC_WIZ_VIDEO_EVR, L"//xelo_wizard/video/output/evr"},
                {IDC_WIZ_VIDEO_INFO, L"//xelo_wizard/video/output/info"}})
{}

void CWizPageVideo::Apply(CWizPropSheet* sheet)
{
    static const int kHighQualityOutputs[] = {4, 6, 8};
    const int choice = GetChoice();
    // In mode 0 the video page was skipped, so its choice is ignored and output 0 is stored.
    // Otherwise the choice is an index: 2 stores output 8, while -1 stores nothing.
    if (sheet->GetMode() == 0)
        Store<ValueInt>(sheet->GetDirector(), kVideoPage, PageVideo::kOutput, 0);
    else if (choice >= 0 && choice < 3)
        Store<ValueInt>(sheet->GetDirector(), kVideoPage, PageVideo::kOutput, kHighQualityOutputs[choice]);
}

// Holds two radio groups. Group 0 is the output and group 1 the language handling; OnEnter and
// Apply rely on that order.
CWizPageSubtitle::CWizPageSubtitle()
    : CWizPage(IDD_WIZ_SUBTITLE, L"//xelo_wizard/subtitle/header", L"//xelo_wizard/subtitle/subtitle",
               {{IDC_WIZ_SUB_IMAGE, 0}, {IDC_WIZ_SUB_LOCAL, 0}},
               {{IDC_WIZ_SUB_OUTPUT, L"//xelo_wizard/subtitle/output"},
                {IDC_WIZ_SUB_IMAGE, L"//xelo_wizard/subtitle/output/image"},
                {IDC_WIZ_SUB_IMAGE_DESC, L"//xelo_wizard/subtitle/output/image/desc"},
                {IDC_WIZ_SUB_OVERLAY, L"//xelo_wizard/subtitle/output/overlay"},
                {IDC_WIZ_SUB_OVERLAY_DESC, L"//xelo_wizard/subtitle/output/overlay/desc"},
                {IDC_WIZ_SUB_OVERLAY_INFO, L"//xelo_wizard/subtitle/output/overlay/info"},
                {IDC_WIZ_SUB_UNIFIED, L"//xelo_wizard/subtitle/unified"},
                {IDC_WIZ_SUB_LOCAL, L"//xelo_wizard/subtitle/unified/use_local_lang"},
                {IDC_WIZ_SUB_ALL, L"//xelo_wizard/subtitle/unified/all_lang"},
                {IDC_WIZ_SUB_INFO, L"//xelo_wizard/subtitle/unified/info"}})
{}

void CWizPageSubtitle::OnEnter()
{
    const int mode = GetWizard() ? GetWizard()->GetMode() : 0;
    // The overlay button can be used only in mode 1. In mode 0 the choice set below is 0, so the
    // disabled button is not the selected one.
    if (HWND overlay = ::GetDlgItem(m_hWnd, IDC_WIZ_SUB_OVERLAY))
        ::EnableWindow(overlay, mode == 1);
    // Runs on each activation, so going back and forth resets the output choice to the mode, while
    // the language choice is kept.
    SetChoice(0, mode);
    UpdateData(FALSE);
}

void CWizPageSubtitle::Apply(CWizPropSheet* sheet)
{
    Director* director = sheet->GetDirector();
    switch (GetChoice(0)) {
    case 0: SelectMember(director, kSubtitlePage, PageSubtitle::kOutputDevice, 0); break;
    case 1:
        // Choice 1 also switches kExtendVideo on, before the device is selected. Choice 0 leaves
        // that flag as it was.
        Store<ValueBool>(director, kSubtitlePage, PageSubtitle::kExtendVideo, true);
        SelectMember(director, kSubtitlePage, PageSubtitle::kOutputDevice, 1);
        break;
    // With no output chosen, the language group is not stored either.
    default: return;
    }
    switch (GetChoice(1)) {
    case 0:
        // The language is set before its use is switched on, so it is in place when the flag is
        // applied. Choice 1 only switches the flag off and keeps the stored language.
        Store<ValueInt>(director, kSubtitleFolderPage, PageSubtitleFolder::kSelLang, 0);
        Store<ValueBool>(director, kSubtitleFolderPage, PageSubtitleFolder::kUseLang, true);
        break;
    case 1: Store<ValueBool>(director, kSubtitleFolderPage, PageSubtitleFolder::kUseLang, false); break;
    default: break;
    }
}

CWizPageSpeaker::CWizPageSpeaker()
    : CWizPage(IDD_WIZ_SPEAKER, L"//xelo_wizard/speaker/header", L"//xelo_wizard/speaker/subtitle",
               {{IDC_WIZ_SPK_CH2, 0}},
               {{IDC_WIZ_SPK_SETTING, L"//xelo_wizard/speaker/setting"},
                {IDC_WIZ_SPK_DESC, L"//xelo_wizard/speaker/setting/desc"},
                {IDC_WIZ_SPK_CH2, L"//xelo_wizard/speaker/setting/ch2"},
                {IDC_WIZ_SPK_CH21, L"//xelo_wizard/speaker/setting/ch21"},
                {IDC_WIZ_SPK_CH4, L"//xelo_wizard/speaker/setting/ch4"},
                {IDC_WIZ_SPK_CH51, L"//xelo_wizard/speaker/setting/ch51"},
                {IDC_WIZ_SPK_SPDIF, L"//xelo_wizard/speaker/setting/spdif"}})
{}

void CWizPageSpeaker::Apply(CWizPropSheet* sheet)
{
    static const int kChannels[] = {1, 12, 4, 17};
    const int choice = GetChoice();
    // Choices 0 to 3 index kChannels, and 4 is the optical output, which has no entry there.
    if (choice < 0 || choice > 4)
        return;
    Director* director = sheet->GetDirector();
    const bool optical = choice == 4;
    // Choice 3 stores channel value 17, output 0 and the flags off. Choice 4 leaves the channel
    // value alone, stores output 2 and turns the flags on.
    if (!optical)
        Store<ValueInt>(director, kSetAudioPage, PageSetAudioCodec::kChannel, kChannels[choice]);
    Store<ValueInt>(director, kSetAudioPage, PageSetAudioCodec::kOutput, optical ? 2 : 0);
    // Written for both kinds of output, so going back to speakers also clears flags left from an
    // earlier optical set-up.
    for (int flag :
         {PageSetAudioCodec::kUseAC3SPDIF, PageSetAudioCodec::kUseEAC3SPDIF, PageSetAudioCodec::kUseTrueHDSPDIF,
          PageSetAudioCodec::kUseDTSSPDIF, PageSetAudioCodec::kUseDTSHDSPDIF})
        Store<ValueBool>(director, kSetAudioPage, flag, optical);
}

// The page objects are members of the sheet and live as long as it does. A null director falls
// back to the application's own.
CWizPropSheet::CWizPropSheet(HBITMAP header, Director* director)
    : CPropertySheet(L"", nullptr, 0, nullptr, nullptr, header),
      m_director(director ? director : GetOptionDirector()), m_handlers{&entry, &video, &subtitle, &speaker}
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    // The order of these calls fixes the page indexes 0 to 3 that Navigate uses.
    AddPage(&entry);
    AddPage(&video);
    AddPage(&subtitle);
    AddPage(&speaker);
}

BOOL CWizPropSheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    ::PostMessageW(m_hWnd, PSM_SETWIZBUTTONS, 0, PSWIZB_NEXT);
    SetTitle(GetUiText(L"//xelo_wizard").GetString());
    return TRUE;
}

LRESULT CWizPropSheet::Navigate(int index, bool next)
{
    int target = -1;
    DWORD buttons = 0;
    // Combines page and direction into one number: subtitle is page 2, so Next gives 2 * 2 + 1 =
    // 5. Moves without a case, such as Back on the first page, return -1 and stay put.
    switch (index * 2 + (next ? 1 : 0)) {
    case 1:  // entry, Next
        // The choice has to be fetched from the buttons now, because it decides the target before
        // the page is left.
        entry.UpdateData(TRUE);
        m_mode = entry.GetChoice();
        buttons = PSWIZB_BACK | PSWIZB_NEXT;
        target = m_mode == 1 ? 1 : 2;
        break;
    case 2:  // video, Back
        buttons = PSWIZB_NEXT;
        target = 0;
        break;
    case 3:  // video, Next
        buttons = PSWIZB_BACK | PSWIZB_NEXT;
        target = 2;
        break;
    case 4:  // subtitle, Back
        // Back retraces the way taken: to the video page in mode 1, otherwise to the entry page,
        // which has no Back button.
        buttons = m_mode == 1 ? PSWIZB_BACK | PSWIZB_NEXT : PSWIZB_NEXT;
        target = m_mode == 1 ? 1 : 0;
        break;
    case 5:  // subtitle, Next
        // The speaker page is the last one, so Finish takes the place of Next.
        buttons = PSWIZB_BACK | PSWIZB_FINISH;
        target = 3;
        break;
    case 6:  // speaker, Back
        buttons = PSWIZB_BACK | PSWIZB_NEXT;
        target = 2;
        break;
    default: return -1;
    }
    // The buttons are those of the target page, not of the page being left.
    SetWizardButtons(buttons);
    return GetPage(target)->GetTemplateId();
}

void CWizPropSheet::ApplyAll()
{
    // Runs for the video page even when it was never shown, which is why its Apply checks the
    // mode. The windows are gone by now, so the pages work from their stored choices.
    for (IWizHandler* handler : m_handlers)
        handler->Apply(this);
}

}  // namespace OvMMPlayer::Option

void RunSetupWizard()
{
    HBITMAP header = static_cast<HBITMAP>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_WIZARD_HEADER), IMAGE_BITMAP, 0, 0, 0));
    // Without the header image the wizard does not start at all.
    if (!header)
        return;
    {
        // The inner block destroys the sheet before the bitmap it was given is deleted below.
        OvMMPlayer::Option::CWizPropSheet sheet(header);
        if (sheet.DoModal() == ID_WIZFINISH)
            sheet.ApplyAll();
    }
    ::DeleteObject(header);
}
