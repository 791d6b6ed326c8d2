/*
 * Keeps the dialog's fields, its members and the stored video options in step, and turns one press
 * of OK into a chain of window messages that fills a sheet of frames. The constructor loads the
 * options, remembers the playing position and pauses; the destructor puts the playback back. OnOK
 * plans the times and asks for the first frame. RequestFrame seeks and arms the transform filter,
 * OnCopyData draws the answer and posts kNextFrame or kComplete, and OnComplete saves the sheet.
 * m_index, m_time, m_remaining and m_outstanding carry the state between these messages, so at
 * most one frame is awaited at a time.
 */
#include "player/library/snapshot_dialog.h"

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/atl/atlbase.h"

#include <commdlg.h>
#include <control.h>
#include <shlwapi.h>

#include "framework/system/folders.h"
#include "framework/text/media_files.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/ddx.h"
#include "player/commands/command_options.h"
#include "player/dialogs/codecs/format_setting_dialog.h"
#include "player/graph/filter_director.h"
#include "player/library/dialog_texts.h"
#include "player/library/frame_capture.h"
#include "player/library/video_options.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/running_graph_media.h"
#include "splitters/base/interfaces.h"

namespace {

using OvMMPlayer::Util::FilterDirector;
using TransformControl = CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl>;
using TransformInfo = CComQIPtr<ovavf::IVideoTransformInfo, &ovavf::IID_IVideoTransformInfo>;

// Option numbers on the video page. They count up from kFolder, so kColumns is 44, kFileInfo 52
// and kTimeMargin 58. Inserting or moving an entry shifts all that follow and makes them read
// other stored options.
enum Values {
    kFolder = 43,
    kColumns,
    kRows,
    kBySize,
    kSheetWidth,
    kRatio,
    kMargin,
    kDrawFileInfo,
    kDrawPlaybackTime,
    kFileInfo,
    kFontName,
    kFontSize,
    kFontColor,
    kOutlineColor,
    kJpegQuality,
    kTimeMargin,
    kSeekKeyFrame,
    kWithSubtitle,
    kCloseOnComplete,
};

// A number field, the spin control beside it and the inclusive limits.
struct Range {
    int id, spin, low, high;
};
// OnInitDialog hands these limits to the spins. Apart from the font size they appear again as DDV
// checks in DoDataExchange, so a limit has to be changed in both places.
const Range kRanges[] = {
    {IDC_SS_HORZ, IDC_SS_HORZ_SPIN, 1, 100},          {IDC_SS_VERT, IDC_SS_VERT_SPIN, 1, 100},
    {IDC_SS_SIZE, IDC_SS_SIZE_SPIN, 64, 4096},        {IDC_SS_RATIO, IDC_SS_RATIO_SPIN, 5, 100},
    {IDC_SS_MARGIN, IDC_SS_MARGIN_SPIN, 0, 300},      {IDC_SS_QUALITY, IDC_SS_QUALITY_SPIN, 0, 100},
    {IDC_SS_TIME_MARGIN, IDC_SS_TIME_MARGIN_SPIN, 0, 300}, {IDC_SS_FONT_SIZE, IDC_SS_FONT_SIZE_SPIN, 3, 100},
};




// The view and its player can each be missing, so callers test the result for null instead of
// walking the chain themselves.
OvMMPlayer::Player::Player* PlayerOf(OvMMPlayer::PlayerHandler* handler)
{
    OvMMPlayer::HandlerView* view = handler ? handler->GetPlayView() : nullptr;
    return view ? view->GetPlayer() : nullptr;
}

// Called by EnumFontFamiliesExW for each face and character set, with the combo box handle passed
// through the LPARAM.
int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list)
{
    // Names starting with @ are the variants for vertical writing. The exact search over the whole
    // list drops a face that was already added for another character set.
    if (font->lfFaceName[0] != L'@' &&
        ::SendMessageW(reinterpret_cast<HWND>(list), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(font->lfFaceName)) == CB_ERR)
        ::SendMessageW(reinterpret_cast<HWND>(list), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    // A nonzero result makes the enumeration go on; 0 would end the list at this font.
    return 1;
}

}  // namespace

