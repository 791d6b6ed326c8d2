/*
 * Shows the state of the director's graph in a dialog refreshed by two timers. Opening it lists
 * the filters and reads the graph's formats into m_formats; a slow tick prints the format fields
 * from that snapshot, while a fast tick polls frame rate, processor load and play position.
 * RefreshAll renews the list and the snapshot, but the printed formats follow at the next slow
 * tick. Each refresh asks the director for its filters again and keeps no graph pointer in
 * between, so the graph may be closed or replaced while the window is open.
 */
#include "player/dialogs/codecs/filter_info_dialog.h"

#include "platform/ovavf/ovavf_interfaces.h"

#include "framework/dshow/com_property_sheet.h"
#include "framework/dshow/graph_utils.h"
#include "framework/dshow/running_filters.h"
#include "platform/mfcwin/afxwin.h"
#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "framework/text/ui_text.h"
#include "player/filters/video/video_decoder_settings.h"
#include "player/graph/filter_director.h"
#include "player/playback/handler_view.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"

#include <amvideo.h>
#include <control.h>

using OvMMPlayer::Player::Director;

namespace {

constexpr UINT_PTR kStaticTimer = 0;
constexpr UINT_PTR kDynamicTimer = 1;

constexpr UiTextRow kLabels[] = {
    {IDC_FI_L_VIDEO_IN_TYPE, L"//filter_info/video/input/type"},
    {IDC_FI_L_VIDEO_OUT_TYPE, L"//filter_info/video/output/type"},
    {IDC_FI_L_VIDEO_IN_SIZE, L"//filter_info/video/input/size"},
    {IDC_FI_L_VIDEO_OUT_SIZE, L"//filter_info/video/output/size"},
    {IDC_FI_L_IN_FRAME, L"//filter_info/video/input/frame_rate"},
    {IDC_FI_L_CUR_FRAME, L"//filter_info/video/output/frame_rate"},
    {IDC_FI_L_AUDIO_TYPE, L"//filter_info/audio/type"},
    {IDC_FI_L_CHANNELS, L"//filter_info/audio/channel"},
    {IDC_FI_L_SAMPLE_RATE, L"//filter_info/audio/sample_rate"},
    {IDC_FI_L_BITS, L"//filter_info/audio/bits_per_sample"},
};

// Codes not listed, 0 among them, count as 16 bits. The output code 16 does not get here, because
// UpdateStatic tests for it first.
int BitsOfSampleFormat(int code)
{
    switch (code) {
    case 0x20: return 8;
    case 0x2: return 24;
    case 0x4:
    case 0x8: return 32;
    case 0x10000: return 64;
    default: return 16;
    }
}

// Nothing checks the arguments against the format, so callers must match them by hand: int for %d,
// double for %f, and GetString() rather than a CString for %s.
CString Format(const wchar_t* format, ...)
{
    CString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFilterInfoDialog, CDialog)
ON_WM_TIMER()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CFilterInfoDialog::CFilterInfoDialog(CWnd* parent)
    : CDialog(IDD_FILTER_INFO, parent),
      m_parent(parent),
      m_systemCpu(L"\\Processor(_TOTAL)\\% Processor Time"),
      m_processCpu(GetCurrentProcessId())
{
}

// Closes the window while m_list and the other members still exist; they are gone by the time the
// base destructor runs.
CFilterInfoDialog::~CFilterInfoDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

void CFilterInfoDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FI_LIST, m_list);
}

