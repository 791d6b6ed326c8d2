// The application object and the program and library start-up.
#include "platform/mfcwin/afxwin.h"
#include "platform/mfcwin/afxstate.h"

#include <objbase.h>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_instance = nullptr;

HINSTANCE ThisModule()
{
    HMODULE hModule = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &hModule);
    return hModule;
}

void Replace(LPCTSTR& member, LPCTSTR value)
{
    free(const_cast<LPTSTR>(member));
    member = value ? _wcsdup(value) : nullptr;
}

// Base name of a module without its extension.
CString ModuleBaseName(HINSTANCE hInstance)
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(hInstance, path, MAX_PATH);
    CString name(path);
    int slash = name.ReverseFind(L'\\');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    int dot = name.ReverseFind(L'.');
    if (dot >= 0)
        name = name.Left(dot);
    return name;
}

// Fills the names an application needs, keeping those set already.
void FillNames(CWinApp* pApp)
{
    CString exe = ModuleBaseName(pApp->m_hInstance);
    if (!pApp->m_pszExeName)
        Replace(pApp->m_pszExeName, exe);
    if (!pApp->m_pszAppName) {
        CString title;
        if (title.LoadString(pApp->m_hInstance, AFX_IDS_APP_TITLE) && !title.IsEmpty())
            Replace(pApp->m_pszAppName, title);
        else
            Replace(pApp->m_pszAppName, exe);
    }
    if (!pApp->m_pszProfileName)
        Replace(pApp->m_pszProfileName, CString(pApp->m_pszExeName) + L".INI");
}
}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    if (lpszAppName)
        Replace(m_pszAppName, lpszAppName);
    g_app = this;
    vaz_afx::State().pThread = this;
    m_hThread = nullptr;
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;
}

CWinApp::~CWinApp()
{
    free(const_cast<LPTSTR>(m_pszAppName));
    free(const_cast<LPTSTR>(m_pszExeName));
    free(const_cast<LPTSTR>(m_pszRegistryKey));
    free(const_cast<LPTSTR>(m_pszProfileName));
    if (g_app == this)
        g_app = nullptr;
    vaz_afx::ThreadState& st = vaz_afx::State();
    if (st.pThread == this)
        st.pThread = nullptr;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}
BOOL CWinApp::InitInstance()
{
    return TRUE;
}
int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

