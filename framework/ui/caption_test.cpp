#include "framework/ui/caption.h"

#include "framework/net/socket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KW::System::Net::Socket;
using KW::System::Net::SocketProcessor;

class RecordingServer : public SocketProcessor {
public:
    RecordingServer() : SocketProcessor(1) {}
    void OnCompletion(bool, DWORD, ULONG_PTR, OVERLAPPED*, Runner*) override {}
    void CloseSocket(Socket*) override {}
    int Send(Socket*, const void*, int) override { return 0; }
    int SendTo(Socket* except, const void* data, int length) override
    {
        EXPECT_EQ(except, nullptr);
        sent.emplace_back(static_cast<const char*>(data), static_cast<size_t>(length));
        return length;
    }
    std::vector<std::string> sent;
};

class FakeWidget : public CaptionWidget {
public:
    void SetTextDrawing(bool on) override { drawing = on; }
    void SetTextFormat(UINT f) override { format = f; }
    bool HasColors() const override { return hasColors; }
    void SetColors(COLORREF s, COLORREF t) override
    {
        hasColors = true;
        shadow = s;
        color = t;
    }
    void SetText(const CString& t) override { text = t; }
    HWND GetHostWindow() const override { return host; }

    bool drawing = false;
    UINT format = 0;
    bool hasColors = false;
    COLORREF shadow = 0, color = 0;
    CString text;
    HWND host = nullptr;
};

class FakeView : public PlayViewHooks {
public:
    HWND GetViewWindow() const override { return window; }
    void SetCaptionText(const wchar_t* t) override { caption = t; }
    bool IsOverlayRunning() const override { return overlay; }
    SocketProcessor* GetOverlayServer() const override { return server; }
    void ShowOSD(const wchar_t* t) override { osd.push_back(t); }

    HWND window = nullptr;
    CString caption;
    bool overlay = false;
    SocketProcessor* server = nullptr;
    std::vector<CString> osd;
};

FakeWidget* g_widget = nullptr;
HWND g_widgetHost = nullptr;
CaptionWidget* FindWidget(HWND host, const wchar_t* name)
{
    return host == g_widgetHost && std::wstring(name) == L"caption" ? g_widget : nullptr;
}

std::wstring g_frameCaption;
LRESULT CALLBACK FrameProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == 0x5690) {
        g_frameCaption = wp || lp ? L"<address>" : GetFrameCaption().GetString();
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

class Caption : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = L"CaptionTestFrame";
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, L"CaptionTestFrame", L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        view_.window =
            CreateWindowExW(0, L"STATIC", L"view", WS_CHILD, 0, 0, 50, 50, frame_, nullptr, nullptr, nullptr);
        view_.server = &server_;
        SetPlayView(reinterpret_cast<CPlayView*>(&view_), nullptr, &view_);
        SetCaptionWidgetFinder(&FindWidget);
        g_frameCaption.clear();
    }
    void TearDown() override
    {
        SetPlayView(nullptr);
        SetCaptionWidgetFinder(nullptr);
        g_widget = nullptr;
        g_widgetHost = nullptr;
        DestroyWindow(frame_);
    }
    std::wstring TitleOf(HWND w)
    {
        wchar_t buf[256] = {};
        GetWindowTextW(w, buf, 256);
        return buf;
    }
    void Set(const wchar_t* caption)
    {
        EXPECT_TRUE(SetWindowCaption(view_.window, L"caption", caption, kCaptionShadowColor, kCaptionTextColor,
                                     kCaptionTextFormat));
    }

    HWND frame_ = nullptr;
    FakeView view_;
    RecordingServer server_;
};

TEST(BuildNumber, Texts)
{
    EXPECT_EQ(GetBuildNumber(), 1125);
    EXPECT_STREQ(FormatBuildNumber(7), L"0007");
    EXPECT_STREQ(FormatBuildNumber(12345), L"12345");
    EXPECT_STREQ(FormatBuildNumber(1125), L"1125");
}