// The five check boxes share one handler. kNextFrame and kComplete are the messages OnCopyData
// posts to the dialog itself to move the build along.
BEGIN_MESSAGE_MAP(CSnapShotDialog, CDialog)
    ON_BN_CLICKED(IDC_SS_SELECT_FOLDER, OnSelectFolder)
    ON_BN_CLICKED(IDC_SS_OPEN_FOLDER, OnOpenFolder)
    ON_BN_CLICKED(IDC_SS_BY_SIZE, OnBySize)
    ON_BN_CLICKED(IDC_SS_BY_RATIO, OnByRatio)
    ON_BN_CLICKED(IDC_SS_FILE_INFO, OnCheck)
    ON_BN_CLICKED(IDC_SS_PLAYBACK_TIME, OnCheck)
    ON_BN_CLICKED(IDC_SS_SEEK_KEYFRAME, OnCheck)
    ON_BN_CLICKED(IDC_SS_WITH_SUBTITLE, OnCheck)
    ON_BN_CLICKED(IDC_SS_CLOSE_ON_COMPLETE, OnCheck)
    ON_CBN_SELCHANGE(IDC_SS_FONT, OnFontChanged)
    ON_BN_CLICKED(IDC_SS_FILE_INFO_EDIT, OnEditTemplate)
    ON_BN_CLICKED(IDC_SS_COLOR, OnColor)
    ON_BN_CLICKED(IDC_SS_OUTLINE, OnOutlineColor)
    ON_WM_COPYDATA()
    ON_MESSAGE(kNextFrame, OnNextFrame)
    ON_MESSAGE(kComplete, OnComplete)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSnapShotDialog::CSnapShotDialog(OvMMPlayer::PlayerHandler* handler, CWnd* parent)
    : CDialog(IDD, parent), m_handler(handler)
{
    // A relative folder, such as the default "capture", is resolved against the data folder, so
    // the result does not depend on the current directory.
    m_folder = OvMMPlayer::ReadVideoText(kFolder, L"capture");
    if (PathIsRelativeW(m_folder.c_str()))
        m_folder = GetDataFilePath(m_folder.c_str());
    m_settings.columns = OvMMPlayer::ReadVideoNumber(kColumns, 4);
    m_settings.rows = OvMMPlayer::ReadVideoNumber(kRows, 4);
    m_settings.bySize = OvMMPlayer::ReadVideoNumber(kBySize, 1) != 0;
    m_settings.sheetWidth = OvMMPlayer::ReadVideoNumber(kSheetWidth, 1024);
    m_settings.ratio = OvMMPlayer::ReadVideoNumber(kRatio, 30);
    m_settings.margin = OvMMPlayer::ReadVideoNumber(kMargin, 5);
    m_settings.drawFileInfo = OvMMPlayer::ReadVideoNumber(kDrawFileInfo, 1) != 0;
    m_settings.drawPlaybackTime = OvMMPlayer::ReadVideoNumber(kDrawPlaybackTime, 1) != 0;
    m_template = OvMMPlayer::ReadVideoText(kFileInfo, L"");
    m_settings.fontName = OvMMPlayer::ReadVideoText(kFontName, L"Arial");
    m_settings.fontSize = OvMMPlayer::ReadVideoNumber(kFontSize, 11);
    // A COLORREF uses only the low 24 bits, so it goes through the integer option and back without
    // loss.
    m_settings.fontColor = static_cast<COLORREF>(OvMMPlayer::ReadVideoNumber(kFontColor, 0xFFFFFF));
    m_settings.outlineColor = static_cast<COLORREF>(OvMMPlayer::ReadVideoNumber(kOutlineColor, 0));
    m_settings.jpegQuality = OvMMPlayer::ReadVideoNumber(kJpegQuality, 90);
    m_settings.timeMargin = OvMMPlayer::ReadVideoNumber(kTimeMargin, 20);
    m_seekKeyFrame = OvMMPlayer::ReadVideoNumber(kSeekKeyFrame, 1) != 0;
    m_withSubtitle = OvMMPlayer::ReadVideoNumber(kWithSubtitle, 1) != 0;
    m_closeOnComplete = OvMMPlayer::ReadVideoNumber(kCloseOnComplete, 0) != 0;
    // The radio index runs opposite to the stored flag: 1 for by size becomes index 0, and 0
    // becomes index 1.
    m_bySize = m_settings.bySize ? 0 : 1;
    m_folderText = m_folder.c_str();
    // Building the sheet moves the playing position, so it is noted here along with whether the
    // view was playing. Without a player both flags stay false and the destructor changes nothing.
    if (OvMMPlayer::Player::Player* player = PlayerOf(handler)) {
        m_hadPosition = true;
        m_position = player->GetPosition();
        OvMMPlayer::HandlerView* view = handler->GetPlayView();
        m_wasPlaying = view->IsPlaying();
        if (m_wasPlaying)
            view->Pause();
    }
}

