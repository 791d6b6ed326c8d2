// The small player window the overlay shows on top of a game: it wears an
// overlay skin, holds the video window, the logo and the loading box, turns
// clicks, keys and menu choices into commands for the player and shows what
// the player reports.
#pragma once

#include "overlay/client/overlay_content.h"
#include "overlay/d3dui/d3d_file_dialog.h"
#include "overlay/d3dui/d3d_menu.h"
#include "overlay/script/xos_script_manager.h"
#include "overlay/view/render_wnd.h"
#include "overlay/view/view_timer.h"
#include "overlay/view/xelo_logo.h"

#include <memory>
#include <string>

class D3DDigit;
class D3DSlider;
class PlayerApp;
class XOSOption;
class XOSOptionDlg;
class XOSURLDlg;

enum XeloCommand : int {
    kCmdOpenFile = 21384, kCmdOpenUrl = 21385, kCmdOpenSubtitle = 21387, kCmdOpenBda = 21388,
    kCmdOpenWdm = 21389, kCmdToggleFrame = 21392, kCmdFitToVideo = 21393, kCmdSettings = 21394,
    kCmdClose = 21395, kCmdPlayPause = 21396, kCmdStop = 21397, kCmdSubtitleShow = 21398,
    kCmdSubtitleBigger = 21399, kCmdSubtitleSmaller = 21400, kCmdSubtitleFaster = 21401,
    kCmdSubtitleSlower = 21402, kCmdExit = 21403, kCmdExit2 = 21404, kCmdUrlDialog = 32772,
};
constexpr int kOpenFileNotification = 256;
constexpr int kOpenSubtitleNotification = 257;

// Extensions the open dialogs offer.
bool IsMediaFileName(const std::wstring& path);
bool IsSubtitleFileName(const std::wstring& path);

struct XeloControlState {
    bool saved = false;
    int seek = -1;
    int volume = -1;
    std::wstring time;
    std::wstring caption;
};

class XeloView : public D3DWindow,
                 public OverlayPlayerWindow,
                 public XOSScriptTarget,
                 public KW::System::Util::Timer<1> {
public:
    static constexpr DWORD kCursorHideDelay = 3000;

    explicit XeloView(PlayerApp* owner);
    ~XeloView() override;

    // OverlayPlayerWindow
    bool Create() override;
    void AddStyle(DWORD style) override { SetStyle(Style() | style); }
    bool HasSettings() const override { return settings_ != nullptr; }
    UINT ToggleKey() const override;
    bool PassEventToHost() const override;
    std::wstring SkinName() const override;
    int PlayState() const override { return playState_; }
    void OnPlayerElement(const KW::System::Net::XMLElement& element) override;
    void PrepareDestroy() override;

    // D3DWindow
    int OnRButtonUp(WPARAM keys, POINT& point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseMove(WPARAM keys, POINT& point) override;
    int OnMouseWheel(UINT16 delta, POINT& point) override;
    int OnMouseLeave(POINT point) override;
    void OnSize(int, int) override { RecalcChildren(); }
    int OnCommand(int id, int code, bool bubble) override;
    bool OnSetCursor(int shape) override;
    void GetMinSize(int* width, int* height) override;
    bool OnCreate() override;
    void SetLayout(const wchar_t* x, const wchar_t* y, const wchar_t* width, const wchar_t* height) override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    void OnTimer(UINT id) override;

    // XOSScriptTarget
    int ScriptPlayState() override { return playState_; }
    bool ScriptSend(const std::wstring& element) override { return SendText(element); }
    // Script methods run under the script manager's lock and take the tree lock.
    bool ScriptSetVolume(int value) override;
    void ScriptOpen() override;
    void ScriptShowConfigDialog() override;
    void ScriptShowMainMenu(POINT at) override;
    void ScriptClose() override;

    bool LoadSettings();
    bool LoadLanguage();
    bool InitFileDialog();
    bool LoadSkin();
    // A skin change asked for on another thread: loaded at the next frame on
    // the rendering thread, which alone makes textures on the game's device.
    void RequestSkinLoad();
    // The current skin's "cursor.bmp" (the framework's cursor picture).
    ImageRef SkinCursorImage() const { return skinCursor_; }
    void SetCaption(const wchar_t* text);

    bool Play() { return SendText(L"<play/>"); }
    bool Pause() { return SendText(L"<pause/>"); }
    bool Stop() { return SendText(L"<stop/>"); }
    bool Seek(int seconds);
    bool SetVolume(int value);
    bool SendSubtitleShow(bool show);
    bool SendSubtitleSize(int step);
    bool SendSubtitleTiming(int step);
    bool SendOpenFile(const std::wstring& path);
    bool SendOpenSubtitle(const std::wstring& path);
    bool SendOpenUrl(const std::wstring& address);

    void ShowOpenFileDialog();
    void ShowOpenSubtitleDialog();
    bool ShowOptionsDialog();

    bool FitIntoGameWindow(RECT* rect);
    void FitToVideo();
    void Zoom(int percent);
    void SetFrameMode(int mode, bool keepRect);
    void ToggleFrame();
    void RecalcChildren();
    void UpdateCompactBars();
    void ShowTime(int duration, int current);
    // The context menu built anew and opened at a point of the overlay.
    bool OpenContextMenu(POINT at);
    bool BuildContextMenu();

    int FrameMode() const { return frameMode_; }
    XOSOption* Settings() const { return settings_.get(); }
    XeloLogo& Logo() { return logo_; }
    RenderWnd& Video() { return video_; }
    XOSLoadingDlg& LoadingBox() { return loading_; }
    D3DFileDialog& FileDialog() { return fileDialog_; }
    D3DMenu& Menu() { return menu_; }
    XOSOptionDlg* OptionDialog() const { return optionDlg_.get(); }
    XOSURLDlg* UrlDialog() const { return urlDlg_.get(); }
    D3DSlider* SeekBar() const { return seek_; }
    D3DSlider* VolumeBar() const { return volume_; }
    D3DDigit* TimeDisplay() const { return time_; }

protected:
    // Every command goes out here: the element's text to the player's link.
    virtual bool SendText(const std::wstring& element);

private:
    void SaveControlState();
    void RestoreControlState();
    void FindControls();
    void ShowByPlayState();
    void ApplyElement(const KW::System::Net::XMLElement& element);
    bool BuildTable(D3DMenu* menu, int table);
    bool SendFormatted(const wchar_t* format, const std::wstring& value);
    void ChangeVolumeBy(int steps);

    PlayerApp* owner_;
    XeloLogo logo_;
    RenderWnd video_;
    XOSLoadingDlg loading_;
    D3DFileDialog fileDialog_;
    D3DMenu menu_;
    std::unique_ptr<XOSOptionDlg> optionDlg_;
    std::unique_ptr<XOSURLDlg> urlDlg_;
    volatile int playState_ = 4;
    D3DSlider* seek_ = nullptr;
    D3DSlider* volume_ = nullptr;
    D3DDigit* time_ = nullptr;
    volatile DWORD lastActivity_;
    std::unique_ptr<XOSOption> settings_;
    int frameMode_ = 0;
    XeloControlState saved_;
    volatile ImageRef skinCursor_ = kNoImage;
};

OverlayPlayerWindow* CreateXeloView(PlayerApp* owner);
