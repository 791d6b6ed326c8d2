// Winsock first, as the caption helpers want it.
#include "framework/ui/caption.h"

#include "player/dialogs/codecs/codec_error_dialog.h"

#include "platform/mfcwin/afxwin.h"
#include "framework/dshow/graph_text.h"
#include "framework/files/path_parts.h"
#include "framework/files/sampled_media_hash.h"
#include "framework/shell/shell_helpers.h"
#include "framework/system/current_objects.h"
#include "framework/threading/singleton.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "framework/text/ui_text.h"
#include "player/filters/video/video_format_table.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/graph/media_type_description.h"
#include "player/web/web_requests.h"

#include <uuids.h>

namespace {

constexpr GUID kEmbeddedSubtitleTypes[] = {
    {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}},
    {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}},
    {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}},
    {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}},
};
// Stands in for a RealMedia stream type the source could not name.
constexpr GUID kRealMediaStand = {0x57428EC6, 0xC2B2, 0x44A2, {0xAA, 0x9C, 0x28, 0xF0, 0xB6, 0xA5, 0xC4, 0x8E}};
constexpr int kRealMediaKind = 13;

bool IsEmbeddedSubtitle(const GUID& subtype)
{
    for (const GUID& g : kEmbeddedSubtitleTypes)
        if (g == subtype)
            return true;
    return false;
}

const GUID& ShownGuid(const AM_MEDIA_TYPE& mt)
{
    return mt.subtype == GUID_NULL ? mt.majortype : mt.subtype;
}

LONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCodecErrorDialog, CDialog)
ON_CBN_SELCHANGE(IDC_CE_TYPES, OnSelChange)
ON_BN_CLICKED(IDC_CE_DETAIL, OnDetail)
ON_BN_CLICKED(IDC_CE_SIMPLE, OnSimple)
END_MESSAGE_MAP()

CCodecErrorDialog::CCodecErrorDialog(CWnd* parent, const std::wstring& path, const std::vector<CMediaType>& types)
    : CDialog(IDD_CODEC_ERROR, parent), m_types(types), m_path(path)
{
}

// 1 listed, 0 skipped, 2 replaced by the RealMedia stand-in when the source is one.
int CCodecErrorDialog::ListType(const CMediaType& type)
{
    if (IsEmbeddedSubtitle(type.subtype))
        return 0;
    if (type.majortype == MEDIATYPE_Audio)
        return Singleton<FilterDirector>::Instance()->FindAudioRenderer() != nullptr ? 1 : 0;
    if (IsDxvaModeSupported(&type))
        return 0;
    if (type.majortype != MEDIATYPE_Stream && type.subtype != GUID_NULL)
        return 1;
    return 2;
}

bool CCodecErrorDialog::ListsAny(const std::vector<CMediaType>& types)
{
    const bool real = Singleton<FilterDirector>::Instance()->GetMediaKind() == kRealMediaKind;
    for (const CMediaType& type : types) {
        const int kind = ListType(type);
        if (kind == 1 || (kind == 2 && real))
            return true;
    }
    return false;
}

BOOL CCodecErrorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (HICON icon = ::LoadIconW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(128)))
        SetIcon(icon, TRUE);
    GetWindowRect(&m_firstRect);
    ScreenToClient(&m_firstRect);
    CWnd* combo = GetDlgItem(IDC_CE_TYPES);
    for (const CMediaType& type : m_types) {
        CStringW line;
        const int kind = ListType(type);
        if (kind == 1) {
            line.Format(L"%s: %s", GetMediaTypeDescription(&type).GetString(),
                        GuidToString(ShownGuid(type)).Mid(1, 36).GetString());
            m_listed.push_back(type);
        } else if (kind == 2 && Singleton<FilterDirector>::Instance()->GetMediaKind() == kRealMediaKind) {
            CMediaType stand;
            stand.majortype = kRealMediaStand;
            stand.subtype = kRealMediaStand;
            line = GuidToString(kRealMediaStand).Mid(1, 36);
            m_listed.push_back(stand);
        } else {
            continue;
        }
        const LRESULT at = combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.GetString()));
        combo->SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(m_listed.size() - 1));
    }
    if (m_listed.empty()) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    combo->SendMessage(CB_SETCURSEL, 0);
    ShowDetails();
    m_detailView = !m_detailView;
    ApplyView();
    SetUiText(m_hWnd, 0, L"//codec_helper_dialog");
    SetUiText(m_hWnd, IDC_CE_MESSAGE, L"//codec_helper_dialog/desc");
    SetUiText(m_hWnd, IDOK, L"//codec_helper_dialog/search");
    SetUiText(m_hWnd, IDCANCEL, L"//common/close");
    return TRUE;
}