// Playback is restored when the object goes, not when the window closes. The handler is used here
// again and so has to outlive the dialog.
CSnapShotDialog::~CSnapShotDialog()
{
    OvMMPlayer::Player::Player* player = PlayerOf(m_handler);
    // The seek comes before Resume, so playing continues from the old position and not from the
    // last frame captured.
    if (player && m_hadPosition)
        player->Seek(m_position);
    if (player && m_wasPlaying)
        m_handler->GetPlayView()->Resume();
}

// Runs in both directions: members to controls at opening, controls to members on OK and on
// destruction. The font name, the colours and the template are not exchanged here; their own
// handlers keep them.
void CSnapShotDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SS_FOLDER, m_folderText);
    DDX_Radio(pDX, IDC_SS_BY_SIZE, m_bySize);
    DDX_Text(pDX, IDC_SS_HORZ, m_settings.columns);
    // Each DDV check follows the DDX call of its own field, since by MFC convention a failed check
    // refers to the control exchanged last. The value is already in the member when the check
    // fails.
    DDV_MinMaxInt(pDX, m_settings.columns, 1, 100);
    DDX_Text(pDX, IDC_SS_VERT, m_settings.rows);
    DDV_MinMaxInt(pDX, m_settings.rows, 1, 100);
    DDX_Text(pDX, IDC_SS_SIZE, m_settings.sheetWidth);
    DDV_MinMaxInt(pDX, m_settings.sheetWidth, 64, 4096);
    DDX_Text(pDX, IDC_SS_RATIO, m_settings.ratio);
    DDV_MinMaxInt(pDX, m_settings.ratio, 5, 100);
    DDX_Text(pDX, IDC_SS_MARGIN, m_settings.margin);
    DDV_MinMaxInt(pDX, m_settings.margin, 0, 300);
    DDX_Text(pDX, IDC_SS_QUALITY, m_settings.jpegQuality);
    DDV_MinMaxInt(pDX, m_settings.jpegQuality, 0, 100);
    DDX_Text(pDX, IDC_SS_TIME_MARGIN, m_settings.timeMargin);
    DDV_MinMaxInt(pDX, m_settings.timeMargin, 0, 300);
    DDX_Text(pDX, IDC_SS_FONT_SIZE, m_settings.fontSize);
    // DDX_Check works on an int, so the bool members pass through BOOL locals. When the controls
    // are being filled, the copies back below just return the same values.
    BOOL fileInfo = m_settings.drawFileInfo, time = m_settings.drawPlaybackTime;
    BOOL keyFrame = m_seekKeyFrame, subtitle = m_withSubtitle, close = m_closeOnComplete;
    DDX_Check(pDX, IDC_SS_FILE_INFO, fileInfo);
    DDX_Check(pDX, IDC_SS_PLAYBACK_TIME, time);
    DDX_Check(pDX, IDC_SS_SEEK_KEYFRAME, keyFrame);
    DDX_Check(pDX, IDC_SS_WITH_SUBTITLE, subtitle);
    DDX_Check(pDX, IDC_SS_CLOSE_ON_COMPLETE, close);
    m_settings.drawFileInfo = fileInfo;
    m_settings.drawPlaybackTime = time;
    m_seekKeyFrame = keyFrame;
    m_withSubtitle = subtitle;
    m_closeOnComplete = close;
    // The radio index is what the controls change; the flag the sheet code reads is derived from
    // it at each exchange.
    m_settings.bySize = m_bySize == 0;
}

