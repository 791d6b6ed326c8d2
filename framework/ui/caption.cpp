#include "framework/ui/caption.h"

#include "framework/text/xml_escape.h"

#include "framework/net/socket.h"
#include "framework/system/folders.h"
#include "platform/mfcwin/winapp.h"
#include "platform/mfcwin/wnd.h"

#include <atomic>
#include <cstdarg>
#include <string>

namespace {

constexpr UINT kSetFrameCaptionMessage = 0x5690;

std::atomic<CaptionWidgetFinder> g_finder{nullptr};

SRWLOCK g_frameCaptionLock = SRWLOCK_INIT;
CString g_frameCaption;

CString FormatV(const wchar_t* format, va_list args)
{
    CString text;
    if (format)
        text.FormatV(format, args);
    return text;
}

}  // namespace

int GetBuildNumber()
{
    return 1125;
}

CString FormatBuildNumber(int number)
{
    CString text;
    text.Format(L"%04d", number);
    return text;
}

CString GetDefaultCaption()
{
    CString text;
    text.Format(IsPortableMode() ? L"%s(stand-alone) - %s" : L"%s - %s", L"VazPlayer",
                FormatBuildNumber(GetBuildNumber()).GetString());
    return text;
}

void SetFrameCaption(HWND frame, const wchar_t* text)
{
    AcquireSRWLockExclusive(&g_frameCaptionLock);
    g_frameCaption = text ? text : L"";
    ReleaseSRWLockExclusive(&g_frameCaptionLock);
    if (frame)
        SendMessageW(frame, kSetFrameCaptionMessage, 0, 0);
}

CString GetFrameCaption()
{
    AcquireSRWLockShared(&g_frameCaptionLock);
    CString text = g_frameCaption;
    ReleaseSRWLockShared(&g_frameCaptionLock);
    return text;
}

void SetCaptionWidgetFinder(CaptionWidgetFinder finder)
{
    g_finder.store(finder);
}

bool SetWindowCaption(HWND window, const wchar_t* widgetName, const wchar_t* caption, COLORREF shadow, COLORREF color,
                      UINT format)
{
    CString text(caption ? caption : L"");
    text.Remove(L'\r');
    text.Remove(L'\n');
    if (text.IsEmpty())
        text = GetDefaultCaption();

    CaptionWidgetFinder finder = g_finder.load();
    if (CaptionWidget* widget = finder ? finder(window, widgetName) : nullptr) {
        widget->SetTextDrawing(true);
        widget->SetTextFormat(format);
        // Colours a skin gave the widget stay.
        if (!widget->HasColors())
            widget->SetColors(shadow, color);
        widget->SetText(text);
        if (HWND host = widget->GetHostWindow())
            UpdateWindow(host);
    } else if (window) {
        SetWindowTextW(window, caption ? caption : L"");
    }

    PlayViewHooks* view = GetPlayViewHooks();
    if (view && window && view->GetViewWindow() == window) {
        view->SetCaptionText(text);
        CWnd* main = AfxGetMainWnd();
        HWND target = main ? main->GetSafeHwnd() : GetParent(window);
        SetFrameCaption(target, text);
        if (view->IsOverlayRunning()) {
            // Escaped: a quote in a title must not end the attribute.
            SendOverlayMessage(view->GetOverlayServer(), L"<caption title='%s'/>", XmlEscape(text).GetString());
        }
    }
    return true;
}

void ShowOsdText(const wchar_t* format, ...)
{
    PlayViewHooks* view = GetPlayViewHooks();
    if (!view)
        return;
    va_list args;
    va_start(args, format);
    const CString text = FormatV(format, args);
    va_end(args);
    view->ShowOSD(text);
}

void SendOverlayMessage(KW::System::Net::SocketProcessor* server, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const CString text = FormatV(format, args);
    va_end(args);
    if (!server || text.IsEmpty())
        return;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return;
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), utf8.data(), bytes, nullptr, nullptr);
    server->SendTo(nullptr, utf8.data(), bytes);
}
