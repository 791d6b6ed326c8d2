/*
 * Starts the player in a fixed order and releases at exit what it took. InitInstance begins the
 * slow prerequisite checks, reads a few General settings, and ends early if a running player
 * accepts the command line. It then makes the frame object, loads the language document and waits
 * for the checks' answers before the window is created and the command carried out. A command that
 * needs no window runs without one and ends the process. ExitInstance tests what may not have been
 * started, so it also suits a start that stopped halfway.
 */
#include "player/app/ov_player_app.h"

#include <imm.h>
#include <objbase.h>
#include <shellapi.h>
// GDI+ through its flat start-up entry points only.
#include <gdiplus.h>

#include <cstdlib>
#include <memory>

#include "framework/dshow/kept_direct3d.h"
#include "framework/files/files.h"
#include "framework/system/folders.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/msxml2ptr.h"
#include "platform/xqueue/xqueue.h"
#include "player/app/graph_binding.h"
#include "player/app/hand_over.h"
#include "player/app/main_frame.h"
#include "player/app/play_view.h"
#include "player/app/player_binding.h"
#include "player/app/ui_bindings.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/settings/xml_stream.h"
#include "player/video/d3dx9_library.h"
#include "player/web/overlay/socket_thread.h"
#include "player/web/update/installer.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"

using OvMMPlayer::Option::Director;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::ValueString;

namespace {

constexpr int kMainIconId = 128;
constexpr DWORD kMainWindowStyle = 0x900B0000;
constexpr int kFontResourceId = 274;

// Installers of the prerequisites; empty here, so nothing leaves the machine.
constexpr const wchar_t* kDirectXInstallerAddress = L"";
constexpr const wchar_t* kMsxmlInstallerAddress = L"";

void CoUninitializeAtExit()
{
    ::CoUninitialize();
}

// Null or an empty address opens nothing.
void OpenAddress(const wchar_t* address)
{
    if (address && *address)
        ::ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

// The General page from "config\VazPlayer.xfg"; the defaults stay when the
// file is missing or broken.
void LoadGeneralFromSettingsFile(PageGeneral& page)
{
    // The smart pointer's wrapper calls throw on failure, while the raw interface returns codes;
    // both kinds are used here, so both are handled.
    try {
        MSXML2::IXMLDOMDocument2Ptr document;
        if (FAILED(document.CreateInstance(__uuidof(MSXML2::DOMDocument))))
            return;
        // The load must be complete before its result is tested.
        document->Putasync(VARIANT_FALSE);
        // MSXML documents may start with the older XSLPattern language, so XPath is set before the
        // stream reads anything.
        document->setProperty(L"SelectionLanguage", L"XPath");
        auto* raw = static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr());
        VARIANT_BOOL loaded = VARIANT_FALSE;
        const std::wstring path = GetDataFilePath(L"config\\VazPlayer.xfg");
        if (FAILED(raw->load(CComVariant(path.c_str()), &loaded)) || loaded != VARIANT_TRUE)
            return;
        CComPtr<IXMLDOMElement> root;
        if (FAILED(raw->get_documentElement(&root)) || !root)
            return;
        OvMMPlayer::Option::XMLStream stream(raw, root);
        page.LoadStream(&stream);
    } catch (const _com_error&) {}
}

}  // namespace

