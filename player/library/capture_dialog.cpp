/*
 * Lets the user save video frames as pictures, one at a time or as a continuous run. The
 * constructor fills the fields from the stored video options, and changes to folder, format and
 * quality are written back as they happen. A single capture first tries the current image and
 * otherwise goes through the video transform filter; a continuous one is set up on that filter
 * feature by feature and switched on and off with the same button. m_ready keeps change
 * notifications sent during setup from being taken for user input.
 */
#include "player/library/capture_dialog.h"

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/atl/atlbase.h"

#include <shlwapi.h>

#include <memory>

#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/ddx.h"
#include "player/commands/command_options.h"
#include "player/graph/filter_director.h"
#include "player/library/dialog_texts.h"
#include "player/library/frame_capture.h"
#include "player/library/video_options.h"
#include "player/playback/player_handler.h"

namespace {

// These numbers identify the entries in the stored video options. Changing one would cut the
// dialog off from the values already saved under it.
constexpr int kFolderValue = 38;
constexpr int kFormatValue = 39;
constexpr int kQualityValue = 40;
constexpr int kCountValue = 41;
constexpr int kGapValue = 42;
// The same limits feed the spin buttons and the checks in DoDataExchange, so the arrows cannot
// reach a number the checks refuse.
constexpr int kQualityMin = 1, kQualityMax = 100;
constexpr int kCountMin = 1, kCountMax = 999;
constexpr int kGapMin = 1, kGapMax = 100;



using TransformControl = CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl>;
using TransformInfo = CComQIPtr<ovavf::IVideoTransformInfo, &ovavf::IID_IVideoTransformInfo>;

}  // namespace

// The count and gap boxes share one handler because neither is saved; quality has its own, which
// stores the number.
BEGIN_MESSAGE_MAP(CCaptureDialog, CDialog)
    ON_BN_CLICKED(IDC_CD_SELECT_FOLDER, OnSelectFolder)
    ON_BN_CLICKED(IDC_CD_OPEN_FOLDER, OnOpenFolder)
    ON_CBN_SELCHANGE(IDC_CD_FORMAT, OnFormatChanged)
    ON_EN_CHANGE(IDC_CD_QUALITY, OnQualityChanged)
    ON_EN_CHANGE(IDC_CD_COUNT, OnNumberChanged)
    ON_EN_CHANGE(IDC_CD_GAP, OnNumberChanged)
    ON_BN_CLICKED(IDC_CD_CAPTURE_NOW, OnCaptureNow)
    ON_BN_CLICKED(IDC_CD_CONTINUOUS, OnContinuous)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCaptureDialog::CCaptureDialog(OvMMPlayer::PlayerHandler* handler, CWnd* parent)
    : CDialog(IDD, parent), m_handler(handler)
{
    std::wstring folder = OvMMPlayer::ReadVideoText(kFolderValue, L"Capture");
    // An entry that is stored but empty does not bring in the default given to the read, so it is
    // caught here.
    if (folder.empty())
        folder = L"Capture";
    // A relative folder, such as the default, is turned into a full path by GetDataFilePath; an
    // absolute one is kept as it is.
    if (PathIsRelativeW(folder.c_str()))
        folder = GetDataFilePath(folder.c_str());
    m_folder = folder.c_str();
    m_format = OvMMPlayer::ReadVideoNumber(kFormatValue, 0);
    m_quality = OvMMPlayer::ReadVideoNumber(kQualityValue, 80);
    m_count = OvMMPlayer::ReadVideoNumber(kCountValue, 10);
    m_gap = OvMMPlayer::ReadVideoNumber(kGapValue, 1);
}