void CCodecErrorDialog::ShowDetails()
{
    SetDlgItemText(IDC_CE_DETAILS, L"");
    CWnd* combo = GetDlgItem(IDC_CE_TYPES);
    const LRESULT selected = combo->SendMessage(CB_GETCURSEL);
    if (selected == CB_ERR)
        return;
    const size_t index = static_cast<size_t>(combo->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(selected)));
    if (index >= m_listed.size())
        return;
    const CMediaType& type = m_listed[index];
    m_detailsGuid = ShownGuid(type);
    CStringW text = CStringW(L'-', 49) + L"\r\n";
    std::vector<CStringW> lines;
    DumpMediaType(&type, lines);
    for (const CStringW& line : lines)
        text += line + L"\r\n";
    text += L"\r\n";
    SetDlgItemText(IDC_CE_DETAILS, text);
    if (CWnd* edit = GetDlgItem(IDC_CE_DETAILS)) {
        edit->SendMessage(EM_SETSEL, 0, 0);
        edit->SendMessage(EM_SCROLLCARET);
    }
}

void CCodecErrorDialog::ApplyView()
{
    const int width = m_firstRect.right - m_firstRect.left;
    int height = m_firstRect.bottom - m_firstRect.top;
    if (!m_detailView) {
        RECT combo;
        GetDlgItem(IDC_CE_TYPES)->GetWindowRect(&combo);
        ScreenToClient(&combo);
        height = combo.top - m_firstRect.top;
    }
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetUiText(m_hWnd, IDC_CE_DETAIL,
              m_detailView ? L"//codec_helper_dialog/hide_desc" : L"//codec_helper_dialog/show_desc");
}

void CCodecErrorDialog::OnSelChange()
{
    ShowDetails();
}

void CCodecErrorDialog::OnDetail()
{
    m_detailView = !m_detailView;
    ApplyView();
}

void CCodecErrorDialog::OnSimple()
{
    m_detailView = 0;
    ApplyView();
}

void CCodecErrorDialog::OnCancel()
{
    EndDialog(m_detailsGuid == GUID_NULL ? IDOK : IDCANCEL);
}

std::wstring CCodecErrorDialog::MakeSearchUrl() const
{
    std::wstring hash;
    if (GetPlayView() && !m_path.empty()) {
        MD5Context context;
        MD5Init(&context);
        if (SampledMediaHash(&context, m_path.c_str()))
            hash.assign(context.hex, context.hex + 32);
    }
    // The host already holds its scheme; without one nothing is opened.
    return OvMMPlayer::Web::CodecInfoPage(GuidToString(m_detailsGuid).GetString(), hash, FileNameOf(m_path),
                                          FileSize(m_path), GetBuildNumber());
}

void CCodecErrorDialog::OnOK()
{
    EndDialog(IDOK);
    const std::wstring url = MakeSearchUrl();
    if (!url.empty())
        OpenURL(url.c_str());
}

void BindCodecErrorDialog()
{
    GetGraphNeighbours().codecErrorDialog = [](CPlayView* parent, const std::wstring& path,
                                               const std::vector<CMediaType>& types) -> INT_PTR {
        // Nothing to list: no window at all (the open may run on the loading thread).
        if (!CCodecErrorDialog::ListsAny(types))
            return IDCANCEL;
        GraphNeighbours& n = GetGraphNeighbours();
        HWND view = n.viewWindow ? n.viewWindow(parent) : nullptr;
        // A modal dialog disables its owner; an owner of another thread, which
        // may be waiting for this one, is left alone.
        if (view && GetWindowThreadProcessId(view, nullptr) != GetCurrentThreadId())
            view = nullptr;
        CCodecErrorDialog dialog(view ? CWnd::FromHandle(view) : nullptr, path, types);
        return dialog.DoModal();
    };
}