TEST_F(Caption, WidgetGetsTheCleanedTextAndTheFrameFollows)
{
    FakeWidget widget;
    g_widget = &widget;
    g_widgetHost = view_.window;

    Set(L"two\r\nwords");
    EXPECT_TRUE(widget.drawing);
    EXPECT_EQ(widget.format, kCaptionTextFormat);
    EXPECT_EQ(widget.shadow, kCaptionShadowColor);
    EXPECT_EQ(widget.color, kCaptionTextColor);
    EXPECT_STREQ(widget.text, L"twowords");
    EXPECT_STREQ(view_.caption, L"twowords");
    EXPECT_EQ(g_frameCaption, L"twowords");
    EXPECT_EQ(TitleOf(view_.window), L"view");  // the widget shows it, not the title

    // Colours a skin set stay.
    widget.shadow = 1;
    widget.color = 2;
    Set(L"\n\n");
    EXPECT_EQ(widget.shadow, 1u);
    EXPECT_EQ(widget.color, 2u);
    EXPECT_STREQ(widget.text, GetDefaultCaption());
    EXPECT_STREQ(GetDefaultCaption(), L"VazPlayer - 1125");
    EXPECT_TRUE(server_.sent.empty());
}

TEST_F(Caption, WithoutWidgetTheTitleTakesTheTextAsPassed)
{
    Set(L"");
    EXPECT_EQ(TitleOf(view_.window), L"");
    EXPECT_STREQ(view_.caption, L"VazPlayer - 1125");
    EXPECT_EQ(g_frameCaption, L"VazPlayer - 1125");

    Set(L"a\nb");
    EXPECT_EQ(TitleOf(view_.window), L"a\nb");
    EXPECT_STREQ(view_.caption, L"ab");
}

TEST_F(Caption, OverlayGetsTheCaptionEscaped)
{
    view_.overlay = true;
    Set(L"Tom's <b>\x00E9");
    ASSERT_EQ(server_.sent.size(), 1u);
    EXPECT_EQ(server_.sent[0], "<caption title='Tom&apos;s &lt;b&gt;\xC3\xA9'/>");
    EXPECT_EQ(TitleOf(view_.window), L"Tom's <b>\x00E9");
    EXPECT_EQ(g_frameCaption, L"Tom's <b>\x00E9");
}

TEST_F(Caption, OtherWindowsDoNotTouchTheView)
{
    view_.overlay = true;
    HWND other = CreateWindowExW(0, L"STATIC", L"x", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(SetWindowCaption(other, L"caption", L"dialog", 0, 0, 0));
    EXPECT_EQ(TitleOf(other), L"dialog");
    EXPECT_TRUE(view_.caption.IsEmpty());
    EXPECT_TRUE(g_frameCaption.empty());
    EXPECT_TRUE(server_.sent.empty());
    DestroyWindow(other);
}

TEST_F(Caption, OsdTextIsFormattedOnce)
{
    ShowOsdText(L"Volume : %d", 50);
    ShowOsdText(L"%s", L"100% done");
    ASSERT_EQ(view_.osd.size(), 2u);
    EXPECT_STREQ(view_.osd[0], L"Volume : 50");
    EXPECT_STREQ(view_.osd[1], L"100% done");

    SetPlayView(nullptr);
    ShowOsdText(L"ignored");
    EXPECT_EQ(view_.osd.size(), 2u);
}

TEST_F(Caption, OverlayMessagesAreUtf8WithoutTerminator)
{
    SendOverlayMessage(&server_, L"<volume value='%d'/>", 42);
    ASSERT_EQ(server_.sent.size(), 1u);
    EXPECT_EQ(server_.sent[0], "<volume value='42'/>");
    SendOverlayMessage(nullptr, L"<x/>");
    EXPECT_EQ(server_.sent.size(), 1u);
}

}  // namespace