void CSnapShotDialog::ApplyTexts()
{
    OvMMPlayer::ApplyDialogTexts(
        m_hWnd, {{IDC_SS_FOLDER_GROUP, L"//snapshot_dialog/folder"},
                 {IDC_SS_SELECT_FOLDER, L"//snapshot_dialog/folder/btn_select_folder"},
                 {IDC_SS_OPEN_FOLDER, L"//snapshot_dialog/folder/btn_open_folder"},
                 {IDC_SS_CONFIG_GROUP, L"//snapshot_dialog/config"},
                 {IDC_SS_HORZ_LABEL, L"//snapshot_dialog/config/static_num_horz"},
                 {IDC_SS_VERT_LABEL, L"//snapshot_dialog/config/static_num_vert"},
                 {IDC_SS_BY_SIZE, L"//snapshot_dialog/config/radio_by_size"},
                 {IDC_SS_BY_RATIO, L"//snapshot_dialog/config/radio_by_ratio"},
                 {IDC_SS_MARGIN_LABEL, L"//snapshot_dialog/config/static_margin"},
                 {IDC_SS_FILE_INFO, L"//snapshot_dialog/config/check_file_info"},
                 {IDC_SS_PLAYBACK_TIME, L"//snapshot_dialog/config/check_playback_time"},
                 {IDC_SS_FILE_INFO_EDIT, L"//snapshot_dialog/config/btn_file_info"},
                 {IDC_SS_COLOR_LABEL, L"//snapshot_dialog/config/static_color"},
                 {IDC_SS_OUTLINE_LABEL, L"//snapshot_dialog/config/static_color_outline"},
                 {IDC_SS_QUALITY_LABEL, L"//snapshot_dialog/config/static_jpg_quality"},
                 {IDC_SS_TIME_MARGIN_LABEL, L"//snapshot_dialog/config/static_time_margin"},
                 {IDC_SS_SEC, L"//common/sec"},
                 {IDC_SS_SEEK_KEYFRAME, L"//snapshot_dialog/config/check_seek_keyframe"},
                 {IDC_SS_WITH_SUBTITLE, L"//snapshot_dialog/config/draw_with_subtitle"},
                 {IDC_SS_CLOSE_ON_COMPLETE, L"//snapshot_dialog/close_on_complete"},
                 {IDOK, L"//common/ok"},
                 {IDCANCEL, L"//common/cancel"}});
}

// Selects the stored face after the list is filled. If nothing matches, the list shows no
// selection and m_settings keeps the stored name.
void CSnapShotDialog::FillFonts()
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_SS_FONT);
    HDC screen = ::GetDC(nullptr);
    LOGFONTW all = {};
    // DEFAULT_CHARSET with an empty face name enumerates all fonts in all character sets. The same
    // face can therefore come up several times, which AddFace filters.
    all.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen, &all, AddFace, reinterpret_cast<LPARAM>(list), 0);
    ::ReleaseDC(nullptr, screen);
    ::SendMessageW(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(m_settings.fontName.c_str()));
}

// The controls have to exist before they can be subclassed or filled, so the base class runs
// first.
BOOL CSnapShotDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    ApplyTexts();
    // The buttons are attached to their controls before the colours are set, so that the swatches
    // show the loaded options from the start.
    m_fontColorButton.SubclassDlgItem(IDC_SS_COLOR, this);
    m_outlineColorButton.SubclassDlgItem(IDC_SS_OUTLINE, this);
    m_fontColorButton.SetColor(m_settings.fontColor);
    m_outlineColorButton.SetColor(m_settings.outlineColor);
    if (OvMMPlayer::HandlerView* view = m_handler ? m_handler->GetPlayView() : nullptr)
        view->ShowMouseCursor(true);
    for (const Range& r : kRanges)
        ::SendDlgItemMessageW(m_hWnd, r.spin, UDM_SETRANGE32, r.low, r.high);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SS_SPARE), SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SS_SPARE), FALSE);
    FillFonts();
    UpdateData(FALSE);
    // Comes last because it derives the enabled state from m_bySize, the same index the radio
    // buttons were just filled from.
    EnableSizeControls();
    return TRUE;
}

