#include "player/app/play_view.h"

#include <mmsystem.h>

#include <algorithm>
#include <utility>

#include "framework/files/files.h"
#include "framework/language/language_document.h"
#include "framework/system/folder_names.h"
#include "framework/system/folders.h"
#include "framework/system/system_queries.h"
#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "platform/atl/atlbase.h"
#include "platform/msxml/broken_comments.h"
#include "platform/msxml/msxml2ptr.h"
#include "player/app/loading_thread.h"
#include "player/app/logo_window.h"
#include "player/app/open_dialogs/open_dialogs.h"
#include "player/app/ov_player_app.h"
#include "player/app/result_messages.h"
#include "player/app/runtime_bindings.h"
#include "player/app/view_options.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/settings/option_lifecycle.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/settings_file.h"
#include "player/settings/values.h"
#include "player/settings/xml_stream.h"
#include "player/subtitles/web/work_thread.h"
#include "player/ui/script/script_bindings.h"
#include "player/ui/controls/taskbar_notifier.h"
#include "player/ui/script/script_manager.h"
#include <mmsystem.h>

#include "player/app/about_dialog.h"
#include "player/video/pixel_shader_dialog.h"
#include "player/video/presenter_view_link.h"

using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueString;
using OvMMPlayer::Util::FilterDirector;

namespace {

LONG WINAPI QuietFilter(EXCEPTION_POINTERS*)
{
    return EXCEPTION_EXECUTE_HANDLER;
}

constexpr UINT kMsgAbout = 0x6792;
constexpr UINT kMsgSkinWidgetNotice = 0x3B49;
constexpr UINT kMsgCreateSettingFrame = 0x3901;

}  // namespace