BOOL CFilterInfoDialog::OnInitDialog()
{
    // As in MFC, the base call runs DoDataExchange, which attaches m_list. The column and row
    // calls below need that window.
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    SetUiText(m_hWnd, 0, L"//filter_info/caption");
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const std::wstring name = GetUiText(L"//filter_info/list_col_name").GetString();
    const std::wstring pages = GetUiText(L"//filter_info/list_col_property").GetString();
    m_list.InsertColumn(0, name.c_str(), LVCFMT_LEFT, 280);
    m_list.InsertColumn(1, pages.c_str(), LVCFMT_LEFT, 75);
    SetUiTexts(m_hWnd, kLabels);
    FillFilterList();
    // Must come before UpdateStatic, which prints from m_formats and does not read the formats
    // itself.
    ReadGraphMediaFormats(m_formats);
    UpdateStatic();
    SetTimer(kStaticTimer, 2000, nullptr);
    // UpdateDynamic has not run yet, so the processor and position fields keep the template's text
    // until the first tick that finds the window visible.
    SetTimer(kDynamicTimer, 1000, nullptr);
    return TRUE;
}

void CFilterInfoDialog::RefreshAll()
{
    FillFilterList();
    ReadGraphMediaFormats(m_formats);
}

void CFilterInfoDialog::FillFilterList()
{
    if (!m_list.m_hWnd)
        return;
    // Cleared before the graph is tested, so a closed graph leaves an empty list and not the rows
    // of the last one.
    m_list.DeleteAllItems();
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    if (!graph)
        return;
    RunningFilterInfo filters;
    filters.Refresh(graph);
    for (int i = 0; i < filters.GetCount(); ++i) {
        FILTER_INFO info = {};
        if (FAILED(filters.At(i)->QueryFilterInfo(&info)))
            continue;
        // QueryFilterInfo hands out a counted reference to the graph. Without this release every
        // refill would keep the graph alive.
        if (info.pGraph)
            info.pGraph->Release();
        // Appends at the row count and not at i, since skipped filters leave gaps: if filter 1 of
        // 0 to 2 fails, filter 2 goes to row 1.
        const int row = m_list.InsertItem(m_list.GetItemCount(), info.achName);
        m_list.SetItemText(row, 1, filters.HasPropertyPages(i) ? L"Enable" : L"");
    }
}

BOOL CFilterInfoDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The list's double click carries an NMITEMACTIVATE that starts with the NMHDR. Other notices
    // carry other structures, so the test must come before the second cast.
    if (header && header->idFrom == IDC_FI_LIST && header->code == NM_DBLCLK)
        OnFilterListDblClk(reinterpret_cast<const NMITEMACTIVATE*>(lParam));
    return CDialog::OnNotify(wParam, lParam, pResult);
}

void CFilterInfoDialog::OnFilterListDblClk(const NMITEMACTIVATE* item)
{
    // A double click on the empty part of the list arrives with item -1.
    if (!item || item->iItem < 0)
        return;
    // Looks the filter up by its shown name, because a row number need not match the filter's
    // place in the graph.
    const CString name = m_list.GetItemText(item->iItem, 0);
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    ShowFilterPropertiesByName(graph, name, m_hWnd);
}

void CFilterInfoDialog::OnTimer(UINT_PTR id)
{
    // The timers keep running while the window is hidden, but their ticks do no work. Once shown
    // again, the fields catch up at the next ticks.
    if (IsWindowVisible()) {
        if (id == kStaticTimer)
            UpdateInfo(false);
        else if (id == kDynamicTimer)
            UpdateInfo(true);
    }
    Default();
}

void CFilterInfoDialog::UpdateInfo(bool dynamicPart)
{
    if (dynamicPart)
        UpdateDynamic();
    else
        UpdateStatic();
}