// Leaves just one of the two fields usable: the sheet width when sizing by size, the percentage
// when sizing by ratio.
void CSnapShotDialog::EnableSizeControls()
{
    const bool bySize = m_bySize == 0;
    for (int id : {IDC_SS_SIZE, IDC_SS_SIZE_SPIN})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), bySize);
    for (int id : {IDC_SS_RATIO, IDC_SS_RATIO_SPIN})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), !bySize);
}

void CSnapShotDialog::OnSelectFolder()
{
    // An empty result means that no folder was chosen, and the old one stays in use.
    const CString chosen = BrowseForFolder(m_hWnd, m_folder.c_str(), 0);
    if (chosen.IsEmpty())
        return;
    // m_folder is the path that sheets are saved to, m_folderText the copy shown in the field.
    // Both have to be set together.
    m_folder = chosen.GetString();
    m_folderText = chosen;
    OvMMPlayer::SetOptionText(OvMMPlayer::GetVideoPage(), kFolder, chosen);
    UpdateData(FALSE);
}

void CSnapShotDialog::OnOpenFolder()
{
    OpenFolderInExplorer(m_folder.c_str(), false);
}

// The option stores 1 for by size while the radio index is 0. m_settings.bySize follows at the
// next data exchange.
void CSnapShotDialog::OnBySize()
{
    m_bySize = 0;
    OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), kBySize, 1);
    EnableSizeControls();
}

void CSnapShotDialog::OnByRatio()
{
    m_bySize = 1;
    OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), kBySize, 0);
    EnableSizeControls();
}

// Reads all five boxes whichever was clicked, and stores each at once in the options as well as in
// its member.
void CSnapShotDialog::OnCheck()
{
    const struct {
        int id;
        int value;
    } checks[] = {{IDC_SS_FILE_INFO, kDrawFileInfo},
                  {IDC_SS_PLAYBACK_TIME, kDrawPlaybackTime},
                  {IDC_SS_SEEK_KEYFRAME, kSeekKeyFrame},
                  {IDC_SS_WITH_SUBTITLE, kWithSubtitle},
                  {IDC_SS_CLOSE_ON_COMPLETE, kCloseOnComplete}};
    for (const auto& c : checks) {
        const bool on = ::IsDlgButtonChecked(m_hWnd, c.id) == BST_CHECKED;
        OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), c.value, on ? 1 : 0);
        if (c.id == IDC_SS_FILE_INFO)
            m_settings.drawFileInfo = on;
        else if (c.id == IDC_SS_PLAYBACK_TIME)
            m_settings.drawPlaybackTime = on;
        else if (c.id == IDC_SS_SEEK_KEYFRAME)
            m_seekKeyFrame = on;
        else if (c.id == IDC_SS_WITH_SUBTITLE)
            m_withSubtitle = on;
        else
            m_closeOnComplete = on;
    }
}

// Changes only the member; the option is written when the window is destroyed.
void CSnapShotDialog::OnFontChanged()
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_SS_FONT);
    const int at = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
    if (at < 0)
        return;
    // Room for LF_FACESIZE characters and the NUL. The length reported by the list leaves out the
    // NUL, so the test below lets through just what fits.
    wchar_t face[LF_FACESIZE + 1] = {};
    if (::SendMessageW(list, CB_GETLBTEXTLEN, at, 0) <= LF_FACESIZE) {
        ::SendMessageW(list, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(face));
        m_settings.fontName = face;
    }
}

// The editor works on a copy of the template, so leaving it by any way but OK keeps the old text.
void CSnapShotDialog::OnEditTemplate()
{
    CFormatSettingDialog editor(nullptr);
    editor.m_explanation = GetUiText(L"//snapshot_dialog/config/text_file_info_desc");
    editor.m_template = m_template.c_str();
    if (editor.DoModal() == IDOK)
        m_template = editor.m_template.GetString();
}

// Works on the caller's colour by reference. A choice updates the setting, the stored option and
// the swatch together; cancelling touches none of them.
void CSnapShotDialog::PickColour(COLORREF& colour, int value, CColorButton& button)
{
    // Static, so the custom colours a user mixes stay available for the next call and are shared
    // by the font and outline pickers.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc = {};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_hWnd;
    cc.rgbResult = colour;
    cc.lpCustColors = custom;
    cc.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorW(&cc))
        return;
    colour = cc.rgbResult;
    OvMMPlayer::SetOptionNumber(OvMMPlayer::GetVideoPage(), value, static_cast<int>(colour));
    button.SetColor(colour);
    button.Invalidate();
}