BEGIN_MESSAGE_MAP(COvPlayerApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

COvPlayerApp::COvPlayerApp() : CWinApp(L"VazPlayer") {}

COvPlayerApp::~COvPlayerApp() = default;

// Accepts an application object of another class, or null, and then answers kCommandNone.
int COvPlayerApp::GetCommandKindOf(CWinApp* app)
{
    auto* player = dynamic_cast<COvPlayerApp*>(app);
    return player ? player->GetCommandKind() : kCommandNone;
}

void COvPlayerApp::OnAppAbout()
{
    // The view shows the about box as the parent of its own.
    constexpr UINT kMsgAbout = 0x6792;
    // Posted rather than sent, so the menu command returns before the box opens.
    if (CPlayView* view = GetPlayView(); view && view->m_hWnd)
        view->PostMessage(kMsgAbout);
}

namespace {

// Set once Winsock has started; until then it is null, and StopUsageNotes passes that null on.
OvMMPlayer::Web::CSocketThread* g_usageNotes = nullptr;

}  // namespace

void COvPlayerApp::StartUsageNotes()
{
    g_usageNotes = OvMMPlayer::Web::StartSocketThread(OvMMPlayer::Web::GetUsageNotesAddress(),
                                                      OvMMPlayer::Web::GetUsageNotesPort());
    OvMMPlayer::Web::SetUsageNotesThread(g_usageNotes);
}

void COvPlayerApp::StopUsageNotes()
{
    OvMMPlayer::Web::StopSocketThread(g_usageNotes);
    g_usageNotes = nullptr;
}

// Makes sure both libraries are bound, each with its own message, then starts the checks whose
// answers FinishPrerequisites collects.
bool COvPlayerApp::BeginPrerequisites()
{
    if (!GetAvcodecInit()) {
        AfxMessageBox(L"'ovcodec.dll' is not found or invalid..!!\r\n\r\nPlease reinstall..", MB_OK);
        return false;
    }
    CpuCountFn cpuCount = GetCpuCount();
    if (!cpuCount) {
        AfxMessageBox(L"'xelo.dll' is not found or invalid..!!\r\n\r\nPlease reinstall..", MB_OK);
        return false;
    }
    cpuCount();
    m_checks.Begin(GetBoundDirect3DCreate9());
    return true;
}

// Collects the answers and reports the first thing missing: without both Direct3D and MSXML, only
// the DirectX question appears. Answering yes still returns false, so this start ends either way.
bool COvPlayerApp::FinishPrerequisites()
{
    const StartupChecks::Answers answers = m_checks.Finish();
    if (!answers.direct3d) {
        if (AfxMessageBox(L"Not installed DirectX 9... Do you wan't install DirectX 9 ?", MB_YESNO) == IDYES)
            OpenAddress(kDirectXInstallerAddress);
        return false;
    }
    // Handed on only after the Direct3D check has passed.
    PublishDirect3DCreate9(GetBoundDirect3DCreate9());
    if (!answers.dom) {
        if (AfxMessageBox(L"Not installed MSXML2... Do you wan't install MSXML2 ?", MB_YESNO) == IDYES)
            OpenAddress(kMsxmlInstallerAddress);
        return false;
    }
    return true;
}

// Tries the language named in the settings, then the built-in one. The caller has to make the
// frame first, since without a view this fails with no message.
bool COvPlayerApp::LoadLanguageFile(PageGeneral& page)
{
    CPlayView* view = GetPlayView();
    if (!view)
        return false;
    // Used when the setting is missing or empty.
    std::wstring name = L"korean.xml";
    if (auto* value = static_cast<ValueString*>(page.GetValue(PageGeneral::kLangFile));
        value && !value->Get().IsEmpty())
        name = value->Get().GetString();
    if (view->LoadLanguageDocument(name.c_str()))
        return true;
    // Last resort: the built-in document is written to the lang folder and loaded, even if the
    // settings named another language.
    ExtractResourceToFile(kLanguageResourceId, L"LANGUAGE", GetProgramFilePath(L"lang\\korean.xml").c_str());
    if (view->LoadLanguageDocument(L"korean.xml"))
        return true;
    // A missing prerequisite has its own box, which comes first.
    if (FinishPrerequisites())
        AfxMessageBox(L"Language file loading failed..!!", MB_OK);
    return false;
}

// Registers the built-in font from memory, which makes it available to this process only. Any
// failure is passed over and start-up goes on without it.
void COvPlayerApp::LoadResourceFont()
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(kFontResourceId), L"BINARY");
    if (!found)
        return;
    HGLOBAL loaded = ::LoadResource(module, found);
    void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes)
        return;
    DWORD fonts = 0;
    // The handle is kept because RemoveResourceFont needs it to take the font out again.
    m_privateFont = ::AddFontMemResourceEx(bytes, ::SizeofResource(module, found), nullptr, &fonts);
}

