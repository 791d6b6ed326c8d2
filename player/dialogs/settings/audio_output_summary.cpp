/*
 * Shows an audio output preset as a two-column list and takes the name to save it under.
 * SummaryRows turns the settings into label and value texts without needing a window, and
 * OnInitDialog copies them into the list. The name travels by dialog data exchange: m_name fills
 * the edit box at the start and is read back on saving. A caller should read GetPresetName only
 * after DoModal has returned IDOK.
 */
#include "player/dialogs/settings/audio_output_summary.h"

#include "framework/dshow/device_lists.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "player/dialogs/settings/audio_pages_res.h"

using OvMMPlayer::Option::AudioOutputSettings;

namespace {

enum : int { kGroup = 1784, kList = 1375, kNameLabel = 1786, kName = 1785, kSave = 1699, kClose = 1469 };
constexpr wchar_t kAutoSelect[] = L"##AUTOSELECT##";
constexpr wchar_t kCodecPath[] = L"//option/audio/setaudio/";

std::wstring Text(const std::wstring& path)
{
    return GetUiText(path.c_str()).GetString();
}

// A label without the colons around it.
std::wstring Label(const std::wstring& path)
{
    std::wstring text = Text(path);
    // Only the ends are trimmed, inner colons stay. For ":Device:" first is 1 and last is 6, so
    // substr(1, 6) gives "Device". A text that is empty or all colons gives an empty label.
    const size_t first = text.find_first_not_of(L':');
    if (first == std::wstring::npos)
        return L"";
    const size_t last = text.find_last_not_of(L':');
    return text.substr(first, last - first + 1);
}

std::wstring Item(const wchar_t* list, int index)
{
    // The setting's number is used directly as the item index, so stored values depend on the
    // order of the items in the text list.
    return GetUiItemText((kCodecPath + std::wstring(list) + L"/item").c_str(), index).GetString();
}

std::wstring Flag(bool on)
{
    return on ? L"true" : L"false";
}

std::wstring Number(int value)
{
    return std::to_wstring(value);
}

std::wstring DeviceName(const CString& device)
{
    // The automatic choice is stored as a marker, not as a device, and would not be found in the
    // renderer list.
    if (device == kAutoSelect)
        return Text(L"//common/auto_select");
    AudioRendererList* renderers = Singleton<AudioRendererList>::Instance();
    const int index = renderers->IndexOf(device);
    // A device that is not in the renderer list, such as one since unplugged, gives an empty
    // value; its row still appears.
    return index < 0 ? std::wstring() : std::wstring(renderers->GetFriendlyName(index).GetString());
}

}  // namespace

// The settings are copied into a member, so the caller's object need not outlive the dialog. The
// word for "preset" is the proposed name.
CDlgAudioOutputSummary::CDlgAudioOutputSummary(const AudioOutputSettings& settings, CWnd* parent)
    : CDialog(IDD_AUDIO_OUTPUT_SUMMARY, parent), m_settings(settings), m_name(GetUiText(L"//common/preset"))
{}

std::vector<std::pair<std::wstring, std::wstring>> CDlgAudioOutputSummary::SummaryRows(const AudioOutputSettings& s)
{
    // A std::wstring, because the + below cannot join two plain wide literals or pointers.
    const std::wstring codec = kCodecPath;
    return {
        {Label(L"//option/audio/output/device"), DeviceName(s.outputDevice)},
        {Label(codec + L"common/output/method"), Item(L"common/output/method", s.method)},
        {Label(codec + L"common/output/ac3encodeonly6channel"), Flag(s.ac3EncodeOnly6Channel)},
        {L"Bit rate", Item(L"common/output/bps", s.bitRate)},
        {Label(codec + L"common/output/channel"), Item(L"common/output/channel", s.channel)},
        {L"Bit Count", Item(L"common/output/bits", s.bitCount)},
        {Label(codec + L"common/output/resampling"), Item(L"common/output/resampling", s.resampling)},
        {L"Center Vol.", Number(s.centreVolume)},
        {L"Surround Vol.", Number(s.surroundVolume)},
        {L"LFE Vol.", Number(s.lfeVolume)},
        {L"AC3 Pass Through", Flag(s.ac3Spdif)},
        {L"EAC3 Pass Through", Flag(s.eac3Spdif)},
        {L"True HD Pass Through", Flag(s.trueHdSpdif)},
        {L"DTS Pass Through", Flag(s.dtsSpdif)},
        {L"DTS HD Pass Through", Flag(s.dtsHdSpdif)},
        {Label(codec + L"ac3/drc"), Flag(s.drc)},
    };
}

BOOL CDlgAudioOutputSummary::OnInitDialog()
{
    // The base call runs DoDataExchange towards the controls, which puts m_name into the edit box.
    CDialog::OnInitDialog();
    const CString audio = L"Audio" + GetUiText(L"//common/output_audio");
    SetWindowText(audio + GetUiText(L"//common/preset"));
    SetDlgItemText(kGroup, audio);
    SetDlgItemText(kNameLabel, GetUiText(L"//common/name"));
    SetDlgItemText(kSave, GetUiText(L"//common/save"));
    SetDlgItemText(kClose, GetUiText(L"//common/close"));

    // The list needs its window before styles, columns or rows can be set.
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.InsertColumn(0, GetUiText(L"//common/name"), LVCFMT_LEFT, 220);
    m_list.InsertColumn(1, GetUiText(L"//common/value"), LVCFMT_LEFT, 200);
    int row = 0;
    for (const auto& [label, value] : SummaryRows(m_settings)) {
        m_list.InsertItem(row, label.c_str());
        m_list.SetItemText(row, 1, value.c_str());
        ++row;
    }
    GetDlgItem(kName)->SetFocus();
    // FALSE keeps the focus just set on the name; TRUE would let Windows move it to the first tab
    // stop.
    return FALSE;
}

void CDlgAudioOutputSummary::DoDataExchange(CDataExchange* pDX)
{
    // Runs in both directions: into the edit box on opening, back into m_name from OnSave.
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kName, m_name);
}

BEGIN_MESSAGE_MAP(CDlgAudioOutputSummary, CDialog)
    ON_BN_CLICKED(kSave, OnSave)
    ON_BN_CLICKED(kClose, OnClose)
END_MESSAGE_MAP()

void CDlgAudioOutputSummary::OnSave()
{
    // If the exchange fails, the dialog stays open.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}