// Each range check directly follows the exchange of its own field, because MFC puts the focus on
// the control exchanged last when a check fails. A failed check prompts the user and makes
// UpdateData return FALSE.
void CCaptureDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CD_FOLDER, m_folder);
    DDX_CBIndex(pDX, IDC_CD_FORMAT, m_format);
    DDX_Text(pDX, IDC_CD_QUALITY, m_quality);
    DDV_MinMaxInt(pDX, m_quality, kQualityMin, kQualityMax);
    DDX_Text(pDX, IDC_CD_COUNT, m_count);
    DDV_MinMaxInt(pDX, m_count, kCountMin, kCountMax);
    DDX_Text(pDX, IDC_CD_GAP, m_gap);
    DDV_MinMaxInt(pDX, m_gap, kGapMin, kGapMax);
}

BOOL CCaptureDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    OvMMPlayer::ApplyDialogTexts(m_hWnd, {{IDC_CD_FOLDER_GROUP, L"//capture_dialog/folder"},
                                          {IDC_CD_SELECT_FOLDER, L"//capture_dialog/folder/btn_select_folder"},
                                          {IDC_CD_OPEN_FOLDER, L"//capture_dialog/folder/btn_open_folder"},
                                          {IDC_CD_CONFIG_GROUP, L"//capture_dialog/config"},
                                          {IDC_CD_FORMAT_LABEL, L"//capture_dialog/config/static_format"},
                                          {IDC_CD_QUALITY_LABEL, L"//capture_dialog/config/static_jpg_quality"},
                                          {IDC_CD_COUNT_LABEL, L"//capture_dialog/config/static_frame_count"},
                                          {IDC_CD_GAP_LABEL, L"//capture_dialog/config/static_frame_gap"},
                                          {IDC_CD_CAPTURE_NOW, L"//capture_dialog/config/btn_capture_now"}});
    ShowContinuousText();
    HWND formats = ::GetDlgItem(m_hWnd, IDC_CD_FORMAT);
    // m_format is the selected position in this list, so entries must be added in the index order
    // of GetCaptureFormat, and before UpdateData selects one.
    for (int i = 0; i < 3; ++i)
        ::SendMessageW(formats, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(OvMMPlayer::GetCaptureFormat(i).comboText));
    const struct {
        int id;
        int low, high;
    } spins[] = {{IDC_CD_QUALITY_SPIN, kQualityMin, kQualityMax},
                 {IDC_CD_COUNT_SPIN, kCountMin, kCountMax},
                 {IDC_CD_GAP_SPIN, kGapMin, kGapMax}};
    for (const auto& s : spins)
        ::SendDlgItemMessageW(m_hWnd, s.id, UDM_SETRANGE32, s.low, s.high);
    // Filling the edit boxes sends change notifications. m_ready is still false at this point, so
    // OnQualityChanged does not write the options back and OnNumberChanged does not read
    // half-filled fields.
    UpdateData(FALSE);
    CenterWindow();
    m_ready = true;
    return TRUE;
}

// The caption follows m_running, so this has to be called after each change of the flag. If no
// text is found, the button keeps the one it has.
void CCaptureDialog::ShowContinuousText()
{
    const CString text = GetUiText(m_running ? L"//capture_dialog/config/btn_capture_continuity_stop"
                                             : L"//capture_dialog/config/btn_capture_continuity");
    if (!text.IsEmpty())
        ::SetDlgItemTextW(m_hWnd, IDC_CD_CONTINUOUS, text);
}

void CCaptureDialog::OnSelectFolder()
{
    const CString chosen = BrowseForFolder(m_hWnd, m_folder, 0x49);
    // An empty result means no folder was chosen; the field and the stored option keep their
    // values.
    if (chosen.IsEmpty())
        return;
    m_folder = chosen;
    OvMMPlayer::SetOptionText(OvMMPlayer::GetVideoPage(), kFolderValue, m_folder);
    UpdateData(FALSE);
}

void CCaptureDialog::OnOpenFolder()
{
    OpenFolderInExplorer(m_folder, false);
}