BEGIN_MESSAGE_MAP(CPlayView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(kMsgRestorePanels, OnRestorePanels)
    ON_MESSAGE(kMsgGraphEvent, OnGraphEvent)
    ON_MESSAGE(kMsgGraphReady, OnGraphReady)
    ON_MESSAGE(kMsgMediaOpened, OnMediaOpened)
    ON_MESSAGE(kMsgMediaEnded, OnMediaEnded)
    ON_MESSAGE(kMsgBeforeRender, OnBeforeRender)
    ON_MESSAGE(kMsgGraphIgnored, OnIgnored)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_DROPFILES()
    ON_MESSAGE(MM_MIXM_CONTROL_CHANGE, OnMixerControlChange)
    ON_WM_INITMENUPOPUP()
    ON_WM_INITMENU()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(kMsgSeekRequest, OnSeekRequest)
    ON_MESSAGE(kMsgSeekPending, OnSeekPending)
    ON_MESSAGE(kMsgFitWindow, OnFitWindowMessage)
    ON_WM_CLOSE()
    ON_MESSAGE(kMsgAbout, OnAboutMessage)
    ON_MESSAGE(kMsgSeekAudioNotice, OnSeekAudioNotice)
    ON_MESSAGE(kMsgSkinWidgetNotice, OnIgnored)
    ON_MESSAGE(OvMMPlayer::SubtitleWeb::kMsgSubtitleCheckAnswer, OnSubtitleCheckAnswer)
    ON_MESSAGE(OvMMPlayer::SubtitleWeb::kMsgSubtitleSaved, OnSubtitleDownloaded)
    ON_MESSAGE(OvMMPlayer::SubtitleWeb::kMsgSubtitleProgress, OnSubtitleDownloadProgress)
    ON_MESSAGE(kMsgNotifierEvent, OnSubtitleNotice)
    ON_MESSAGE(kMsgStatusText, OnStatusText)
    ON_MESSAGE(kMsgCreateSettingFrame, OnCreateSettingFrame)
    ON_MESSAGE(kPresenterNotifyMessage, OnPresenterNotify)
    ON_MESSAGE(0x9700, OnOverlayConnect)
    ON_MESSAGE(0x9702, OnOverlayElement)
    // 0x9701 is answered 0 by the default procedure.
END_MESSAGE_MAP()

CPlayView::CPlayView() : m_playerHandler(this), m_director(&m_settingFrame)
{
    SetPlayView(this, &m_director, static_cast<PlayViewHooks*>(this));
    KW::Window::UI::SetSkinPlayView(this);
    SetOsdHost(&m_osdSlots);
    SetScriptPlayView(this, &m_playerHandler,
                      [](OvMMPlayer::HandlerView* view) { return static_cast<CPlayView*>(view)->Stop(); });
}

CPlayView::~CPlayView()
{
    SaveOptions();
    LanguageText* texts = Singleton<LanguageText>::Instance();
    if (texts->HasDocument())
        texts->ReleaseLanguageDocument();
    LanguageDocument* document = Singleton<LanguageDocument>::Instance();
    if (document->HasDocument())
        document->ReleaseLanguageDocument();
    Singleton<FilterDirector>::Instance()->Reset();
    if (GetScriptPlayer()->GetView() == this)
        SetScriptPlayView(nullptr, nullptr);
    if (GetPlayView() == this)
        SetPlayView(nullptr);
    if (KW::Window::UI::GetSkinPlayView() == this)
        KW::Window::UI::SetSkinPlayView(nullptr);
    DropPlayer();
    DestroyLogoWindow();
    if (m_fileCopier)
        m_fileCopier->Release();
    m_fileCopier = nullptr;
    if (GetOsdHost() == &m_osdSlots)
        SetOsdHost(nullptr);
    m_mediaFile.Close();
}

bool CPlayView::LoadLanguage(const wchar_t* name)
{
    return LoadLanguageDocument(name);
}

bool CPlayView::LoadLanguageDocument(const wchar_t* name)
{
    // Imported settings name the file: it stays inside "lang".
    if (!IsNameInsideFolder(name))
        return false;
    const std::wstring path = GetProgramFilePath((std::wstring(L"lang\\") + name).c_str());
    try {
        MSXML2::IXMLDOMDocument2Ptr document;
        OvMMPlayer::Option::CheckXml(document.CreateInstance(__uuidof(MSXML2::DOMDocument)));
        document->Putasync(VARIANT_FALSE);
        auto* raw = static_cast<::IXMLDOMDocument*>(document.GetInterfacePtr());
        if (FileHasBrokenComment(path.c_str()))
            return false;
        VARIANT_BOOL loaded = VARIANT_FALSE;
        OvMMPlayer::Option::CheckXml(raw->load(CComVariant(path.c_str()), &loaded));
        if (loaded != VARIANT_TRUE)
            return false;
        Singleton<LanguageDocument>::Instance()->SetDocument(raw);
        Singleton<LanguageText>::Instance()->SetDocument(raw);
    } catch (const _com_error&) {
        return false;
    }
    m_languageFile = name;
    // Pages take their defaults from the language document.
    if (!m_optionsLoaded)
        return LoadOptions();
    return OvMMPlayer::Option::ReloadOptionTree(m_director, &m_playerHandler);
}

bool CPlayView::LoadOptions()
{
    m_director.SetPlayerHandler(&m_playerHandler);
    if (!OvMMPlayer::Option::LoadOptionTree(m_director, &m_playerHandler))
        return false;
    m_optionsLoaded = true;
    return true;
}

void CPlayView::SaveOptions()
{
    // A tree that was never loaded holds defaults only; saving it would
    // overwrite the user's stored settings.
    if (m_optionsLoaded)
        OvMMPlayer::Option::SaveOptionTree(m_director);
}

void CPlayView::SetCaption(const wchar_t* text)
{
    SetWindowCaption(m_hWnd, L"caption", text, kCaptionShadowColor, kCaptionTextColor, kCaptionTextFormat);
}

void CPlayView::ShowOSD(const wchar_t*) {}

void CPlayView::ShowAbout()
{
    CAboutDlg dialog(this);
    dialog.DoModal();
}

void CPlayView::CallResetButtons()
{
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
}

int CPlayView::OnCreate(LPCREATESTRUCT cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    ModifyStyleEx(0, WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES);
    CreateMixer();
    SubclassParent();
    m_parentWindow = GetParent();
    BindFrameWindow(m_parentWindow ? m_parentWindow->m_hWnd : nullptr);
    m_renderWnd.CreateIn(this);
    // The playlist window owns the play order; it reads the last playlist
    // unless the program was started to open a file or a playlist.
    const int command = COvPlayerApp::GetCommandKindOf(AfxGetApp());
    CreatePlayListWindow(command != 0 && command != 7);
    CreateControlBox();
    SetPresenterViewWindow(m_hWnd);

    std::wstring skin = L"default";
    if (auto* value = static_cast<ValueString*>(OvMMPlayer::Option::GetOptionValue(0, PageGeneral::kSkin));
        value && !value->Get().IsEmpty())
        skin = value->Get().GetString();
    // A skin that does not load: the user may wear the default one or end.
    if (!m_skinManager.SetSkin(skin.c_str()) && m_skinManager.GetCurrentSkinName().empty()) {
        if (ShowResultMessage(kConfirmCannotLoadSkin) == kResultCancelled) {
            GetParent()->PostMessage(WM_CLOSE);
        } else if (!m_skinManager.SetSkin(L"default")) {
            ShowResultMessage(kErrorCannotLoadDefaultSkin);
            GetParent()->PostMessage(WM_CLOSE);
        }
    }

    const int kind = COvPlayerApp::GetCommandKindOf(AfxGetApp());
    SetDisplayState(kind == 0 || kind == 7 ? kDisplayBlank : kDisplayLogo);

    SetTimer(1, 30);
    SetTimer(2, 100);
    SetTimer(3, 500);
    SetTimer(4, 1000);
    SetWindowText(kPlayViewText);

    m_loadingThread = CLoadingThread::Start(this);
    m_subtitleWorker = CWorkThread::Start(m_hWnd);
    m_playerHandler.SetOpenDialogs(GetProgramOpenDialogs());
    m_seekThread = std::make_unique<SeekThread>();
    m_seekThread->SetTarget(m_hWnd);
    if (!m_seekThread->StartThread())
        m_seekThread.reset();
    PostMessage(kMsgRestorePanels);

    if (OptionOn(0, PageGeneral::kRemeberLatestPlayList)) {
        wchar_t last[MAX_PATH + 1] = {};
        ::GetPrivateProfileStringW(L"general", L"last_media", L"", last, MAX_PATH,
                                   OvMMPlayer::Option::GetIniFilePath().c_str());
        m_mediaPath = last;
    }
    return 0;
}

void CPlayView::OnDestroy()
{
    const CrashHandlerBinding& crash = GetCrashHandlerBinding();
    if (crash.IsBound())
        crash.StopHandler();
    ::SetUnhandledExceptionFilter(QuietFilter);
    m_playerHandler.GetFolderWatcher().Stop();
    StopOverlay(false);
    RestoreSavedAspect();
    m_playerHandler.OnViewDestroy();

    ::WritePrivateProfileStringW(L"general", L"last_media",
                                 OptionOn(0, PageGeneral::kRemeberLatestPlayList) ? m_mediaPath.c_str() : L"",
                                 OvMMPlayer::Option::GetIniFilePath().c_str());
    // The loading thread sends to this window while it opens; it is stopped
    // (pumping those sends) before the player it may be building goes.
    StopLoadingThread();
    if (CWorkThread* worker = std::exchange(m_subtitleWorker, nullptr))
        worker->Stop();
    if (m_seekThread) {
        m_seekThread->Stop(3000);
        m_seekThread.reset();
    }
    DropPlayer();
    if (PresenterViewWindow() == m_hWnd)
        SetPresenterViewWindow(nullptr);
    CloseFilterInfoDialog();
    if (m_pixelShaderDialog && m_pixelShaderDialog->GetSafeHwnd())
        m_pixelShaderDialog->DestroyWindow();
    m_pixelShaderDialog.reset();
    DestroyControlBox();
    DestroyPlayListWindow();
    if (m_parentWindow && m_parentWindow != GetParent())
        m_parentWindow->PostMessage(WM_CLOSE);
    UnsubclassParent();
    for (UINT_PTR id : {5, 0, 1, 2, 3, 4, 6})
        KillTimer(id);
    DestroyLogoWindow();
    ResetSkinWidgets();
    m_skinWindow = nullptr;
    DestroyMixer();
    // Only the sections this view hosts: its panels free their own, and a
    // section of another host may sit behind that host's kept widget pointers.
    DestroySkinSections(this);
    CWnd::OnDestroy();
}

namespace {

CPlayView::LoadingStuckHandler g_loadingStuck = nullptr;

}  // namespace

void CPlayView::SetLoadingStuckHandler(LoadingStuckHandler handler)
{
    g_loadingStuck = handler;
}

void CPlayView::StopLoadingThread()
{
    if (!m_loadingThread)
        return;
    if (!m_loadingThread->StopAndWait()) {
        if (!g_loadingStuck) {
            SaveOptions();
            ::ExitProcess(0);
        }
        g_loadingStuck(this);
        m_loadingThread->StopAndWait(INFINITE);
    }
    delete m_loadingThread;
    m_loadingThread = nullptr;
}

BOOL CPlayView::OnEraseBkgnd(CDC* dc)
{
    CRect rc;
    GetClientRect(&rc);
    ::FillRect(dc->GetSafeHdc(), &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

void CPlayView::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    LayoutVideo();
    LayoutSkinSections(this);
}

LRESULT CPlayView::OnIgnored(WPARAM, LPARAM)
{
    return 0;
}

const wchar_t* CPlayView::GetOpenTypeName() const
{
    static const wchar_t* const kNames[] = {L"none", L"file", L"url", L"dvd", L"cd", L"bda", L"wdm"};
    return m_openType >= 0 && m_openType < 7 ? kNames[m_openType] : L"none";
}

bool CPlayView::IsPrivateFontLoaded() const
{
    auto* app = dynamic_cast<COvPlayerApp*>(AfxGetApp());
    return app && app->GetPrivateFont() != nullptr;
}
