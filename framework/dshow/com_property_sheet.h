// The program's own sheet for the COM property pages of a filter or any
// other object: one wrapper page per COM page, a page site through which
// pages report changes, and a layout that fits the sheet to the page shown.
#pragma once

#include "platform/atl/atlbase.h"
#include "platform/mfcwin/propsheet.h"

#include <ocidl.h>
#include <strmif.h>

#include <memory>
#include <vector>

// {03481710-D73E-4674-839F-03EDE2D60ED8}: a filter's own page maker; extends
// ISpecifyPropertyPages by slot 4.
MIDL_INTERFACE("03481710-D73E-4674-839F-03EDE2D60ED8")
IPropertyPageFactory : public ISpecifyPropertyPages
{
    virtual HRESULT STDMETHODCALLTYPE CreatePage(REFCLSID pageClsid, IPropertyPage** page) = 0;
};
__CRT_UUID_DECL(IPropertyPageFactory, 0x03481710, 0xD73E, 0x4674, 0x83, 0x9F, 0x03, 0xED, 0xE2, 0xD6, 0x0E, 0xD8)

struct IComPropertyPageDirty {
    virtual void OnSetDirty(bool dirty) = 0;
};

class CComPropertyPageSite : public IPropertyPageSite {
public:
    explicit CComPropertyPageSite(IComPropertyPageDirty* owner) : owner_(owner) {}
    // The sheet forgets itself before it goes; pages may hold the site longer.
    void ClearOwner() { owner_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP OnStatusChange(DWORD flags) override;
    STDMETHODIMP GetLocaleID(LCID* locale) override;
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

private:
    virtual ~CComPropertyPageSite() = default;
    LONG refs_ = 1;
    IComPropertyPageDirty* owner_;
};

class CComPropertyPage : public CPropertyPage {
public:
    explicit CComPropertyPage(IPropertyPage* page);
    ~CComPropertyPage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnOK() override;
    IPropertyPage* GetComPage() const { return page_; }

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CComPtr<IPropertyPage> page_;
    CString title_;
};

class CComPropertySheet : public CPropertySheet, public IComPropertyPageDirty {
public:
    CComPropertySheet(LPCTSTR caption, CWnd* parent, UINT firstPage);
    ~CComPropertySheet() override;

    int AddPages(ISpecifyPropertyPages* object);
    bool AddPage(IPropertyPage* page, IUnknown* object);
    void OnActivated(CPropertyPage* page);
    BOOL OnInitDialog() override;
    void OnSetDirty(bool dirty) override;

private:
    CComPropertyPageSite* site_;
    std::vector<CComPtr<ISpecifyPropertyPages>> objects_;
    std::vector<std::unique_ptr<CComPropertyPage>> pages_;
};

// The object's pages in a modal sheet captioned by the caption, else by
// the filter's or pin's name. The owner window is not used: the sheet's
// owner is the application's main window.
void ShowFilterPropertyPages(IUnknown* object, HWND owner, const wchar_t* caption);
// The same, ending quietly on any exception.
void ShowFilterPropertyPagesSafe(IUnknown* object, HWND owner, const wchar_t* caption);
void ShowFilterPropertiesByName(IFilterGraph* graph, const wchar_t* name, HWND owner);