void CCaptureDialog::OnFormatChanged()
{
    // Reads the list alone instead of calling UpdateData, so an out-of-range number in another
    // field neither prompts nor stops the format from being stored.
    m_format = static_cast<int>(::SendDlgItemMessageW(m_hWnd, IDC_CD_FORMAT, CB_GETCURSEL, 0, 0));
    OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), kFormatValue, m_format);
}

void CCaptureDialog::OnQualityChanged()
{
    // A number outside 1 to 100, such as 0 or 101, fails the exchange and is not stored.
    if (!m_ready || !UpdateData(TRUE))
        return;
    OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), kQualityValue, m_quality);
}

void CCaptureDialog::OnNumberChanged()
{
    // Frame count and gap stay the dialog's: the options keep theirs.
    if (m_ready)
        UpdateData(TRUE);
}

void CCaptureDialog::OnCaptureNow()
{
    if (!UpdateData(TRUE))
        return;
    const std::wstring folder = m_folder.GetString();
    if (m_handler && m_handler->GetPlayView()) {
        long size = 0;
        // The unique_ptr takes over the image buffer, so it is freed on each way out; saving only
        // borrows it.
        std::unique_ptr<BYTE[]> image(OvMMPlayer::TakeCurrentImage(&size));
        if (image) {
            OvMMPlayer::SaveCapturedFrame(m_handler, image.get(), size, folder, m_format);
            return;
        }
    }
    // Reached when there is no play view or it gave no image; the filter is then asked for the
    // frame.
    OvMMPlayer::CaptureThroughFilter(m_handler, folder, m_format, -1, m_quality, true);
}

void CCaptureDialog::OnContinuous()
{
    if (!UpdateData(TRUE))
        return;
    CComPtr<IBaseFilter> transform = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetVideoTransform();
    // Both interfaces are asked of the same filter. With no filter in the graph both are null, and
    // the user gets the message that it is missing.
    TransformInfo capture = transform.p;
    TransformControl control = transform.p;
    if (!capture || !control) {
        OvMMPlayer::ShowCaptureStatus(m_handler, OvMMPlayer::kCaptureFilterMissing);
        return;
    }
    namespace f = ovavf::feature;
    // The second press ends the run. This comes before any settings are sent, so stopping does not
    // alter the folder, format or range on the filter.
    if (m_running) {
        control->SetFeature(f::kCaptureStart, 0);
        m_running = false;
        ShowContinuousText();
        return;
    }
    const std::wstring folder = m_folder.GetString();
    // Without a play view the media path is empty, and the prefix is made from the folder alone.
    const std::wstring media = m_handler && m_handler->GetPlayView() ? m_handler->GetPlayView()->GetMediaPath() : L"";
    control->SetFeatureText(f::kCaptureFolder, folder.c_str());
    control->SetFeatureText(f::kCapturePrefix, OvMMPlayer::MakeCapturePrefix(folder, media).c_str());
    control->SetFeature(f::kCaptureFormat, m_format);
    control->SetFeature(f::kCaptureQuality, m_quality);
    // The run starts at the frame now showing. At frame 500 with a count of 10 the filter gets 500
    // as first and 510 as last.
    const int first = control->IsFeatureOn(f::kCurrentFrame);
    control->SetFeature(f::kCaptureFirst, first);
    control->SetFeature(f::kCaptureLast, first + m_count);
    control->SetFeature(f::kCaptureGap, m_gap);
    control->SetFeature(f::kCaptureMode, ovavf::kCaptureContinuous);
    m_running = true;
    ShowContinuousText();
    // The start switch comes last, so that the folder, range, gap and mode are in place when the
    // filter begins.
    control->SetFeature(f::kCaptureStart, 1);
}

void CCaptureDialog::OnCancel()
{
    // Ends the dialog with 0, where the base class would give IDCANCEL; code that calls DoModal
    // has to expect that value.
    EndDialog(0);
}

void CCaptureDialog::OnDestroy()
{
    // Nothing is read here: a range prompt would open over a window going away.
    m_ready = false;
    CDialog::OnDestroy();
}