int CWinApp::Run()
{
    if (!m_pMainWnd)
        ::PostQuitMessage(0);  // nothing to run without a main window
    return CWinThread::Run();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    HWND hOwner = nullptr;
    if (CWnd* pMain = AfxGetMainWnd())
        hOwner = ::GetLastActivePopup(pMain->GetSafeHwnd());
    return ::MessageBoxW(hOwner, lpszPrompt, m_pszAppName, nType);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    Replace(m_pszRegistryKey, lpszRegistryKey);
    Replace(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    CString path;
    path.Format(L"Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                          &hKey, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    HKEY hApp = GetAppRegistryKey();
    if (!hApp)
        return nullptr;
    HKEY hSection = nullptr;
    LSTATUS status = ::RegCreateKeyExW(hApp, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                       nullptr, &hSection, nullptr);
    ::RegCloseKey(hApp);
    return status == ERROR_SUCCESS ? hSection : nullptr;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (!m_pszRegistryKey)
        return ::GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return static_cast<UINT>(nDefault);
    DWORD value = 0, type = 0, size = sizeof(value);
    LSTATUS status = ::RegQueryValueExW(hKey, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    ::RegCloseKey(hKey);
    return status == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (!m_pszRegistryKey) {
        wchar_t text[16];
        swprintf(text, 16, L"%d", nValue);
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return FALSE;
    DWORD value = static_cast<DWORD>(nValue);
    LSTATUS status =
        ::RegSetValueExW(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    if (!m_pszRegistryKey) {
        // Grow until the text fits: the call answers size - 1 when it was cut.
        for (DWORD size = 256;; size *= 2) {
            CString value;
            DWORD n =
                ::GetPrivateProfileStringW(lpszSection, lpszEntry, lpszDefault ? lpszDefault : L"",
                                           value.GetBufferSetLength(static_cast<int>(size)), size, m_pszProfileName);
            value.ReleaseBuffer(static_cast<int>(n));
            if (n < size - 1 || size >= 1u << 20)
                return value;
        }
    }
    CString result(lpszDefault);
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return result;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(hKey, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        CString value;
        int chars = static_cast<int>(size / sizeof(wchar_t));
        LPWSTR buffer = value.GetBufferSetLength(chars + 1);
        if (::RegQueryValueExW(hKey, lpszEntry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
            ERROR_SUCCESS) {
            buffer[chars] = 0;
            value.ReleaseBuffer();
            result = value;
        }
    }
    ::RegCloseKey(hKey);
    return result;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!m_pszRegistryKey)
        return ::WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (!lpszEntry) {
        HKEY hApp = GetAppRegistryKey();
        if (!hApp)
            return FALSE;
        LSTATUS status = ::RegDeleteTreeW(hApp, lpszSection);
        ::RegCloseKey(hApp);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
        return FALSE;
    LSTATUS status;
    if (!lpszValue) {
        status = ::RegDeleteValueW(hKey, lpszEntry);
        if (status == ERROR_FILE_NOT_FOUND)
            status = ERROR_SUCCESS;
    } else {
        status = ::RegSetValueExW(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                  static_cast<DWORD>((wcslen(lpszValue) + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(hKey);
    return status == ERROR_SUCCESS;
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIconW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_ICON), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursorW(AfxFindResourceHandle(lpszResourceName, RT_GROUP_CURSOR), lpszResourceName);
}

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    // Threads without a main window of their own answer the application's.
    if (CWinThread* pThread = AfxGetThread()) {
        if (CWnd* pWnd = pThread->GetMainWnd())
            return pWnd;
    }
    return g_app ? g_app->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName()
{
    if (g_app && g_app->m_pszAppName)
        return g_app->m_pszAppName;
    static const CString exe = ModuleBaseName(nullptr);
    return exe;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_instance ? g_instance : ThisModule();
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType)
{
    HINSTANCE hResource = AfxGetResourceHandle();
    if (::FindResourceW(hResource, lpszName, lpszType))
        return hResource;
    HINSTANCE hInstance = AfxGetInstanceHandle();
    if (hInstance != hResource && ::FindResourceW(hInstance, lpszName, lpszType))
        return hInstance;
    return hResource;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    g_instance = hInstance;
    if (CWinApp* pApp = g_app) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        pApp->m_nThreadID = ::GetCurrentThreadId();
        vaz_afx::State().pThread = pApp;
        FillNames(pApp);
    }
    return TRUE;
}

void AfxWinTerm()
{
    AfxDeleteTempMaps();
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    int nReturnCode = -1;
    if (pApp && AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pApp->InitApplication()) {
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    }
    AfxWinTerm();
    return nReturnCode;
}

BOOL AfxDllProcessAttach(HINSTANCE hInstance)
{
    g_instance = hInstance;
    AfxSetResourceHandle(hInstance);
    CWinApp* pApp = g_app;
    if (!pApp)
        return TRUE;
    pApp->m_hInstance = hInstance;
    pApp->m_bQuitWithMainWnd = FALSE;  // the host program owns the message loop
    FillNames(pApp);
    return pApp->InitInstance();
}

void AfxDllProcessDetach()
{
    if (CWinApp* pApp = g_app)
        pApp->ExitInstance();
    AfxDeleteTempMaps();
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* pApp = AfxGetApp())
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    CWnd* pMain = AfxGetMainWnd();
    return ::MessageBoxW(pMain->GetSafeHwnd(), lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}

BOOL AfxOleInit()
{
    HRESULT hr = ::OleInitialize(nullptr);
    return SUCCEEDED(hr);
}

void AfxEnableControlContainer() {}