void COvPlayerApp::RemoveResourceFont()
{
    // Stays null when no font was loaded, and is cleared so a second call does nothing.
    if (m_privateFont)
        ::RemoveFontMemResourceEx(m_privateFont);
    m_privateFont = nullptr;
}

CXQueue* COvPlayerApp::GetQueueOf(CWinApp* app)
{
    auto* player = dynamic_cast<COvPlayerApp*>(app);
    return player ? player->GetQueue() : nullptr;
}

// Returns true when this process should go on as a player, and false when it should end.
bool COvPlayerApp::CheckSingleInstance(PageGeneral& page)
{
    // The handle stays open until ExitInstance, even if the mutex existed: while any process holds
    // one, later starts see the name as taken.
    m_instanceMutex = ::CreateMutexW(nullptr, FALSE, kInstanceMutexName);
    // Read straight after the mutex call, before another call can replace the error code.
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    CommandRecord record;
    const bool hasCommand = ParseCommandLine(record);
    // A missing value counts as not allowing several players.
    auto* many = dynamic_cast<OvMMPlayer::Option::ValueBool*>(page.GetValue(PageGeneral::kAllowMultiInstance));
    switch (DecideHandOver(many && many->Get(), existed, hasCommand, record.m_kind)) {
    case HandOverStep::kRun: return true;
    case HandOverStep::kEnd: return false;
    case HandOverStep::kForward: {
        const bool handed = ForwardCommandLine();
        // COM started this process for the drop target, which the running
        // player now registers. Wine's COM gives up on the activation as soon
        // as the process it started ends, so this one stays a moment.
        if (handed && record.m_kind == kCommandEmbedding)
            ::Sleep(kEmbeddingHandOverStayMs);
        // If the running player could not be reached, this process goes on and handles the command
        // itself.
        return !handed;
    }
    }
    return true;
}

bool COvPlayerApp::ForwardCommandLine()
{
    CommandRecord record;
    return ParseCommandLine(record) && ForwardRecord(record, kHandOverQueueName);
}

bool COvPlayerApp::ParseCommandLine(CommandRecord& record)
{
    // The leading :: picks the free function instead of this member of the same name.
    return ::ParseCommandLine(record, __argc, __wargv, m_lpCmdLine);
}