void CFilterInfoDialog::UpdateStatic()
{
    // Used only as a flag: its presence holds back the video dashes further down.
    CComPtr<IUnknown> decoderSettings;
    if (CComPtr<IBaseFilter> decoder = Director()->GetVideoDecoder())
        decoder->QueryInterface(__uuidof(IVideoDecoderSettings), reinterpret_cast<void**>(&decoderSettings));
    CComPtr<ovavf::IAudioTransformControl> audio;
    if (CComPtr<IBaseFilter> transform = Director()->GetAudioTransform())
        transform->QueryInterface(ovavf::IID_IAudioTransformControl, reinterpret_cast<void**>(&audio));
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    long w = 0, h = 0;
    // The size of the live connection replaces the output size in the snapshot; if the query
    // fails, the earlier numbers stay.
    if (SUCCEEDED(GetConnectedVideoSize(graph, &w, &h))) {
        m_formats.videoOutputWidth = static_cast<int>(w);
        m_formats.videoOutputHeight = static_cast<int>(h);
    }

    const bool videoShown = m_formats.videoInputWidth > 0 && m_formats.videoInputHeight > 0;
    if (videoShown) {
        SetDlgItemText(IDC_FI_VIDEO_IN_TYPE, m_formats.videoInputType);
        SetDlgItemText(IDC_FI_VIDEO_IN_SIZE, Format(L"%d X %d", m_formats.videoInputWidth, m_formats.videoInputHeight));
        SetDlgItemText(IDC_FI_IN_FRAME, Format(L"%.1f FPS", static_cast<double>(m_formats.videoInputFrameRate)));
        SetDlgItemText(IDC_FI_VIDEO_OUT_TYPE, m_formats.videoOutputType);
        SetDlgItemText(IDC_FI_VIDEO_OUT_SIZE,
                       Format(L"%d X %d", m_formats.videoOutputWidth, m_formats.videoOutputHeight));
    }

    bool audioShown = false;
    if (audio) {
        ovavf::AudioStreamInfo in = {}, out = {};
        audio->GetStreamInfo(&in, 1);
        // Only the output query decides whether audio counts as shown. The input struct starts
        // zeroed.
        if (SUCCEEDED(audio->GetStreamInfo(&out, 0))) {
            audioShown = true;
            // The CString below copies up to a terminator, so one is set at index 257 first.
            in.formatName[257] = 0;
            CString left = in.formatName;
            // The graph's type replaces only the name PCM; any other name stays.
            if (!m_formats.audioInputType.IsEmpty() && left == L"PCM")
                left = m_formats.audioInputType;
            wchar_t right[256] = {};
            CComQIPtr<ovavf::ITransformControl, &ovavf::IID_ITransformControl> control(audio.p);
            // Text from a failed call is dropped. Without the interface the right half stays empty
            // too, giving "PCM / ".
            if (control && FAILED(control->GetOutputFormatText(right, 256)))
                right[0] = 0;
            right[255] = 0;
            SetDlgItemText(IDC_FI_AUDIO_TYPE, Format(L"%s / %s", left.GetString(), right));
            SetDlgItemText(IDC_FI_SAMPLE_RATE, Format(L"%d / %d", in.sampleRate, out.sampleRate));
            const int inBits = BitsOfSampleFormat(in.sampleFormat);
            // Code 16 would come out of BitsOfSampleFormat as 16 bits, so the output side gets
            // dashes. Input code 2 with 6 channels reads "24 / --" and "6 / --".
            if (out.sampleFormat == 16) {
                SetDlgItemText(IDC_FI_BITS, Format(L"%d / --", inBits));
                SetDlgItemText(IDC_FI_CHANNELS, Format(L"%d / --", in.channels));
            } else {
                SetDlgItemText(IDC_FI_BITS, Format(L"%d / %d", inBits, BitsOfSampleFormat(out.sampleFormat)));
                SetDlgItemText(IDC_FI_CHANNELS, Format(L"%d / %d", in.channels, out.channels));
            }
        }
    }
    // With a decoder present but no known input size, the fields keep their earlier text.
    if (!decoderSettings && !videoShown)
        for (int id : {IDC_FI_VIDEO_IN_TYPE, IDC_FI_VIDEO_OUT_TYPE, IDC_FI_VIDEO_IN_SIZE, IDC_FI_VIDEO_OUT_SIZE,
                       IDC_FI_IN_FRAME, IDC_FI_CUR_FRAME})
            SetDlgItemText(id, L"--");
    // Covers a transform whose output query failed as well as a missing one.
    if (!audioShown)
        for (int id : {IDC_FI_AUDIO_TYPE, IDC_FI_SAMPLE_RATE, IDC_FI_BITS, IDC_FI_CHANNELS})
            SetDlgItemText(id, L"--");
}