void CSnapShotDialog::OnColor()
{
    PickColour(m_settings.fontColor, kFontColor, m_fontColorButton);
}

void CSnapShotDialog::OnOutlineColor()
{
    PickColour(m_settings.outlineColor, kOutlineColor, m_outlineColorButton);
}

// Uses the handler, view and player without tests; ExpandTemplate makes sure of them before
// calling. The size comes from the caller.
OvMMPlayer::SheetFacts CSnapShotDialog::CollectFacts(int width, int height) const
{
    OvMMPlayer::SheetFacts facts;
    OvMMPlayer::HandlerView* view = m_handler->GetPlayView();
    OvMMPlayer::Player::Player* player = view->GetPlayer();
    facts.mediaPath = view->GetMediaPath();
    facts.fileSize = view->GetMediaFileSize();
    facts.duration = player->GetDuration();
    facts.available = player->GetStopTime();
    facts.videoWidth = width;
    facts.videoHeight = height;
    CStringW video, audio;
    OvMMPlayer::Player::GetPlayingCodecNames(video, audio);
    facts.videoCodecs = video.GetString();
    facts.audioCodecs = audio.GetString();
    return facts;
}

// Gives an empty text when there is no player. For keys.avi and a width of 320, "%SRCNAME%" and
// "%VIDEO_WIDTH%" on two lines become "keys.avi" and "320".
std::wstring CSnapShotDialog::ExpandTemplate(int width, int height) const
{
    if (!PlayerOf(m_handler))
        return {};
    SYSTEMTIME now;
    GetLocalTime(&now);
    return OvMMPlayer::ExpandSnapShotText(m_template, CollectFacts(width, height), now);
}

// Does not call the base class, so the dialog stays open while the frames arrive. The checks come
// before the player is touched, so a failed one leaves playback as it was.
void CSnapShotDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    OvMMPlayer::Player::Player* player = PlayerOf(m_handler);
    CComPtr<IBaseFilter> transform = Singleton<FilterDirector>::Instance()->GetVideoTransform();
    // Both interfaces are queried from the same filter: one reports the size and captures, the
    // other takes the settings. A null filter gives two null pointers and ends the attempt below.
    TransformInfo capture = transform.p;
    TransformControl control = transform.p;
    if (!player || !capture || !control)
        return;
    const double available = player->GetStopTime();
    // With 2 x 2 frames between 1 s and 9 s the plan has four frames, starts at 1 and steps by
    // 8/3.
    m_plan = OvMMPlayer::PlanFrames(available, m_settings);
    if (m_plan.count == 0)
        return;
    int width = 0, height = 0;
    if (FAILED(capture->GetVideoSize(&width, &height)) || width == 0 || height == 0)
        return;
    // Leaves the graph paused for the whole build. In DirectShow a seek in a paused graph brings
    // up the picture at the new position without playing on.
    player->Stop();
    player->Run();
    player->Pause();
    if (m_seekKeyFrame)
        player->Seek(0);
    control->SetFeature(ovavf::feature::kCaptureSubtitles, m_withSubtitle ? 1 : 0);
    Sleep(100);

    m_remaining = m_plan.count;
    m_index = 0;
    m_time = m_plan.start;
    m_requested.clear();
    // Kept until OnComplete, so the sheet is named after the medium it was started from.
    m_mediaPath = m_handler->GetPlayView()->GetMediaPath();
    const std::wstring text = ExpandTemplate(width, height);
    // The height of the text is part of the layout, and the layout is needed by Begin, so these
    // steps cannot change places. With the file information off the text takes no height.
    const int textHeight =
        m_settings.drawFileInfo ? OvMMPlayer::SnapshotSheet::MeasureTextHeight(m_settings, text) : 0;
    m_layout = OvMMPlayer::ComputeSheetLayout(m_settings, width, height, textHeight);
    if (!m_sheet.Begin(m_settings, m_layout, text))
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    // Starts the chain and returns to the message loop; the remaining frames are requested from
    // OnNextFrame.
    RequestFrame(m_time, m_index);
}

