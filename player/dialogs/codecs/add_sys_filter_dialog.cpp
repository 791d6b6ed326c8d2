#include "player/dialogs/codecs/add_sys_filter_dialog.h"

#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"
#include "framework/text/ui_text.h"
#include "player/graph/fg_filter.h"

#include <uuids.h>

CDlgAddSysFilter::CDlgAddSysFilter(CWnd* parent) : CfgSkinDlg(L"addsyscfilter", IDD_ADD_SYS_FILTER, parent) {}

CDlgAddSysFilter::~CDlgAddSysFilter()
{
    if (m_list.m_hWnd)
        m_list.DestroyWindow();
    m_monikers.clear();
}

void CDlgAddSysFilter::DoDataExchange(CDataExchange* pDX)
{
    CfgSkinDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ASF_LIST, m_list);
}

BOOL CDlgAddSysFilter::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    m_list.SetRedraw(FALSE);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CComPtr<ICreateDevEnum> devices;
    CComPtr<IEnumMoniker> monikers;
    if (SUCCEEDED(devices.CoCreateInstance(CLSID_SystemDeviceEnum)) &&
        devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, &monikers, 0) == S_OK && monikers) {
        for (CComPtr<IMoniker> moniker; monikers->Next(1, &moniker, nullptr) == S_OK; moniker.Release()) {
            CFGFilterRegistry filter(moniker);
            if (filter.merit_ <= MeritFromDirectShow(MERIT_DO_NOT_USE))
                continue;
            m_monikers.push_back(moniker);
            const int row = m_list.InsertItem(m_list.GetItemCount(), filter.GetName().c_str());
            m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(&m_monikers.back()));
        }
    }
    if (m_monikers.empty())
        m_list.InsertItem(0, GetUiText(L"//common/codec/not_exist_useable_system_codec").GetString());
    m_list.SetRedraw(TRUE);
    SetUiText(m_hWnd, 0, L"//option/play/codecfilter/add_sys");
    SetUiText(m_hWnd, IDOK, L"//common/ok");
    SetUiText(m_hWnd, IDCANCEL, L"//common/cancel");
    return TRUE;
}

void CDlgAddSysFilter::OnOK()
{
    std::list<CComPtr<IMoniker>> chosen;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        if (auto* held = reinterpret_cast<CComPtr<IMoniker>*>(m_list.GetItemData(row)))
            chosen.push_back(*held);
    m_monikers.swap(chosen);
    EndDialog(IDOK);
}

BOOL CDlgAddSysFilter::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_ASF_LIST && header->code == NM_DBLCLK) {
        OnOK();
        return TRUE;
    }
    return CfgSkinDlg::OnNotify(wParam, lParam, pResult);
}

CWnd* CDlgAddSysFilter::GetControl(int controlId)
{
    if (!m_hWnd)
        return nullptr;
    switch (controlId) {
    case 0x2D00: return this;
    case 0x2D01: return GetDlgItem(IDOK);
    case 0x2D02: return GetDlgItem(IDCANCEL);
    default: return nullptr;
    }
}
