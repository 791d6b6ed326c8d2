// The player window's creation, skin, settings and mouse and key handlers.
#include "overlay/view/xelo_view.h"

#include "overlay/client/player_app.h"
#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/paths/overlay_paths.h"
#include "overlay/settings/xos_option.h"
#include "overlay/skin/image_names.h"
#include "overlay/skin/overlay_skin.h"
#include "overlay/texts/overlay_texts.h"
#include "overlay/view/xos_option_dlg.h"
#include "overlay/view/xos_url_dlg.h"

#include <shlobj.h>

#include <algorithm>
#include <new>

using KW::System::Threading::Sync::ScopedLock;

OverlayPlayerWindow* CreateXeloView(PlayerApp* owner)
{
    return new (std::nothrow) XeloView(owner);
}

XeloView::XeloView(PlayerApp* owner) : D3DWindow(kPlainKind), owner_(owner), lastActivity_(GetTickCount())
{
    if (XOSScriptManager* scripts = OverlayScriptManager())
        scripts->SetTargets(this, this);
}

void XeloView::PrepareDestroy()
{
    if (XOSScriptManager* scripts = OverlayScriptManager(); scripts && scripts->PlayerTarget() == this)
        scripts->SetTargets(nullptr, nullptr);
    KillAllTimers();
}

XeloView::~XeloView()
{
    if (D3DFramework* framework = GetD3DFramework(); framework && framework->PlayerWindow() == this)
        framework->SetPlayerWindow(nullptr);
    if (XOSScriptManager* scripts = OverlayScriptManager(); scripts && scripts->PlayerTarget() == this)
        scripts->SetTargets(nullptr, nullptr);
    KillAllTimers();
    Destroy();
    DestroyAllSkinWindows();
    optionDlg_.reset();
    urlDlg_.reset();
    settings_.reset();  // saves them
}

bool XeloView::Create()
{
    D3DFramework* framework = GetD3DFramework();
    RECT rect = {0, 0, 640, 480};
    if (!framework || !D3DWindow::Create(&framework->Root(), &rect, -1, L"VazRavelo"))
        return false;
    framework->SetPlayerWindow(this);
    return true;
}

UINT XeloView::ToggleKey() const
{
    if (!settings_)
        return XOSOption::kDefaultToggleKey;
    ScopedLock lock(*settings_);
    return settings_->toggleKey;
}

bool XeloView::PassEventToHost() const
{
    if (!settings_)
        return false;
    ScopedLock lock(*settings_);
    return settings_->passEventToHost;
}

std::wstring XeloView::SkinName() const
{
    return settings_ ? settings_->GetSkinName() : std::wstring(L"default");
}

bool XeloView::LoadSettings()
{
    settings_ = std::make_unique<XOSOption>(this);
    settings_->Load();
    frameMode_ = settings_->GetKeepFrame() ? 0 : 1;
    return true;
}

bool XeloView::LoadLanguage()
{
    std::wstring name = settings_ ? settings_->GetLangName() : GetDefaultLanguageFileName();
    if (name.empty())
        name = GetDefaultLanguageFileName();
    return LoadOverlayTexts(GetLangFolderPath(name.c_str()).c_str());
}

bool XeloView::InitFileDialog()
{
    if (!fileDialog_.CreateFileDialog(this))
        return false;
    std::wstring start;
    if (settings_) {
        ScopedLock lock(*settings_);
        if (settings_->rememberLastFolder)
            start = settings_->GetLastFolder();
    }
    if (start.empty()) {
        wchar_t documents[MAX_PATH] = {};
        if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents)))
            start = documents;
    }
    fileDialog_.startFolder = start.empty() ? L"C:\\" : start;
    return true;
}

bool XeloView::OnCreate()
{
    if (!LoadSettings() || !LoadLanguage() || !InitFileDialog())
        return false;
    optionDlg_.reset(new (std::nothrow) XOSOptionDlg(this));
    if (optionDlg_)
        optionDlg_->Create(kOptionDialogId, this);
    urlDlg_.reset(new (std::nothrow) XOSURLDlg);
    if (urlDlg_ && !urlDlg_->CreateDialog(this))
        urlDlg_.reset();
    if (urlDlg_)
        urlDlg_->Hide();
    menu_.CreateMenu(this);
    logo_.Create(this, nullptr, -1, nullptr);
    video_.Create(this, nullptr, -1, nullptr);
    loading_.D3DDialog::Create(kLoadingBoxId, this);
    loading_.SetStyle((loading_.Style() & ~(kCaption | kBorder)) | kChild);
    video_.Hide();
    loading_.Hide();
    LoadSkin();
    SetCaption(L"VazPlayer");
    RecalcChildren();
    for (D3DWindow* content : {static_cast<D3DWindow*>(&logo_), static_cast<D3DWindow*>(&video_),
                               static_cast<D3DWindow*>(&loading_)})
        content->SetOwnerWindow(this);
    SetFrameMode(frameMode_, true);
    SetTimer(300);
    return true;
}

