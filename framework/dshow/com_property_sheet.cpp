#include "framework/dshow/com_property_sheet.h"

#include "framework/dshow/graph_utils.h"
#include "framework/dshow/module_cache.h"

#include <algorithm>

namespace {

constexpr UINT kPageTemplateId = 239;
constexpr int kTabControlId = 0x3020;
constexpr int kApplyButtonId = 0x3021;

// The empty 5 x 5 child dialog every wrapper is built on, made in memory:
// the header words, no menu, class or title, then 8 points "MS Sans Serif".
const DLGTEMPLATE* EmptyPageTemplate()
{
    constexpr DWORD style = WS_CHILD | WS_DISABLED | WS_CAPTION | DS_SETFONT;
    alignas(4) static const WORD words[] = {
        LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 8,
        L'M', L'S', L' ', L'S', L'a', L'n', L's', L' ', L'S', L'e', L'r', L'i', L'f', 0};
    return reinterpret_cast<const DLGTEMPLATE*>(words);
}

CString ObjectCaption(IUnknown* object)
{
    CComQIPtr<IBaseFilter> filter(object);
    FILTER_INFO fi = {};
    if (filter && SUCCEEDED(filter->QueryFilterInfo(&fi))) {
        if (fi.pGraph)
            fi.pGraph->Release();
        return CString(fi.achName);
    }
    CComQIPtr<IPin> pin(object);
    PIN_INFO pi = {};
    if (pin && SUCCEEDED(pin->QueryPinInfo(&pi))) {
        if (pi.pFilter)
            pi.pFilter->Release();
        return CString(pi.achName);
    }
    return CString();
}

}  // namespace

STDMETHODIMP CComPropertyPageSite::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPropertyPageSite) {
        *ppv = static_cast<IPropertyPageSite*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CComPropertyPageSite::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) CComPropertyPageSite::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP CComPropertyPageSite::OnStatusChange(DWORD flags)
{
    if (owner_) {
        if (flags & PROPPAGESTATUS_DIRTY)
            owner_->OnSetDirty(true);
        if (flags & PROPPAGESTATUS_CLEAN)
            owner_->OnSetDirty(false);
    }
    return S_OK;
}

STDMETHODIMP CComPropertyPageSite::GetLocaleID(LCID* locale)
{
    if (!locale)
        return E_POINTER;
    *locale = GetUserDefaultLCID();
    return S_OK;
}

BEGIN_MESSAGE_MAP(CComPropertyPage, CPropertyPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CComPropertyPage::CComPropertyPage(IPropertyPage* page) : CPropertyPage(kPageTemplateId), page_(page)
{
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = EmptyPageTemplate();
    PROPPAGEINFO info = {sizeof(info)};
    if (page_ && SUCCEEDED(page_->GetPageInfo(&info))) {
        title_ = info.pszTitle ? info.pszTitle : L"";
        CoTaskMemFree(info.pszTitle);
        CoTaskMemFree(info.pszDocString);
        CoTaskMemFree(info.pszHelpFile);
    }
    m_psp.pszTitle = title_;
    m_psp.dwFlags |= PSP_USETITLE;
}

CComPropertyPage::~CComPropertyPage() = default;

BOOL CComPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    try {
        PROPPAGEINFO info = {sizeof(info)};
        SIZE size = {};
        if (SUCCEEDED(page_->GetPageInfo(&info))) {
            size = info.size;
            CoTaskMemFree(info.pszTitle);
            CoTaskMemFree(info.pszDocString);
            CoTaskMemFree(info.pszHelpFile);
        }
        RECT area = {0, 0, size.cx, size.cy};
        page_->Activate(m_hWnd, &area, FALSE);
        page_->Show(SW_SHOW);
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

void CComPropertyPage::OnDestroy()
{
    CPropertyPage::OnDestroy();
    page_->Deactivate();
}

BOOL CComPropertyPage::OnSetActive()
{
    SetModified(page_->IsPageDirty() == S_OK);
    if (auto* sheet = dynamic_cast<CComPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
        sheet->OnActivated(this);
    return CPropertyPage::OnSetActive();
}

BOOL CComPropertyPage::OnKillActive()
{
    SetModified(FALSE);
    return CPropertyPage::OnKillActive();
}

void CComPropertyPage::OnOK()
{
    if (page_->IsPageDirty() == S_OK)
        page_->Apply();
    SetModified(FALSE);
}

CComPropertySheet::CComPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption, parent, firstPage), site_(new CComPropertyPageSite(this))
{
    objects_.reserve(10);
    pages_.reserve(10);
}

CComPropertySheet::~CComPropertySheet()
{
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    site_->ClearOwner();
    for (auto& page : pages_)
        page->GetComPage()->SetPageSite(nullptr);
    pages_.clear();
    objects_.clear();
    site_->Release();
}

int CComPropertySheet::AddPages(ISpecifyPropertyPages* object)
{
    CAUUID ids = {};
    if (!object || FAILED(object->GetPages(&ids)))
        return 0;
    CComPtr<IUnknown> unknown;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown) {
        CoTaskMemFree(ids.pElems);
        return 0;
    }
    objects_.emplace_back(object);
    CComQIPtr<IPropertyPageFactory> factory(object);
    CComQIPtr<IPersist> persist(object);
    int added = 0;
    for (ULONG i = 0; i < ids.cElems; ++i) {
        CComPtr<IPropertyPage> page;
        HRESULT hr = E_FAIL;
        if (factory)
            hr = factory->CreatePage(ids.pElems[i], &page);
        if (FAILED(hr) && !page)
            hr = CoCreateInstance(ids.pElems[i], nullptr, CLSCTX_ALL, IID_IPropertyPage,
                                  reinterpret_cast<void**>(&page));
        if (FAILED(hr) && !page && persist)
            hr = LoadPropertyPageFromModule(persist, ids.pElems[i], &page);
        if (SUCCEEDED(hr) && AddPage(page, unknown))
            ++added;
    }
    CoTaskMemFree(ids.pElems);
    return added;
}

bool CComPropertySheet::AddPage(IPropertyPage* page, IUnknown* object)
{
    if (!page || !object)
        return false;
    page->SetPageSite(site_);
    page->SetObjects(1, &object);
    pages_.push_back(std::make_unique<CComPropertyPage>(page));
    CPropertySheet::AddPage(pages_.back().get());
    return true;
}

BOOL CComPropertySheet::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    if (!(GetStyle() & WS_CHILD))
        CenterWindow();
    return result;
}