// Seeks first and arms the capture afterwards. The index sent to the filter has to equal m_index,
// which OnCopyData checks the answer against.
void CSnapShotDialog::RequestFrame(double seconds, int index)
{
    namespace f = ovavf::feature;
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<IBaseFilter> transform = director->GetVideoTransform();
    TransformInfo capture = transform.p;
    TransformControl control = transform.p;
    if (!capture || !control)
        return;
    // Takes the dialog away as the target while the position changes; the handle is set again once
    // the seek has been made.
    control->SetFeature(f::kCaptureWindow, 0);
    OvMMPlayer::Player::Player* player = PlayerOf(m_handler);
    // 1 looks forward and -1 backward. A time equal to the current position, or a missing player,
    // counts as backward.
    const int direction = player && seconds > player->GetPosition() ? 1 : -1;
    CComPtr<IBaseFilter> source = director->GetSourceFilter();
    CComQIPtr<IKeyFrameSetting> keys = source.p;
    // A source with this interface snaps to key frames itself, so it is only told the direction
    // and then sought by plain time.
    if (m_seekKeyFrame && keys) {
        keys->SetKeyFrameSeek(1);
        keys->SetSeekDirection(direction);
    }
    // Without the source's own snapping the player's key-frame table picks the frame.
    if (!m_seekKeyFrame || keys || !SeekToKeyFrame(seconds, direction))
        if (CComPtr<IGraphBuilder2> graph = director->GetGraph())
            if (CComQIPtr<IMediaPosition, &IID_IMediaPosition> position = graph.p)
                position->put_CurrentPosition(seconds);
    control->SetFeature(f::kCaptureIndex, index);
    // Window handles carry no more than 32 significant bits, also in a 64-bit process, so the cast
    // to int keeps the handle whole.
    control->SetFeature(f::kCaptureWindow, static_cast<int>(reinterpret_cast<LONG_PTR>(m_hWnd)));
    control->SetFeature(f::kCaptureMode, ovavf::kCaptureToWindow);
    control->SetFeature(f::kCaptureFormat, 1);
    // Set before CaptureFrame, so that an answer arriving during that call is already expected.
    m_outstanding = true;
    m_requested.push_back(seconds);
    capture->CaptureFrame();
}

// Returns false whenever the table cannot be used or the seek fails, and RequestFrame then seeks
// to the plain time.
bool CSnapShotDialog::SeekToKeyFrame(double seconds, int direction)
{
    OvMMPlayer::Player::Player* player = PlayerOf(m_handler);
    // The table can hold something other than times, which could not be compared with a target in
    // 100 ns units.
    if (!player || !player->KeyFramesAreTimes() || player->GetKeyFrameCount() <= 0)
        return false;
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    CComQIPtr<IMediaSeeking, &IID_IMediaSeeking> seeking = graph.p;
    // Compared with S_OK because an unsupported format is reported as S_FALSE, which SUCCEEDED
    // would accept.
    if (!seeking || seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME) != S_OK)
        return false;
    // The cast drops the fraction before the multiplication: 3.67 s becomes 3 and then 30000000
    // units of 100 ns. Searching forward from there finds the key frame at or near the third
    // second.
    LONGLONG target = OvMMPlayer::Player::FindNearestKeyFrame(static_cast<LONGLONG>(seconds) * 10000000, direction,
                                                              player->GetKeyFrames(), player->GetKeyFrameCount());
    // Only the current position is moved; the stop position stays as it is.
    return SUCCEEDED(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
}

BOOL CSnapShotDialog::OnCopyData(CWnd*, COPYDATASTRUCT* data)
{
    // Without an outstanding request or an active sheet the data is not expected. A null result
    // leaves the counters untouched, so the awaited frame can still come.
    const BITMAPINFOHEADER* frame = OvMMPlayer::ReadSheetFrame(data, m_outstanding && m_sheet.IsActive(), m_index);
    if (!frame)
        return FALSE;
    // Cleared at once, so a second delivery for the same request is not expected any more.
    m_outstanding = false;
    // The sender's memory is valid only while WM_COPYDATA is handled, so the frame is drawn here
    // and the pointer is not kept.
    m_sheet.DrawFrame(m_index, frame, m_time);
    --m_remaining;
    // Posted, not called: the sender waits until this handler returns, and the next seek should
    // not start while it is held. Four frames give three kNextFrame messages and then one
    // kComplete.
    PostMessage(m_remaining > 0 ? kNextFrame : kComplete);
    return TRUE;
}