void CFilterInfoDialog::UpdateDynamic()
{
    CComPtr<IBaseFilter> transform = Director()->GetVideoTransform();
    // Stays empty without a transform that reports a bit rate, and the frame rate then stands
    // alone.
    CString suffix;
    CComPtr<ovavf::IVideoTransformInfo> info;
    if (transform &&
        SUCCEEDED(transform->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info))) && info)
        suffix.Format(L", %d KBPS", info->GetBitRate());

    CComPtr<IBaseFilter> renderer = Director()->GetVideoRenderer();
    CComQIPtr<IQualProp, &IID_IQualProp> quality(renderer.p);
    CComPtr<ovavf::ITransformControl> control;
    if (transform)
        transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&control));
    // The renderer's measured rate comes first, in hundredths: 2500 gives "25.0 FPS". If that call
    // fails, the old text stays and the transform is not asked.
    if (quality) {
        int rate = 0;
        if (SUCCEEDED(quality->get_AvgFrameRate(&rate)))
            SetDlgItemText(IDC_FI_CUR_FRAME, Format(L"%.1f FPS", rate / 100.0) + suffix);
    } else if (control) {
        // For this feature the call returns a number and not a yes or no, the rate in thousandths:
        // 23976 gives "24.0 FPS".
        const int rate = control->IsFeatureOn(ovavf::feature::kFrameRate);
        SetDlgItemText(IDC_FI_CUR_FRAME, Format(L"%.1f FPS", rate / 1000.0) + suffix);
    }

    const int own = m_processCpu.Sample();
    const int total = m_systemCpu.Sample();
    SetDlgItemText(IDC_FI_CPU, Format(L"%02d%% / %02d%%", own, total));

    // A parent that is not a HandlerView, or a view without a player, leaves the time field as it
    // was.
    auto* view = dynamic_cast<OvMMPlayer::HandlerView*>(m_parent);
    OvMMPlayer::Player::Player* player = view ? view->GetPlayer() : nullptr;
    if (!player)
        return;
    const double position = player->GetPosition(), stop = player->GetStopTime();
    // Whole seconds are cut, not rounded, while the bracketed milliseconds come from the full
    // value: 3725.5 gives 01:02:05 and 3725500.
    const int p = static_cast<int>(position), s = static_cast<int>(stop);
    const CString text =
        Format(L"%02d:%02d:%02d / %02d:%02d:%02d ( %d / %d )", p / 3600, (p % 3600) / 60, p % 60, s / 3600,
               (s % 3600) / 60, s % 60, static_cast<int>(position * 1000), static_cast<int>(stop * 1000));
    CString shown;
    GetDlgItemText(IDC_FI_TIME, shown);
    // Skips the write when nothing moved, which spares a repaint on each tick while paused.
    if (shown != text)
        SetDlgItemText(IDC_FI_TIME, text);
}

BOOL CFilterInfoDialog::PreTranslateMessage(MSG* pMsg)
{
    // The range takes in key down, key up and character messages. Escape is left out so that the
    // base class can turn it into OnCancel.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_ESCAPE) {
        if (m_parent && m_parent->m_hWnd)
            m_parent->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        // Enter stops here after being passed on, or the dialog would press its default button.
        // Other keys also go to the base class, so arrows still move in the list.
        if (pMsg->wParam == VK_RETURN)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CFilterInfoDialog::OnCancel()
{
    // The dialog is modeless, so EndDialog does not destroy the window; the object, its rows and
    // its timers stay for the next showing.
    EndDialog(IDCANCEL);
    ShowWindow(SW_HIDE);
}

void CFilterInfoDialog::OnClose()
{
    EndDialog(0);
    ShowWindow(SW_HIDE);
}