void XeloView::FindControls()
{
    seek_ = dynamic_cast<D3DSlider*>(FindOverlayItem(L"seek"));
    volume_ = dynamic_cast<D3DSlider*>(FindOverlayItem(L"volume"));
    time_ = dynamic_cast<D3DDigit*>(FindOverlayItem(L"time_status"));
}

void XeloView::SaveControlState()
{
    auto* caption = dynamic_cast<D3DStatic*>(FindOverlayItem(L"caption"));
    saved_.saved = seek_ && volume_ && time_ && caption;
    if (!saved_.saved)
        return;
    saved_.seek = seek_->Position();
    saved_.volume = volume_->Position();
    saved_.time = time_->GetText();
    saved_.caption = caption->GetText();
}

void XeloView::RestoreControlState()
{
    if (!seek_ || !volume_ || !time_ || !saved_.saved)
        return;
    seek_->SetPos(saved_.seek);
    volume_->SetPos(saved_.volume);
    time_->SetText(saved_.time.c_str());
    SetCaption(saved_.caption.c_str());
}

bool XeloView::LoadSkin()
{
    SaveControlState();
    std::wstring name = SkinName();
    if (name.empty())
        name = L"default";
    std::wstring path = GetSkinsFolderPath(name.c_str());
    // Nothing left of the old skin points at its windows.
    seek_ = volume_ = nullptr;
    time_ = nullptr;
    DestroyAllSkinWindows();
    // A folder's pictures by path, an archive's as its entries.
    std::wstring member = L"\\";
    bool loaded;
    if (GetFileLength(path.c_str()) == 0) {
        loaded = LoadOverlaySkin(path.c_str(), this, nullptr);
    } else {
        loaded = LoadOverlaySkin(path.c_str(), this, L"");
        member = L"|";
    }
    if (!loaded) {
        DestroyAllSkinWindows();
        path = GetSkinsFolderPath(L"default");
        LoadOverlaySkin(path.c_str(), this, nullptr);
        member = L"\\";
    }
    logo_.SetLogoImage(RegisterImageName(path + member + L"logo.bmp"));
    skinCursor_ = RegisterImageName(path + member + L"cursor.bmp");
    if (D3DFramework* framework = GetD3DFramework()) {
        if (parent_)
            parent_->BringToTop(this);
        framework->RaiseTopmostWindows();
    }
    RecalcChildren();
    FindControls();
    RestoreControlState();
    return true;
}

void XeloView::RequestSkinLoad()
{
    auto load = [this] {
        LoadSkin();
        ScriptSend(L"<req_status/>");  // the new skin's buttons follow the play state
    };
    if (D3DFramework* framework = GetD3DFramework())
        framework->RunAtNextFrame(load);
    else
        load();
}

void XeloView::SetCaption(const wchar_t* text)
{
    if (auto* caption = dynamic_cast<D3DStatic*>(FindOverlayItem(L"caption")))
        caption->SetText(text);
}

void XeloView::SetLayout(const wchar_t* x, const wchar_t* y, const wchar_t* width, const wchar_t* height)
{
    for (D3DWindow* content : {static_cast<D3DWindow*>(&logo_), static_cast<D3DWindow*>(&video_),
                               static_cast<D3DWindow*>(&loading_)}) {
        content->SetLayout(x, y, width, height);
        content->RecalcLayout();
    }
}

int XeloView::OnRButtonUp(WPARAM, POINT& point)
{
    OpenContextMenu(POINT{rect_.left + point.x, rect_.top + point.y});
    return 1;
}

int XeloView::OnMouseMove(WPARAM keys, POINT& point)
{
    lastActivity_ = GetTickCount();
    if (!(keys & MK_LBUTTON))
        return 0;
    D3DFramework* framework = GetD3DFramework();
    if (!framework || framework->Capture().window == this)
        return 1;
    framework->Capture().BeginDrag(this, rect_.left + point.x, rect_.top + point.y, 0);
    return 1;
}

int XeloView::OnMouseWheel(UINT16 delta, POINT&)
{
    ChangeVolumeBy(static_cast<INT16>(delta) / 120 > 0 ? 1 : -1);
    return 1;
}