BOOL COvPlayerApp::InitInstance()
{
    // The slowest check first of all; its answer is taken only once the
    // boxes before it could have shown.
    m_checks.Begin(GetBoundDirect3DCreate9());
    const CrashHandlerBinding& crash = GetCrashHandlerBinding();
    // The handler is optional; without it start-up simply continues.
    if (crash.IsBound()) {
        crash.SetHttpInfo(OvMMPlayer::Web::GetWebHost().c_str(), OvMMPlayer::Web::kCrashReportPath);
        crash.StartHandler(TRUE);
    }
    // Comes before the program paths used further down.
    InitProgramFolder();
    // OLE, started next, needs a single-threaded apartment. COM is closed at process exit, after
    // ExitInstance has let go of its objects.
    if (::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) == S_OK)
        std::atexit(CoUninitializeAtExit);
    if (!AfxOleInit()) {
        AfxMessageBox(L"OleInitialize FAILED..!!", MB_OK);
        return FALSE;
    }
    if (!BeginPrerequisites())
        return FALSE;
    Gdiplus::GdiplusStartupInput gdiplus;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplus, nullptr);

    // Start-up reads a few General settings before the real option tree exists.
    Director director(nullptr);
    PageGeneral page(&director, nullptr);
    // The values have to exist before a load can fill them.
    page.PrepareTables();
    page.CreateValues();

    ::DeleteFileW(OvMMPlayer::Web::InstallerPath().c_str());
    ::DeleteFileW(GetProgramFilePath(L"_VazRV_old_.dll").c_str());

    // Portable mode keeps settings in a file beside the other data, otherwise they are in the
    // registry; either way page is filled before the instance check reads it.
    if (IsPortableMode())
        LoadGeneralFromSettingsFile(page);
    else
        page.LoadRegistry();

    // Placed before fonts, bindings and the frame, so a process that only hands over its command
    // line builds none of them.
    if (!CheckSingleInstance(page))
        return FALSE;
    LoadResourceFont();
    BindSkinWidgetsAndScripts();

    INITCOMMONCONTROLSEX controls{sizeof(controls), 0xFF};
    ::InitCommonControlsEx(&controls);
    CWinApp::InitInstance();
    AfxEnableControlContainer();

    // Both bindings are in place before the frame is made.
    BindGraphToPlayer();
    BindPlayerToView();
    // Until its window exists, the frame belongs to this function, and each early return below
    // deletes it and clears m_pMainWnd. Afterwards it deletes itself with its window.
    auto* frame = new (std::nothrow) CMainFrame;
    if (!frame)
        return FALSE;
    // The slow checks go on beside the language document; a missing
    // prerequisite ends the start before the window exists, its box first,
    // as it always did.
    m_pMainWnd = frame;
    if (!LoadLanguageFile(page)) {
        delete frame;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    ParseCommandLine(m_command);

    // Such a command runs without a window. FALSE then ends the process instead of entering the
    // message loop.
    if (!m_command.m_show) {
        if (FinishPrerequisites())
            m_command.Execute(frame->GetPlayView());
        frame->DestroyWindow();
        // No window was created, so DestroyWindow does not lead to the frame deleting itself and
        // it is deleted here.
        delete frame;
        m_pMainWnd = nullptr;
        return FALSE;
    }

    WSADATA wsa;
    // WSAStartup returns 0 on success; the flag makes sure WSACleanup is called only after a
    // successful start.
    m_winsockStarted = ::WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    if (m_winsockStarted)
        StartUsageNotes();

    // The window shows as it is made: the checks' answers first.
    if (!FinishPrerequisites()) {
        delete frame;
        m_pMainWnd = nullptr;
        return FALSE;
    }
    if (!frame->Create(L"", L"VazPlayer", kMainWindowStyle, CRect(100, 100, 700, 500), nullptr, nullptr, 0,
                       nullptr)) {
        // A failed creation has run PostNcDestroy, which deleted the frame.
        m_pMainWnd = nullptr;
        return FALSE;
    }
    // Needs the window handle, so the queue cannot be made any earlier.
    m_queue.reset(CreateHandOverQueue(frame->m_hWnd));
    const bool openCommand = m_command.m_kind == kCommandOpenFile || m_command.m_kind == kCommandLoadPlayList;
    if (HICON icon = LoadIcon(kMainIconId))
        frame->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    // The window is shown and painted before the command runs, so it is already on screen while a
    // file opens.
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    m_command.Execute(frame->GetPlayView());
    // A start that opens a file or playlist brings its own media, so the previous one is resumed
    // only for other commands.
    if (!openCommand)
        frame->ResumePlayingMedia();
    return TRUE;
}

// Takes things down in order: crash handling first, then the instance mark and queue, then the
// network thread and its library, and graphics and the font last.
int COvPlayerApp::ExitInstance()
{
    const CrashHandlerBinding& crash = GetCrashHandlerBinding();
    // After the handler stops, the filter set next ends the process without the system's error box
    // if something fails during the rest of the shutdown.
    if (crash.IsBound())
        crash.StopHandler();
    ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS*) -> LONG { return EXCEPTION_EXECUTE_HANDLER; });
    if (HWND ime = ::ImmGetDefaultIMEWnd(::GetActiveWindow()))
        ::SendMessageW(ime, WM_IME_CONTROL, IMC_OPENSTATUSWINDOW, 0);
    if (m_instanceMutex) {
        ::CloseHandle(m_instanceMutex);
        // Once the last handle is closed the name is free, and the next start counts as the first
        // player.
        m_instanceMutex = nullptr;
    }
    m_queue.reset();
    // The thread uses sockets, so it is stopped before WSACleanup.
    StopUsageNotes();
    if (m_winsockStarted) {
        ::WSACleanup();
        m_winsockStarted = false;
    }
    KeepDirect3D9(nullptr);
    GetD3DX9Loader().Free();
    if (m_gdiplusToken) {
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        // Cleared so that GDI+ is shut down once only.
        m_gdiplusToken = 0;
    }
    RemoveResourceFont();
    return 0;
}
