#pragma once
// The control box: a skinned popup beside the main window with four tabs of
// controls (video, audio, subtitles, playback), dressed by a skin's
// "cp\skin.xml" under the window name "control_pannel". It snaps like the
// main window; keys go to its parent so the player's bindings work here.
#include "platform/mfcwin/afxwin.h"

#include <memory>

#include "framework/ui/magnetic_wnd.h"
#include "player/ui/control_box/control_box_handler.h"

class CUnzipper;
class CSkinWnd;

namespace KW::Window::UI {
class XStatic;
}

namespace OvMMPlayer {

class HandlerView;
namespace Option {
class Director;
}

// Forwarded by the play view: wParam the master, lParam the wave volume.
inline constexpr UINT kMsgMixerVolumes = 0x3D1;

class CControlBoxDialog : public CDialog, public MagneticWnd {
public:
    static constexpr UINT kTemplateId = 156;
    static constexpr UINT_PTR kRepeatTimer = 0;

    // The owner's window is the parent; the Director serves the handler.
    CControlBoxDialog(HandlerView* owner, CWnd* parent, Option::Director* director);
    ~CControlBoxDialog() override;

    // The hidden panel window; false when it cannot be made.
    bool CreatePanel();
    void ShowPanel(bool show);
    bool IsPanelVisible() const;

    // The skin's panel document: a document path, or with an archive its
    // folder inside it ("cp").
    bool LoadSkin(const wchar_t* path, CUnzipper* archive);
    void SelectTab(int index);

    ControlBoxHandler* GetHandler() const { return m_handler.get(); }
    KW::Window::UI::XStatic* GetRepeatText(bool end);
    // "hh:mm:ss" of milliseconds.
    static CString FormatRepeatTime(int milliseconds);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}

    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnWidgetNotify(WPARAM, LPARAM widget);
    afx_msg LRESULT OnCheckChanged(WPARAM state, LPARAM widget);
    afx_msg LRESULT OnMixerVolumes(WPARAM master, LPARAM wave);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void SetVolumeSliders(int master, int wave);
    // Every option widget shows its value.
    void ShowOptionValues();
    // The section that holds the widget, by its host window's text.
    CSkinWnd* SectionOf(KW::Window::UI::XWindow* widget);

    std::unique_ptr<ControlBoxHandler> m_handler;
    HandlerView* m_owner;
    CWnd* m_parent;
    Option::Director* m_director;
};

}  // namespace OvMMPlayer
