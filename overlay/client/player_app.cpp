#include "overlay/client/player_app.h"
#include "overlay/link/xml_client.h"

#include "framework/system/overlay_block.h"
#include "overlay/client/overlay_content.h"
#include "overlay/client/overlay_neighbours.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/entry/exception_filter.h"
#include "overlay/link/send_to_player.h"

#include <cstring>

using KW::System::Threading::Sync::ScopedLock;

namespace {

// The player's per-start token, or empty when the player published none.
std::wstring ReadLinkToken()
{
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, KW::kOverlayTokenMapping);
    if (!mapping)
        return {};
    std::wstring token;
    if (auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, KW::kOverlayTokenLength + 1))) {
        for (int i = 0; i < KW::kOverlayTokenLength && std::strchr("0123456789abcdefABCDEF", view[i]) && view[i]; ++i)
            token += static_cast<wchar_t>(view[i]);
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return token.size() == KW::kOverlayTokenLength ? token : std::wstring();
}

}  // namespace

// The link to the player, delivering its elements to the client.
class PlayerLink : public KW::System::Net::XMLClient<8192> {
public:
    explicit PlayerLink(PlayerApp& owner) : owner_(owner) {}
    void OnXML(const KW::System::Net::XMLElement& element) override { owner_.OnXML(element); }

private:
    PlayerApp& owner_;
};

PlayerApp::PlayerApp() : link_(std::make_unique<PlayerLink>(*this)) {}

KW::System::Net::XMLClientBase* PlayerApp::Link()
{
    return link_.get();
}

PlayerApp::~PlayerApp()
{
    RestoreOverlayExceptionFilter();
    link_->CloseLink();
    link_->Stop(kReaderWait);
}

bool PlayerApp::Start(HMODULE module)
{
    startThreadId_ = GetCurrentThreadId();
    if (!HookClient::Start(module))
        return false;
    // Only a started client answers for faults; others keep their own filter.
    InstallOverlayExceptionFilter();
    return true;
}

bool PlayerApp::Stop()
{
    link_->CloseLink();  // the reader's receive returns
    return HookClient::Stop();
}

void PlayerApp::Destroy()
{
    try {
        DestroyPlayerWindow();
    } catch (...) {
    }
    HookClient::Destroy();
}

int PlayerApp::OnWindowMessage(const MSG& message)
{
    // The player window is deleted only under the tree lock.
    ScopedTreeLock tree;
    OverlayPlayerWindow* window;
    {
        ScopedLock lock(appLock_);
        window = playerWindow_;
    }
    if (!window || !window->HasSettings())
        return 0;
    if (message.message >= WM_KEYFIRST && message.message <= 0x109 && IsOverlayToggleKey(message))
        return 1;
    int result = HookClient::OnWindowMessage(message);
    return window->PassEventToHost() ? 0 : result;
}

int PlayerApp::OnThreadBegin()
{
    comResult_ = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return 1;
}

int PlayerApp::OnThreadEnd()
{
    link_->Stop(kReaderWait);
    if (wsaResult_ == 0)
        WSACleanup();
    wsaResult_ = -1;
    // Run in place of a terminated worker, the caller's own COM stays as it is.
    if (SUCCEEDED(comResult_) && GetCurrentThreadId() == WorkerThreadId())
        CoUninitialize();
    comResult_ = E_FAIL;
    return 1;
}

bool PlayerApp::OnWake(DWORD waitResult, int, int)
{
    if (waitResult != WAIT_OBJECT_0 || link_->GetHandle())
        return true;
    if (wsaResult_ != 0) {
        WSADATA data;
        wsaResult_ = WSAStartup(MAKEWORD(2, 2), &data);
    }
    if (!link_->Create() || !link_->Connect(inet_addr("127.0.0.1")))
        return true;
    if (!SendHello()) {
        link_->CloseLink();
        return true;
    }
    link_->Start();
    return true;
}

bool PlayerApp::SendHello()
{
    std::wstring token = ReadLinkToken();
    return !token.empty() && SendToPlayer(link_.get(), L"<hello token='%s'/>", token.c_str());
}

// The window takes the tree lock itself, and lets go of it for the script's
// "ResetButtons": a skin button's script may be waiting for the tree here.
// The reader ends before the window is destroyed (Stop comes before Destroy).
void PlayerApp::OnXML(const KW::System::Net::XMLElement& element)
{
    OverlayPlayerWindow* window;
    {
        ScopedLock lock(appLock_);
        window = playerWindow_;
    }
    if (window)
        window->OnPlayerElement(element);
}

bool PlayerApp::HasPlayerWindow()
{
    ScopedLock lock(appLock_);
    return playerWindow_ != nullptr;
}

// Creation runs the skin's script (after the tree lock is let go), so it is
// not done under the PlayerApp lock; the pointer is published first, and the
// tree lock keeps the message handlers off the window until it is made.
bool PlayerApp::CreatePlayerWindow()
{
    OverlayPlayerWindow* window;
    {
        ScopedLock lock(appLock_);
        window = playerWindow_;
    }
    if (!window) {
        auto create = GetOverlayNeighbours().createPlayerWindow;
        window = create ? create(this) : nullptr;
        if (!window)
            return false;
        ScopedLock lock(appLock_);
        playerWindow_ = window;
    }
    {
        ScopedTreeLock tree;
        if (!window->Create())
            return false;
        window->AddStyle(kMovableFrame);
    }
    SignalWake();
    return true;
}

void PlayerApp::DestroyPlayerWindow()
{
    OverlayPlayerWindow* window;
    {
        ScopedLock lock(appLock_);
        window = playerWindow_;
    }
    if (!window)
        return;
    // Waits for the timer thread and a running script: before any lock.
    window->PrepareDestroy();
    ScopedTreeLock tree;
    {
        ScopedLock lock(appLock_);
        playerWindow_ = nullptr;
    }
    delete window;
}

bool PlayerApp::ToggleOverlay()
{
    ScopedTreeLock tree;
    OverlayPlayerWindow* window;
    {
        ScopedLock lock(appLock_);
        window = playerWindow_;
    }
    D3DFramework* framework = GetD3DFramework();
    if (!window || !framework)
        return false;
    D3DWindow& root = framework->Root();
    int state = window->PlayState();
    if (!root.IsWindowVisible()) {
        root.Show();
        if (state == 3)
            SendToPlayer(link_.get(), L"<play/>");
    } else {
        root.Hide();
        if (state == 1 || state == 2)
            SendToPlayer(link_.get(), L"<pause/>");
    }
    return true;
}

bool IsOverlayToggleKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    auto* app = dynamic_cast<PlayerApp*>(TheHookClient());
    if (!app)
        return false;
    UINT toggleKey = 0;
    bool settings = false;
    app->WithPlayerWindow([&](OverlayPlayerWindow& window) {
        settings = window.HasSettings();
        toggleKey = window.ToggleKey();
    });
    if (!settings)
        return false;
    UINT key = static_cast<UINT>(message.wParam);
    if (GetKeyState(VK_SHIFT) < 0) key += 0x2000000;
    if (GetKeyState(VK_CONTROL) < 0) key += 0x8000000;
    if (GetKeyState(VK_MENU) < 0) key += 0x4000000;
    if (key != toggleKey)
        return false;
    app->ToggleOverlay();
    return true;
}