void XeloView::ChangeVolumeBy(int steps)
{
    if (!volume_)
        return;
    int value = volume_->Position() + 5 * steps;
    SetVolume(value < 0 ? 0 : value > 100 ? 100 : value);
}

int XeloView::OnMouseLeave(POINT point)
{
    if (frameMode_ == 1)
        UpdateCompactBars();
    return D3DWindow::OnMouseLeave(point);
}

bool XeloView::OnSetCursor(int)
{
    lastActivity_ = GetTickCount();
    if (D3DFramework* framework = GetD3DFramework())
        framework->SetCursorVisible(true);
    if (frameMode_ == 1)
        UpdateCompactBars();
    return true;
}

void XeloView::GetMinSize(int* width, int* height)
{
    *width = std::max(*width, 200);
    *height = std::max(*height, 150);
}

HRESULT XeloView::DrawBackground(D3DWindowRenderer*)
{
    if (video_.IsWindowVisible() && GetTickCount() - lastActivity_ >= kCursorHideDelay)
        if (D3DFramework* framework = GetD3DFramework())
            framework->SetCursorVisible(false);
    return 0;
}

void XeloView::OnTimer(UINT id)
{
    ScopedTreeLock tree;  // a skin change deletes the sections
    if (id == 300 && frameMode_ == 1)
        UpdateCompactBars();
}

void XeloView::ScriptClose()
{
    if (owner_)
        owner_->ToggleOverlay();
}

bool XeloView::ScriptSetVolume(int value)
{
    ScopedTreeLock tree;
    return SetVolume(value);
}

void XeloView::ScriptOpen()
{
    ScopedTreeLock tree;
    ShowOpenFileDialog();
}

void XeloView::ScriptShowConfigDialog()
{
    ScopedTreeLock tree;
    ShowOptionsDialog();
}

void XeloView::ScriptShowMainMenu(POINT at)
{
    ScopedTreeLock tree;
    OpenContextMenu(at);
}

bool XeloView::ShowOptionsDialog()
{
    D3DFramework* framework = GetD3DFramework();
    if (!optionDlg_ || !framework)
        return false;
    if (framework->Root().IsDescendant(optionDlg_.get()) && !optionDlg_->IsWindowVisible())
        optionDlg_->Show();
    if (D3DWindow* parent = optionDlg_->Parent())
        parent->BringToTop(optionDlg_.get());
    framework->RaiseTopmostWindows();
    framework->SetFocus(optionDlg_.get());
    return true;
}

void XeloView::ShowOpenFileDialog()
{
    D3DFramework* framework = GetD3DFramework();
    if (!framework)
        return;
    fileDialog_.SetText(GetOverlayText(0x2000539E).c_str());
    fileDialog_.SelectFolder(fileDialog_.startFolder);
    fileDialog_.DoModalFiltered(&framework->ModalStack(), IsMediaFileName, kOpenFileNotification);
}

void XeloView::ShowOpenSubtitleDialog()
{
    D3DFramework* framework = GetD3DFramework();
    if (!framework)
        return;
    fileDialog_.SetText(GetOverlayText(0x2000539F).c_str());
    fileDialog_.SelectFolder(fileDialog_.startFolder);
    fileDialog_.DoModalFiltered(&framework->ModalStack(), IsSubtitleFileName, kOpenSubtitleNotification);
}

namespace {

std::wstring ExtensionOf(const std::wstring& path)
{
    size_t dot = path.find_last_of(L'.');
    std::wstring extension = dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
    for (wchar_t& c : extension)
        c = towlower(c);
    return extension;
}

}  // namespace

bool IsMediaFileName(const std::wstring& path)
{
    std::wstring extension = ExtensionOf(path);
    for (const wchar_t* known :
         {L"avi", L"svi", L"divx", L"asf", L"asx", L"wm", L"wmp", L"wmv", L"wvx", L"m1v", L"m2v", L"mpe",
          L"mpeg", L"mpg", L"dat", L"tp", L"trp", L"ts", L"ifo", L"vob", L"ogm", L"mkv", L"rm", L"rmvb",
          L"mov", L"mqv", L"mp4", L"m4v", L"lmp4", L"3gp", L"k3g", L"skm", L"dmskm", L"flv"})
        if (extension == known)
            return true;
    return false;
}

bool IsSubtitleFileName(const std::wstring& path)
{
    std::wstring extension = ExtensionOf(path);
    return extension == L"smi" || extension == L"srt";
}
