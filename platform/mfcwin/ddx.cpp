// Dialog data exchange and validation.
#include "platform/mfcwin/afxwin.h"

#include <cwchar>
#include <type_traits>

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (!hWndCtrl)
        AfxThrowNotSupportedException();  // no such control: a programming error
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), static_cast<int>(m_idLastControl));
        if (hWndCtrl) {
            ::SetFocus(hWndCtrl);
            if (m_bEditLastControl)
                ::SendMessageW(hWndCtrl, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

namespace {
CString WindowText(HWND hWnd)
{
    CString text;
    CWnd::FromHandle(hWnd)->GetWindowText(text);
    return text;
}

[[noreturn]] void FailWith(CDataExchange* pDX, LPCTSTR text)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Whole-text integer parse; surrounding blanks are allowed.
template <class T>
bool ParseInt(const CString& text, bool isSigned, T& value)
{
    const wchar_t* p = text.GetString();
    wchar_t* end = nullptr;
    errno = 0;
    if (isSigned) {
        long long v = wcstoll(p, &end, 10);
        if (v < INT_MIN || v > INT_MAX)
            return false;
        value = static_cast<T>(v);
    } else {
        while (iswspace(*p))
            ++p;
        if (*p == L'-')
            return false;
        unsigned long long v = wcstoull(p, &end, 10);
        if (v > UINT_MAX)
            return false;
        value = static_cast<T>(v);
    }
    if (end == p || errno == ERANGE)
        return false;
    while (iswspace(*end))
        ++end;
    return *end == 0;
}

bool IsGroupStart(HWND hWnd)
{
    return (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_GROUP) != 0;
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        ::SetWindowTextW(hWndCtrl, value);
}

namespace {
// Integer exchange; T is int or UINT, parsed strictly with surrounding blanks.
template <class T>
void ExchangeInt(CDataExchange* pDX, int nIDC, T& value, LPCTSTR format, LPCTSTR complaint)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        T parsed = 0;
        if (!ParseInt(WindowText(hWndCtrl), std::is_signed_v<T>, parsed))
            FailWith(pDX, complaint);
        value = parsed;
    } else {
        wchar_t text[16];
        swprintf(text, 16, format, value);
        ::SetWindowTextW(hWndCtrl, text);
    }
}

// Controls whose value is read by one message and written by another.
void ExchangeByMessage(CDataExchange* pDX, int nIDC, int& value, UINT get, UINT set, WPARAM setWParam,
                       bool valueInLParam)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hWndCtrl, get, 0, 0));
    else if (valueInLParam)
        ::SendMessageW(hWndCtrl, set, setWParam, value);
    else
        ::SendMessageW(hWndCtrl, set, static_cast<WPARAM>(value), 0);
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInt(pDX, nIDC, value, L"%d", L"Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInt(pDX, nIDC, value, L"%u", L"Please enter a positive integer.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeByMessage(pDX, nIDC, value, BM_GETCHECK, BM_SETCHECK, 0, false);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The group runs from the first button up to the next control with WS_GROUP.
    for (HWND h = hWndCtrl; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h != hWndCtrl && IsGroupStart(h))
            break;
        if (!(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessageW(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeByMessage(pDX, nIDC, index, CB_GETCURSEL, CB_SETCURSEL, 0, false);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    bool hasEdit = (::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (hasEdit) {
            value = WindowText(hWndCtrl);
        } else {
            int sel = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
            reinterpret_cast<CComboBox*>(CWnd::FromHandle(hWndCtrl))->GetLBText(sel, value);
        }
        return;
    }
    // Select the first item starting with the text; an edit part shows it anyway.
    LRESULT found =
        ::SendMessageW(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
    if (found == CB_ERR && hasEdit)
        ::SetWindowTextW(hWndCtrl, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    ExchangeByMessage(pDX, nIDC, index, LB_GETCURSEL, LB_SETCURSEL, 0, false);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeByMessage(pDX, nIDC, value, TBM_GETPOS, TBM_SETPOS, TRUE, true);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format(L"Enter an integer between %d and %d.", minVal, maxVal);
    FailWith(pDX, text);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString text;
    text.Format(L"Enter an integer between %u and %u.", minVal, maxVal);
    FailWith(pDX, text);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() <= nChars)
            return;
        CString text;
        text.Format(L"Enter no more than %d characters.", nChars);
        FailWith(pDX, text);
    }
    // Loading: keep the user from typing more than allowed.
    HWND hWndCtrl = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), static_cast<int>(pDX->m_idLastControl));
    if (!hWndCtrl)
        return;
    wchar_t cls[16] = {};
    ::GetClassNameW(hWndCtrl, cls, 16);
    ::SendMessageW(hWndCtrl, _wcsicmp(cls, L"COMBOBOX") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT, static_cast<WPARAM>(nChars),
                   0);
}
