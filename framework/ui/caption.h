// Window captions (in the skin's caption widget or the window title,
// mirrored to the main frame and the in-game overlay), on-screen texts and
// messages to every overlay client.
#pragma once

// Winsock before anything that pulls in windows.h.
#include <winsock2.h>
#include <windows.h>

#include "framework/system/current_objects.h"
#include "platform/mfc/afxstr.h"

int GetBuildNumber();  // 1125
CString FormatBuildNumber(int number);
// "VazPlayer - 1125", with "(stand-alone)" after the name in portable mode.
CString GetDefaultCaption();

// The skin widget that shows a caption, as the skin layer exposes it.
class CaptionWidget {
public:
    virtual ~CaptionWidget() = default;
    virtual void SetTextDrawing(bool on) = 0;
    virtual void SetTextFormat(UINT format) = 0;
    virtual bool HasColors() const = 0;
    virtual void SetColors(COLORREF shadow, COLORREF text) = 0;
    virtual void SetText(const CString& text) = 0;  // also invalidates it
    virtual HWND GetHostWindow() const = 0;
};

// The skin layer's widget search (none for an unknown host or name).
using CaptionWidgetFinder = CaptionWidget* (*)(HWND host, const wchar_t* name);
void SetCaptionWidgetFinder(CaptionWidgetFinder finder);

// The play view reaches these helpers through its registration
// (framework/system/current_objects.h).

inline constexpr COLORREF kCaptionShadowColor = 0x202020;
inline constexpr COLORREF kCaptionTextColor = 0xEFEFEF;
inline constexpr UINT kCaptionTextFormat = 0x835;

// Always true.
bool SetWindowCaption(HWND window, const wchar_t* widgetName, const wchar_t* caption, COLORREF shadow, COLORREF color,
                      UINT format);
// The main frame's title: the text is held here and message 0x5690 only
// tells the frame to read it, since any process may post that message.
// An empty text gives the frame its default title.
void SetFrameCaption(HWND frame, const wchar_t* text);
CString GetFrameCaption();
void ShowOsdText(const wchar_t* format, ...);
// Broadcasts the UTF-8 text to every connected client; the caller checks
// that the overlay runs.
void SendOverlayMessage(KW::System::Net::SocketProcessor* server, const wchar_t* format, ...);
