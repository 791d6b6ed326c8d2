#include "player/dialogs/codecs/filter_splitter_pane.h"

#include "framework/dshow/filter_create.h"
#include "framework/dshow/ovs_class_ids.h"
#include "platform/atl/atlbase.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/graph/filter_codec_pool.h"

namespace {

// {6B6D0800-9ADA-11D0-A520-00A0D10129C0}
constexpr GUID kWindowsMediaSource = {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
constexpr wchar_t kWindowsMediaSourceKey[] = L"##WINDOW_MEDIA_SOURCE##";

constexpr int kDamagedAvi = 37378;
constexpr int kNormalAsf = 37379;
constexpr int kDamagedAsf = 37380;

const FilterRowSpec kRows[] = {
    {L"\uC815\uC0C1\uC801\uC778 AVI:", 37377, 37633, 37889, 0x3001},
    {L"\uC190\uC0C1\uB41C AVI:", 37378, 37634, 37890, 0x3001},
    {L"\uC815\uC0C1\uC801\uC778 ASF:", 37379, 37635, 37891, 0x3002},
    {L"\uC190\uC0C1\uB41C ASF:", 37380, 37636, 37892, 0x3002},
    {L"Matroska:", 37381, 37637, 37893, 0x3005},
    {L"MPEG2 PS:", 37382, 37638, 37894, 0x3006},
    {L"MPEG2 TS:", 37383, 37639, 37895, 0x3007},
    {L"MP4/QT:", 37384, 37640, 37896, 0x3004},
    {L"OGG/OGM:", 37385, 37641, 37897, 0x3009},
};

struct BuiltinSourceCaption {
    GUID clsid;
    const wchar_t* path;
};

const BuiltinSourceCaption BuiltinSourceCaptions[] = {
    {CLSID_MorvaAviSource, L"//option/play/codecfilter/stream/internal/avi"},
    {CLSID_MorvaWmParser, L"//option/play/codecfilter/stream/internal/wmparser"},
    {CLSID_MorvaAsfSource, L"//option/play/codecfilter/stream/internal/asf"},
    {CLSID_MorvaMpegSource, L"//option/play/codecfilter/stream/internal/mpeg"},
    {CLSID_MorvaOggSource, L"//option/play/codecfilter/stream/internal/ogg"},
    {CLSID_MorvaMkvSource, L"//option/play/codecfilter/stream/internal/mkv"},
    {CLSID_MorvaMp4Source, L"//option/play/codecfilter/stream/internal/mp4"},
};

const wchar_t* CaptionPathOf(const FilterOverride* entry)
{
    if (entry)
        for (const BuiltinSourceCaption& row : BuiltinSourceCaptions)
            if (IsEqualGUID(row.clsid, entry->CLSID))
                return row.path;
    return nullptr;
}

}  // namespace

CDlgFilterSplitterPane::CDlgFilterSplitterPane(CWnd* parent) : CDlgFilterPane(IDD_FILTER_SPLITTER_PANE, parent)
{
    UseRows(4, kRows, static_cast<int>(std::size(kRows)));
    CComPtr<IBaseFilter> filter;
    m_windowsMediaSource = SUCCEEDED(CreateFilterByClsid(kWindowsMediaSource, &filter)) && filter;
}

BOOL CDlgFilterSplitterPane::OnInitDialog()
{
    CDlgFilterPane::OnInitDialog();
    SetGroupTitle(GetUiText(L"//option/play/codecfilter/stream").GetString());
    AddTableRows();
    return TRUE;
}

int CDlgFilterSplitterPane::GetGroupBoxId()
{
    return IDC_FF_GROUP;
}

bool CDlgFilterSplitterPane::AcceptEntry(int comboId, const std::wstring& key)
{
    const bool windowsMedia = key == kWindowsMediaSourceKey;
    switch (comboId) {
    case kDamagedAvi: return key == L"##VAZ_AVI_SOURCE_SPLITTER##";
    case kDamagedAsf: return windowsMedia ? m_windowsMediaSource : key == L"##VAZ_ASF_SOURCE_SPLITTER##";
    case kNormalAsf: return !windowsMedia || m_windowsMediaSource;
    default: return true;
    }
}

bool CDlgFilterSplitterPane::HasEntryCaption(const FilterOverride* entry)
{
    return CaptionPathOf(entry) != nullptr;
}

std::wstring CDlgFilterSplitterPane::GetEntryCaption(const FilterOverride* entry)
{
    const wchar_t* path = CaptionPathOf(entry);
    return path ? GetUiText(path).GetString() : CDlgFilterPane::GetEntryCaption(entry);
}

void CDlgFilterSplitterPane::ResetToDefaults()
{
    ResetRowChoices(0x10000);
}
