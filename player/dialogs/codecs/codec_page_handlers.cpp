#include "player/dialogs/codecs/codec_page_handlers.h"

#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/filter_lists_res.h"
#include "player/dialogs/settings/page_dialog.h"

using OvMMPlayer::Option::ControlMapEntry;
using OvMMPlayer::Option::PageHandler;
using OvMMPlayer::Option::page_dialog::MapControl;

namespace {

const std::vector<ControlMapEntry> kSetCodecFilterControls = {
    {0x2200, 0},
    {0x2201, IDC_SCF_SOURCE},
    {0x2202, IDC_SCF_VIDEO},
    {0x2203, IDC_SCF_AUDIO},
    {0x2204, IDC_SCF_PROPERTY},
    {0x2205, IDOK},
    {0x2206, IDCANCEL},
};

const std::vector<ControlMapEntry> kCodecListControls = {
    {0x2800, IDC_CL_LIST}, {0x2900, IDC_CL_LIST}, {0x2A00, IDC_CL_LIST},
    {0x2801, IDC_CL_COMBO}, {0x2901, IDC_CL_COMBO}, {0x2A01, IDC_CL_COMBO},
};

const std::vector<ControlMapEntry> kFilterPriorityControls = {
    {0x2B00, IDC_FPR_SYSTEM}, {0x2B01, IDC_FPR_DELETE}, {0x2B02, IDC_FPR_MERIT_GROUP},
    {0x2B03, IDC_FPR_DONT_USE}, {0x2B04, IDC_FPR_USE}, {0x2B05, IDC_FPR_PREFER},
    {0x2B06, IDC_FPR_MERIT},
};

}  // namespace

CDlgCodecList::CDlgCodecList() : CDialog(static_cast<UINT>(IDD_CODEC_LIST), nullptr) {}

CWnd* CDlgCodecList::GetControl(int tableId)
{
    return MapControl(this, kCodecListControls, tableId);
}

void CDlgCodecList::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CL_LIST, m_list);
    DDX_Control(pDX, IDC_CL_COMBO, m_combo);
}

CDlgFilterPriority::CDlgFilterPriority(CDlgSetCodecFilter* owner)
    : CfgSkinDlg(L"filter_priority", IDD_FILTER_PRIORITY, owner), m_owner(owner)
{}

CWnd* CDlgFilterPriority::GetControl(int tableId)
{
    return MapControl(this, kFilterPriorityControls, tableId);
}

void CDlgFilterPriority::DoDataExchange(CDataExchange* pDX)
{
    CfgSkinDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FPR_LIST, m_list);
    DDX_Control(pDX, IDC_FPR_DELETE, m_button);
    DDX_Control(pDX, IDC_FPR_MERIT, m_edit);
}

CDlgSetCodecFilter::CDlgSetCodecFilter(CWnd* parent)
    : CfgSkinDlg(L"setfilter", IDD_SET_CODEC_FILTER, parent), m_priority(this)
{
    m_lists[0].SetKind(CDlgCodecList::kVideo);
    m_lists[1].SetKind(CDlgCodecList::kSourceSplitter);
    m_lists[2].SetKind(CDlgCodecList::kAudio);
}

CDlgSetCodecFilter::~CDlgSetCodecFilter() = default;

CWnd* CDlgSetCodecFilter::GetControl(int tableId)
{
    return MapControl(this, kSetCodecFilterControls, tableId);
}

PageHandler* CDlgSetCodecFilter::GetSubHandler(int pageIndex)
{
    int kind = -1;
    switch (pageIndex) {
    case 6: kind = CDlgCodecList::kSourceSplitter; break;
    case 7: kind = CDlgCodecList::kVideo; break;
    case 8: kind = CDlgCodecList::kAudio; break;
    case 9: return &m_priority;
    default: return nullptr;
    }
    for (CDlgCodecList& list : m_lists)
        if (list.GetKind() == kind)
            return &list;
    return nullptr;
}

void CDlgSetCodecFilter::DoDataExchange(CDataExchange* pDX)
{
    CfgSkinDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCF_PROPERTY, m_button);
}