// Time and index advance together before the request. Starting at 1 with a step of 8/3, the frames
// are asked for at 1, 3.67, 6.33 and 9 s.
LRESULT CSnapShotDialog::OnNextFrame(WPARAM, LPARAM)
{
    m_time += m_plan.step;
    ++m_index;
    RequestFrame(m_time, m_index);
    return 0;
}

LRESULT CSnapShotDialog::OnComplete(WPARAM, LPARAM)
{
    m_remaining = 0;
    m_index = 0;
    m_time = 0;
    m_plan.step = 0;
    // Saving needs the sheet still active, so End comes after it. m_lastPath changes only when the
    // file was written.
    if (m_sheet.IsActive()) {
        const std::wstring path = OvMMPlayer::MakeSheetPath(m_folder, m_mediaPath);
        if (m_sheet.Save(path))
            m_lastPath = path;
        else
            OvMMPlayer::ShowCaptureStatus(m_handler, (L"Snapshot failed: " + path).c_str());
        m_sheet.End();
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), TRUE);
    // Done last, when the sheet has been released. It applies after a failed save too.
    if (m_closeOnComplete)
        OnCancel();
    return 0;
}

// Works from the members alone and needs no controls. The close-on-complete flag is not among the
// values here; OnCheck is what stores it.
void CSnapShotDialog::WriteOptions()
{
    OvMMPlayer::Option::Page* page = OvMMPlayer::GetVideoPage();
    if (!page)
        return;
    OvMMPlayer::SetOptionText(page, kFolder, m_folder.c_str());
    OvMMPlayer::SetOptionNumber(page, kColumns, m_settings.columns);
    OvMMPlayer::SetOptionNumber(page, kRows, m_settings.rows);
    OvMMPlayer::SetOptionNumber(page, kBySize, m_settings.bySize ? 1 : 0);
    OvMMPlayer::SetOptionNumber(page, kSheetWidth, m_settings.sheetWidth);
    OvMMPlayer::SetOptionNumber(page, kRatio, m_settings.ratio);
    OvMMPlayer::SetOptionNumber(page, kDrawFileInfo, m_settings.drawFileInfo ? 1 : 0);
    OvMMPlayer::SetOptionNumber(page, kDrawPlaybackTime, m_settings.drawPlaybackTime ? 1 : 0);
    OvMMPlayer::SetOptionText(page, kFileInfo, m_template.c_str());
    OvMMPlayer::SetOptionText(page, kFontName, m_settings.fontName.c_str());
    OvMMPlayer::SetOptionNumber(page, kFontColor, static_cast<int>(m_settings.fontColor));
    OvMMPlayer::SetOptionNumber(page, kOutlineColor, static_cast<int>(m_settings.outlineColor));
    OvMMPlayer::SetOptionNumber(page, kMargin, m_settings.margin);
    OvMMPlayer::SetOptionNumber(page, kJpegQuality, m_settings.jpegQuality);
    OvMMPlayer::SetOptionNumber(page, kFontSize, m_settings.fontSize);
    OvMMPlayer::SetOptionNumber(page, kTimeMargin, m_settings.timeMargin);
    OvMMPlayer::SetOptionNumber(page, kSeekKeyFrame, m_seekKeyFrame ? 1 : 0);
    OvMMPlayer::SetOptionNumber(page, kWithSubtitle, m_withSubtitle ? 1 : 0);
}

// The child controls still exist when the parent gets WM_DESTROY, so their last contents can be
// read here, before the options are written. This happens however the dialog was closed, Cancel
// included.
void CSnapShotDialog::OnDestroy()
{
    // A range prompt here would outlive the window: read without checking.
    CDataExchange dx(this, TRUE);
    // An exception part-way keeps the fields read before it and leaves the later ones at their
    // earlier values; the options are written in either case.
    try {
        DoDataExchange(&dx);
    } catch (...) {
    }
    WriteOptions();
    // Drops a sheet that is still being built, without saving it.
    m_sheet.End();
    CDialog::OnDestroy();
}