void CComPropertySheet::OnSetDirty(bool dirty)
{
    if (CPropertyPage* page = GetActivePage())
        page->SetModified(dirty);
}

void CComPropertySheet::OnActivated(CPropertyPage* page)
{
    if (!page || !m_hWnd)
        return;
    HWND tab = ::GetDlgItem(m_hWnd, kTabControlId);
    RECT tabRect = {}, sheetRect = {};
    ::GetWindowRect(tab, &tabRect);
    ::GetWindowRect(m_hWnd, &sheetRect);
    const SIZE tabSize = {tabRect.right - tabRect.left, tabRect.bottom - tabRect.top};

    RECT bounds = {30000, 30000, -30000, -30000};
    if (HWND content = ::GetWindow(page->m_hWnd, GW_CHILD)) {
        ::SetWindowLongW(content, GWL_STYLE, ::GetWindowLongW(content, GWL_STYLE) & ~(WS_CAPTION | WS_THICKFRAME));
        ::SetWindowLongW(content, GWL_EXSTYLE,
                         (::GetWindowLongW(content, GWL_EXSTYLE) & ~WS_EX_DLGMODALFRAME) | WS_EX_CONTROLPARENT);
        for (HWND child = ::GetWindow(content, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE))
                continue;
            RECT r;
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, content, reinterpret_cast<POINT*>(&r), 2);
            ::UnionRect(&bounds, &bounds, &r);
        }
    }
    const RECT empty = {};
    ::UnionRect(&bounds, &bounds, &empty);
    const LONG mx = std::max<LONG>(bounds.left, 4), my = std::max<LONG>(bounds.top, 4);
    const RECT area = {0, 0, bounds.right + mx, bounds.bottom + my};
    const SIZE display = {area.right, area.bottom};

    RECT wanted = area;
    TabCtrl_AdjustRect(tab, TRUE, &wanted);
    POINT topLeft = {tabRect.left, tabRect.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    const SIZE newTab = {wanted.right - wanted.left, wanted.bottom - wanted.top};
    ::MoveWindow(tab, topLeft.x, topLeft.y, newTab.cx, newTab.cy, TRUE);
    ::SetWindowLongW(tab, GWL_STYLE, ::GetWindowLongW(tab, GWL_STYLE) & ~TCS_MULTILINE);
    const int dx = newTab.cx - tabSize.cx, dy = newTab.cy - tabSize.cy;

    if (!::IsRectEmpty(&area)) {
        if (HWND content = ::GetWindow(page->m_hWnd, GW_CHILD))
            ::MoveWindow(content, 0, 0, display.cx, display.cy, TRUE);
        RECT oldArea = tabRect;
        TabCtrl_AdjustRect(tab, FALSE, &oldArea);
        POINT corner = {oldArea.left, oldArea.top};
        ::ScreenToClient(m_hWnd, &corner);
        ::MoveWindow(page->m_hWnd, corner.x, corner.y, display.cx, display.cy, TRUE);
    }
    for (int id : {IDOK, IDCANCEL, kApplyButtonId, IDHELP}) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        if (!button)
            continue;
        RECT r;
        ::GetWindowRect(button, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        ::MoveWindow(button, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
    }
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, sheetRect.right - sheetRect.left + dx, sheetRect.bottom - sheetRect.top + dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void ShowFilterPropertyPages(IUnknown* object, HWND, const wchar_t* caption)
{
    CComQIPtr<ISpecifyPropertyPages> pages(object);
    if (!pages)
        return;
    const CString title = caption ? CString(caption) : ObjectCaption(object);
    CComPropertySheet sheet(title, nullptr, 0);
    sheet.AddPages(pages);
    if (sheet.GetPageCount() > 0)
        sheet.DoModal();
}

void ShowFilterPropertyPagesSafe(IUnknown* object, HWND owner, const wchar_t* caption)
{
    try {
        ShowFilterPropertyPages(object, owner, caption);
    } catch (...) {}
}

void ShowFilterPropertiesByName(IFilterGraph* graph, const wchar_t* name, HWND owner)
{
    CComPtr<IBaseFilter> filter;
    if (graph && name && SUCCEEDED(graph->FindFilterByName(name, &filter)) && filter)
        ShowFilterPropertyPagesSafe(filter, owner, nullptr);
}
